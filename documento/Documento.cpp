#include "Documento.h"

#include <Fallos.h>
#include <Texto.h>

#include <cerrno>
#include <exception>
#include <new>
#include <string_view>

namespace {

constexpr std::u16string_view kPreguntaGuardar = u"¿Quiere guardar los cambios?";
constexpr std::u16string_view kErrorAbriendo = u"ERROR abriendo el archivo.";
constexpr std::u16string_view kErrorLectura = u"ERROR. Problema de E/S";
constexpr std::u16string_view kErrorDesconocido = u"ERROR DESCONOCIDO";
constexpr std::u16string_view kErrorEscritura = u"ERROR de ENTRADA/SALIDA.";

// The host path of a document name (UTF-8 on this system).
std::string Ruta(const std::u16string& nombre) { return Texto::WideAUtf8(nombre); }

}  // namespace

Documento::Documento(Vista& vista, Dialogos::Servicio& dialogos, Dialogos::DialogoArchivo& abrir,
                     Dialogos::DialogoArchivo& guardar)
    : vista_(vista), dialogos_(dialogos), abrir_(abrir), guardar_(guardar) {}

void Documento::SetNombreArchivo(const std::u16string& nombre) {
  NombreArchivo = nombre;
  vista_.MostrarNombre(nombre);
}

void Documento::LimpiarDocumento() {
  vista_.Vaciar();
  Modificado = false;
  // Not through the setter: the view keeps showing the untitled name.
  NombreArchivo.clear();
  huella_ = {};
}

void Documento::NuevoArchivo() {
  if (!Modificado) {
    LimpiarDocumento();
    return;
  }
  switch (dialogos_.Pregunta(kPreguntaGuardar)) {
    case Dialogos::Respuesta::Si:
      // The text stays (saved, if the save worked); a second New empties it.
      GuardarArchivo();
      break;
    case Dialogos::Respuesta::No:
      LimpiarDocumento();
      break;
    default:
      break;
  }
}

void Documento::AbrirArchivo(Dialogos::DialogoArchivo& dialogo) {
  if (Modificado) {
    const auto respuesta = dialogos_.Pregunta(kPreguntaGuardar);
    if (respuesta == Dialogos::Respuesta::Cancelar) return;
    // A cancelled Save as goes on to the dialog; a file that could not be
    // written ends the command, the user has just been told why.
    if (respuesta == Dialogos::Respuesta::Si && GuardarArchivo() == Guardado::Fallido) return;
  }
  if (dialogos_.Abrir(dialogo)) CargarArchivo(dialogo.nombreArchivo);
}

void Documento::CargarArchivo(const std::u16string& nombre) {
  Archivos::Resultado r;
  Archivos::Huella huella;
  try {
    std::string bytes;
    r = archivos_->LeerArchivo(Ruta(nombre), bytes, &huella);
    if (r.ok()) vista_.PonerTexto(bytes);
  } catch (const std::exception&) {
    dialogos_.Mensaje(Dialogos::Tipo::Simple, kErrorDesconocido);
    return;
  }
  if (r.ok()) {
    SetNombreArchivo(nombre);
    Modificado = false;
    huella_ = huella;
    copiaDejada_ = Archivos::CopiaDejada::Rechazar;
    vista_.Cargado();
    OfrecerCopiaDejada(nombre);
    return;
  }
  switch (Fallos::ClaseDeLectura(r.paso)) {
    case Fallos::Lectura::NoSeAbre:
      dialogos_.Mensaje(Dialogos::Tipo::Error, kErrorAbriendo);
      AbrirArchivo(abrir_);
      return;
    case Fallos::Lectura::ErrorES:
      dialogos_.Mensaje(Dialogos::Tipo::Error, kErrorLectura);
      return;
    case Fallos::Lectura::Desconocido:
      dialogos_.Mensaje(Dialogos::Tipo::Simple, kErrorDesconocido);
      return;
  }
}

void Documento::OfrecerCopiaDejada(const std::u16string& nombre) {
  const std::string copia = archivos_->CopiaDe(Ruta(nombre));
  if (copia.empty()) return;
  const std::u16string pregunta = u"Se encontró una copia de seguridad de \"" + nombre +
                                  u"\" de un guardado que no terminó (\"" + Texto::Utf8AWide(copia) +
                                  u"\"). ¿Quiere abrirla?";
  if (dialogos_.PreguntaSiNo(pregunta) != Dialogos::Respuesta::Si) {
    // Seen and declined: the next save of the file may put a fresh backup
    // in its place.
    copiaDejada_ = Archivos::CopiaDejada::Sustituir;
    return;
  }
  std::string bytes;
  try {
    if (!archivos_->LeerArchivo(copia, bytes, nullptr).ok()) {
      dialogos_.Mensaje(Dialogos::Tipo::Error, kErrorLectura);
      return;
    }
    vista_.PonerTexto(bytes);
  } catch (const std::exception&) {
    dialogos_.Mensaje(Dialogos::Tipo::Simple, kErrorDesconocido);
    return;
  }
  // The backup's text is the document now, not yet on disk: the backup
  // stays until a save of it has ended.
  Modificado = true;
  copiaDejada_ = Archivos::CopiaDejada::Conservar;
}

Documento::Guardado Documento::GuardarArchivo() {
  if (!NombreArchivo.empty()) return EscribirArchivo(NombreArchivo);
  return GuardarComo(guardar_);
}

Documento::Guardado Documento::GuardarComo(Dialogos::DialogoArchivo& dialogo) {
  if (!dialogos_.Guardar(dialogo)) return Guardado::NoHecho;
  return EscribirArchivo(dialogo.nombreArchivo);
}

bool Documento::OtraVersionQueConservar(const std::u16string& nombre) {
  if (nombre != NombreArchivo || !huella_.existe) return false;
  // A file that has gone is simply written again.
  if (!Archivos::HaCambiado(huella_, archivos_->HuellaActual(Ruta(nombre)))) return false;
  const std::u16string pregunta =
      u"El archivo \"" + nombre + u"\" ha cambiado en el disco desde que se abrió. ¿Quiere reemplazarlo?";
  return dialogos_.PreguntaSiNo(pregunta) != Dialogos::Respuesta::Si;
}

void Documento::MensajeGuardadoFallido(const std::u16string& nombre, const Archivos::Resultado& r) {
  const std::string texto =
      Fallos::Frase(r, Ruta(nombre), "; el texto sigue en el editor: guárdelo con \"Guardar como...\"");
  dialogos_.Mensaje(Dialogos::Tipo::Error, Texto::Utf8AWide(texto));
}

Documento::Guardado Documento::EscribirArchivo(const std::u16string& nombre) {
  if (OtraVersionQueConservar(nombre)) return Guardado::Fallido;
  Archivos::Resultado r;
  Archivos::Huella huella;
  try {
    Archivos::Opciones opciones;
    // Only the file that was loaded had its backup looked at.
    if (nombre == NombreArchivo) opciones.copiaDejada = copiaDejada_;
    r = archivos_->ReemplazarArchivo(Ruta(nombre), vista_.Texto(), &huella, opciones);
  } catch (const std::bad_alloc&) {
    dialogos_.Mensaje(Dialogos::Tipo::Error,
                      u"No se puede guardar el archivo \"" + nombre + u"\". Memoria insuficiente.");
    return Guardado::Fallido;
  }
  if (r.ok()) {
    Modificado = false;
    SetNombreArchivo(nombre);
    huella_ = huella;
    copiaDejada_ = Archivos::CopiaDejada::Rechazar;
    // Saved: the file on disk is the new one, whether or not the disk could
    // confirm its folder; a failed save would make the next one ask about
    // a change that is the editor's own.
    if (r.aviso != 0)
      dialogos_.Mensaje(Dialogos::Tipo::Aviso, Texto::Utf8AWide(Fallos::AvisoSinConfirmar(Ruta(nombre), r.aviso)));
    return Guardado::Hecho;
  }
  // A failed write in place that left its backup: the backup holds what
  // the file had, the editor what it should have, and what the disk holds
  // now is the editor's own doing. The next save of the file asks nothing
  // about it, keeps that backup as its own and removes it once it has ended.
  if (!r.copia.empty() && r.paso != Archivos::Paso::Copia && nombre == NombreArchivo) {
    copiaDejada_ = Archivos::CopiaDejada::Conservar;
    huella_ = archivos_->HuellaActual(Ruta(nombre));
  }
  // A device error while writing is the input/output error the user is told
  // about in those words (unless a backup is left, which is named); every
  // other failure is reported with the file's name and the reason. Either
  // way the command that asked for the save stops: going on to open another
  // file would throw the unsaved text away.
  if (r.paso == Archivos::Paso::Escribir && r.codigo == EIO && !r.incompleto && r.copia.empty())
    dialogos_.Mensaje(Dialogos::Tipo::Simple, kErrorEscritura);
  else
    MensajeGuardadoFallido(nombre, r);
  return Guardado::Fallido;
}

std::u16string Documento::NombreTecleado(std::u16string_view texto) const {
  // A relative name means a file beside the current document, where the
  // open dialog would be looking; the folder part is kept as the document's
  // name has it. An untitled document (or one named without a folder) has
  // only the folder the program was started from, which relative names
  // already mean to the system. A name starting with ':' is one of the
  // toolkit's own resources, absolute too.
  const size_t barra = NombreArchivo.rfind(u'/');
  const bool absoluto = !texto.empty() && (texto.front() == u'/' || texto.front() == u':');
  if (texto.empty() || absoluto || barra == std::u16string::npos) return std::u16string(texto);
  return NombreArchivo.substr(0, barra + 1) + std::u16string(texto);
}

Documento::Cierre Documento::PreguntaAlCerrar() {
  if (!Modificado) return Cierre::Cerrar;
  switch (dialogos_.Pregunta(kPreguntaGuardar)) {
    case Dialogos::Respuesta::Si:
      // Only a save that took place lets the document go: a cancelled Save
      // as or a failed write keeps it with the text.
      return GuardarArchivo() == Guardado::Hecho ? Cierre::Cerrar : Cierre::Seguir;
    case Dialogos::Respuesta::No:
      return Cierre::Descartar;
    default:
      return Cierre::Seguir;
  }
}
