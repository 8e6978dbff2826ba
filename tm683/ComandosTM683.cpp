#include "ComandosTM683.h"

#include "NombresArchivo.h"
#include "Sistema.h"
#include "TM683.h"

#include <Texto.h>

#include <optional>

namespace TM683 {

namespace {

constexpr std::string_view MsgNoGuardado = "ERROR: ARCHIVO NO GUARDADO.";
constexpr std::string_view MsgModificado = "ERROR: ARCHIVO MODIFICADO NO FUE GUARDADO.";
constexpr std::string_view MsgSinObj = "ERROR: No se ha encontrado .OBJ asociado al archivo que est\xE1 editando.";
constexpr std::string_view MsgSinS28 = "ERROR: No se ha encontrado .s28 asociado al archivo que est\xE1 editando.";
constexpr std::string_view MsgEnsambladorNoValido = "ERROR. Ensamblador no v\xE1lido (nombre v\xE1lido: ";

// The file the tool chain left beside the source: named after the source's
// name, or failing that after the short name the tool was handed, which a
// tool that names its output after its input uses (Wine's short names are
// hashes: practica1.asm reaches the tool as PRAC~LWG.ASM). Empty when
// neither is there.
std::string Derivado(Sistema& sistema, const std::string& fuente, std::string_view extension) {
  const std::string largo = CambiarExtension(fuente, extension);
  if (sistema.ExisteArchivo(largo)) return largo;
  const std::string corta = sistema.RutaCorta(fuente);
  if (corta.empty()) return {};
  // Only the name is taken from the short form: the folder is the source's
  // own. Reached through its short folders, the file would depend on the
  // host undoing each hashed name (under Wine a winepath run that can fail,
  // or land on another folder whose name hashes alike).
  const std::string corto = CarpetaDe(fuente) + NombreDe(CambiarExtension(corta, extension));
  if (corto != largo && sistema.ExisteArchivo(corto)) return corto;
  return {};
}

// The name in the tool chain's 8-bit text; nothing, with the refusal shown,
// when a character of it has none (its "?" would name another file) or when
// the tools could read it as something else (a line break, a device).
std::optional<std::string> NombreAnsi(Dialogos::Servicio& dialogos, const std::u16string& nombre) {
  if (!NombreRepresentable(nombre)) {
    AvisarNombreNoAdmitido(dialogos, nombre);
    return std::nullopt;
  }
  std::string ansi = Texto::AAnsi(nombre);
  if (const MotivoRechazo m = RechazoDeRuta(ansi); m != MotivoRechazo::Ninguno) {
    AvisarNombreNoAdmitido(dialogos, nombre, m);
    return std::nullopt;
  }
  return ansi;
}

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
  const auto nombre = NombreAnsi(dialogos, doc.nombreArchivo);
  if (!nombre) return;
  EjecutarEnsamblador(sistema, dialogos, *nombre);
}

void LinkarArchivo(Sistema& sistema, Dialogos::Servicio& dialogos, Dialogos::DialogoArchivo& abrir,
                   const Documento& doc) {
  if (!ComprobarTM683(sistema, dialogos, abrir)) return;
  const auto nombre = NombreAnsi(dialogos, doc.nombreArchivo);
  if (!nombre) return;
  if (!Derivado(sistema, *nombre, ".OBJ").empty())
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
  const auto nombre = NombreAnsi(dialogos, doc.nombreArchivo);
  if (!nombre) return;
  const std::string s28 = Derivado(sistema, *nombre, ".s28");
  if (!s28.empty())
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
