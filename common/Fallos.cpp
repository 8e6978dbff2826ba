/*
 * Turns the outcome of a file operation into Spanish text. De chooses the phrases for the failed
 * step and, where the step has no reason of its own, takes the one Motivos gives for the errno.
 * Frase and Linea join those phrases into a box's sentence or a tool's line, then add what was
 * left on the disk. ClaseDeLectura makes no text: it only sorts the steps into the kinds of a
 * failed load.
 */
#include "Fallos.h"

#include <Motivos.h>

#include <cerrno>

namespace Fallos {

namespace {

// The reason as the sentence after the file's name needs it.
std::string EnMinuscula(std::string texto) {
  // Only an ASCII capital changes: an accented first letter is several UTF-8 bytes, and its first
  // byte is outside this range.
  if (!texto.empty() && texto[0] >= 'A' && texto[0] <= 'Z') texto[0] = static_cast<char>(texto[0] - 'A' + 'a');
  return texto;
}

}  // namespace

Palabras De(const Archivos::Resultado& r) {
  using Archivos::Paso;
  const std::string sistema = Motivos::DelSistema(r.codigo);
  switch (r.paso) {
    case Paso::Ninguno: return {};
    case Paso::Abrir: return {"No se puede abrir el archivo", "no se puede abrir", sistema};
    case Paso::NoRegular:
      return {"No se puede escribir el archivo", "no se puede reescribir", "No es un archivo normal", true};
    case Paso::Leer: return {"Error al leer el archivo", "error al leer", sistema};
    case Paso::Encogido:
      return {"Error al leer el archivo", "error al leer", "El archivo se acortó mientras se leía"};
    case Paso::SoloLectura:
      return {"No se puede escribir el archivo", "no se puede escribir", "Es de solo lectura", true};
    case Paso::Enlace:
      return {"No se puede escribir el archivo", "no se puede escribir",
              "Es un enlace simbólico de otro usuario en una carpeta compartida, y no se sigue", true};
    case Paso::Copia:
      // EEXIST means that an earlier save's backup is in the way, so the text names it; with
      // another errno the new backup could not be written.
      if (r.codigo == EEXIST)
        return {"No se puede guardar el archivo", "no se puede escribir",
                "Hay una copia de seguridad de un guardado que no terminó (\"" + r.copia +
                    "\"): ábrala en ZORVEN o bórrela antes de guardar"};
      return {"No se puede guardar el archivo", "no se puede escribir",
              "No se puede escribir la copia de seguridad de lo que había en el disco: " + EnMinuscula(sistema) +
                  "; el archivo no se ha tocado"};
    case Paso::Crear: return {"No se puede crear el archivo", "no se puede escribir", sistema};
    case Paso::Escribir: return {"Error al escribir el archivo", "error al escribir", sistema};
    // The copy was written but could not take the file's place: the file is
    // as it was, and it could not be made anew.
    case Paso::Reemplazar: return {"No se puede crear el archivo", "no se puede reemplazar", sistema};
  }
  // Reached only if `paso` holds none of the listed values.
  return {};
}

// Meant for failures: after a success the phrases are empty, and little but the name and the stops
// would remain.
std::string Frase(const Archivos::Resultado& r, const std::string& archivo, const std::string& trasIncompleto) {
  const Palabras p = De(r);
  std::string texto = p.accion + " \"" + archivo + "\"";
  // EACCES at Paso::Abrir gives 'No se puede abrir el archivo "f". Permiso denegado.'
  texto += p.trasDosPuntos ? ": " + EnMinuscula(p.motivo) + "." : ". " + Motivos::ConPunto(p.motivo);
  if (r.incompleto) texto += " El archivo ha quedado incompleto en el disco" + trasIncompleto + ".";
  // At Paso::Copia, `copia` is the obstacle, not the place of this save's old bytes, and De has
  // already named it for EEXIST.
  if (!r.copia.empty() && r.paso != Archivos::Paso::Copia)
    texto += " Lo que había en el disco está en la copia de seguridad \"" + r.copia + "\".";
  return texto;
}

std::string Linea(const Archivos::Resultado& r) {
  const Palabras p = De(r);
  std::string texto = p.orden + ": " + p.motivo;
  if (r.incompleto) texto += "; el archivo ha quedado incompleto en el disco";
  if (!r.copia.empty() && r.paso != Archivos::Paso::Copia)
    texto += "; lo que había está en la copia de seguridad " + r.copia;
  return texto;
}

std::string AvisoSinConfirmar(const std::string& archivo, int codigo) {
  return "El archivo \"" + archivo + "\" se ha guardado, pero el disco no ha confirmado que vaya a quedar escrito. " +
         Motivos::ConPunto(Motivos::DelSistema(codigo));
}

std::string LineaAviso(int codigo) {
  return "aviso: guardado, pero el disco no ha confirmado que vaya a quedar escrito: " +
         EnMinuscula(Motivos::DelSistema(codigo));
}

Lectura ClaseDeLectura(Archivos::Paso paso) {
  using Archivos::Paso;
  switch (paso) {
    // A FIFO, a socket or a device is refused as a file that cannot be
    // opened, before anything could block on it.
    case Paso::Abrir:
    case Paso::NoRegular:
      return Lectura::NoSeAbre;
    case Paso::Leer:
    case Paso::Encogido:
      return Lectura::ErrorES;
    // Success and the steps of a save have no reading text of their own.
    case Paso::Ninguno:
    case Paso::SoloLectura:
    case Paso::Enlace:
    case Paso::Copia:
    case Paso::Crear:
    case Paso::Escribir:
    case Paso::Reemplazar:
      return Lectura::Desconocido;
  }
  return Lectura::Desconocido;
}

}  // namespace Fallos

namespace Archivos {

std::string Resultado::Motivo() const { return Fallos::De(*this).motivo; }

}  // namespace Archivos
