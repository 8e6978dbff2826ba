#include "ComandosTM683.h"

#include "NombresArchivo.h"
#include "Sistema.h"
#include "TM683.h"

#include <Texto.h>

namespace TM683 {

namespace {

constexpr std::string_view MsgNoGuardado = "ERROR: ARCHIVO NO GUARDADO.";
constexpr std::string_view MsgModificado = "ERROR: ARCHIVO MODIFICADO NO FUE GUARDADO.";
constexpr std::string_view MsgSinObj = "ERROR: No se ha encontrado .OBJ asociado al archivo que est\xE1 editando.";
constexpr std::string_view MsgSinS28 = "ERROR: No se ha encontrado .s28 asociado al archivo que est\xE1 editando.";
constexpr std::string_view MsgEnsambladorNoValido = "ERROR. Ensamblador no v\xE1lido (nombre v\xE1lido: ";

}  // namespace

void EnsamblarArchivo(Sistema& sistema, Dialogos::Servicio& dialogos, Dialogos::DialogoArchivo& abrir,
                      const Documento& doc) {
  if (!ComprobarTM683(sistema, dialogos, abrir)) return;
  if (doc.nombreArchivo.empty()) {
    Mostrar(dialogos, Dialogos::Tipo::Error, MsgNoGuardado);
    return;
  }
  // The tool reads the file from disk: what is not saved would not be assembled.
  if (doc.modificado) {
    Mostrar(dialogos, Dialogos::Tipo::Aviso, MsgModificado);
    return;
  }
  EjecutarEnsamblador(sistema, dialogos, Texto::AAnsi(doc.nombreArchivo));
}

void LinkarArchivo(Sistema& sistema, Dialogos::Servicio& dialogos, Dialogos::DialogoArchivo& abrir,
                   const Documento& doc) {
  if (!ComprobarTM683(sistema, dialogos, abrir)) return;
  const std::string obj = CambiarExtension(Texto::AAnsi(doc.nombreArchivo), ".OBJ");
  if (sistema.ExisteArchivo(obj))
    EjecutarLinkador(sistema, dialogos, std::string());
  else
    Mostrar(dialogos, Dialogos::Tipo::Error, MsgSinObj);
}

void SimularArchivo(Sistema& sistema, Dialogos::Servicio& dialogos, Dialogos::DialogoArchivo& abrir,
                    const Documento& doc) {
  if (!ComprobarTM683(sistema, dialogos, abrir)) return;
  if (doc.nombreArchivo.empty()) {
    Mostrar(dialogos, Dialogos::Tipo::Error, MsgNoGuardado);
    return;
  }
  const std::string s28 = CambiarExtension(Texto::AAnsi(doc.nombreArchivo), ".s28");
  if (sistema.ExisteArchivo(s28))
    EjecutarSimulador(sistema, dialogos, s28);
  else
    Mostrar(dialogos, Dialogos::Tipo::Error, MsgSinS28);
}

void PonTM683(Sistema& /*sistema*/, Dialogos::Servicio& dialogos, Dialogos::DialogoArchivo& abrir) {
  if (SeleccionarTM683(dialogos, abrir)) return;
  std::string m(MsgEnsambladorNoValido);
  m += NombreEnsamblador;
  m += ")";
  Mostrar(dialogos, Dialogos::Tipo::Error, m);
}

}  // namespace TM683
