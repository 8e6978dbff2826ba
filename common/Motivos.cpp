/*
 * Turns an errno value into a short reason, in Spanish for the codes listed, and closes a text
 * with a full stop when it is to stand as a sentence.
 */
#include "Motivos.h"

#include <cerrno>
#include <cstring>

namespace Motivos {

std::string DelSistema(int codigo) {
  // The Windows build of the common code lacks some POSIX values.
  switch (codigo) {
    // No error gives an empty reason, which ConPunto would turn into a lone ".".
    case 0: return {};
    case ENOSPC: return "No queda espacio en el disco";
#ifdef EDQUOT
    case EDQUOT: return "Se ha superado la cuota de disco";
#endif
    case EACCES: return "Permiso denegado";
    case EPERM: return "Operación no permitida";
    case EROFS: return "El sistema de archivos es de solo lectura";
    case ENOENT: return "No existe el archivo o la carpeta";
    case ENAMETOOLONG: return "El nombre es demasiado largo";
    case EISDIR: return "Es una carpeta";
    case EIO: return "Error de entrada/salida en el dispositivo";
#ifdef ETXTBSY
    case ETXTBSY: return "El archivo lo está usando un programa en ejecución";
#endif
    case EBUSY: return "El dispositivo o el recurso está ocupado";
#ifdef ELOOP
    case ELOOP: return "Demasiados niveles de enlaces simbólicos";
#endif
    case EMFILE: return "Demasiados archivos abiertos";
    case ENFILE: return "Demasiados archivos abiertos en el sistema";
    case ENOTDIR: return "Una parte de la ruta no es una carpeta";
    case EFBIG: return "El archivo es demasiado grande";
    case ENOMEM: return "Memoria insuficiente";
    // The C library words the remaining codes; its buffer may be reused by a later call, so the
    // text is copied out here.
    default: return std::strerror(codigo);
  }
}

std::string ConPunto(std::string texto) {
  // Emptiness is tested first because back() on an empty string is undefined. A text already
  // ending in a stop stays as it is.
  if (texto.empty() || texto.back() != '.') texto += '.';
  return texto;
}

}  // namespace Motivos
