#include "Motivos.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace Motivos {

namespace {

struct Fila {
  int codigo;
  const char* texto;
};

// The Windows build of the common code lacks some POSIX values.
constexpr Fila kMotivos[] = {
    {ENOSPC, "No queda espacio en el disco"},
#ifdef EDQUOT
    {EDQUOT, "Se ha superado la cuota de disco"},
#endif
    {EACCES, "Permiso denegado"},
    {EPERM, "Operación no permitida"},
    {EROFS, "El sistema de archivos es de solo lectura"},
    {ENOENT, "No existe el archivo o la carpeta"},
    {ENAMETOOLONG, "El nombre es demasiado largo"},
    {EISDIR, "Es una carpeta"},
    {EIO, "Error de entrada/salida en el dispositivo"},
#ifdef ETXTBSY
    {ETXTBSY, "El archivo lo está usando un programa en ejecución"},
#endif
    {EBUSY, "El dispositivo o el recurso está ocupado"},
#ifdef ELOOP
    {ELOOP, "Demasiados niveles de enlaces simbólicos"},
#endif
    {EMFILE, "Demasiados archivos abiertos"},
    {ENFILE, "Demasiados archivos abiertos en el sistema"},
    {ENOTDIR, "Una parte de la ruta no es una carpeta"},
    {EFBIG, "El archivo es demasiado grande"},
    {ENOMEM, "Memoria insuficiente"},
    // A lease that another program holds on the file (Samba, a backup tool).
    {EAGAIN, "Otro programa tiene el archivo bloqueado; inténtelo de nuevo más tarde"},
#ifdef ESTALE
    // A home folder on NFS whose file the server no longer knows.
    {ESTALE, "El archivo ya no es válido en el servidor de red; vuelva a abrirlo"},
#endif
    {EXDEV, "El archivo y su destino están en discos distintos"},
    {EINTR, "La operación se interrumpió"},
    {ENOLCK, "No quedan bloqueos de archivos disponibles en el sistema"},
#ifdef EOVERFLOW
    {EOVERFLOW, "El archivo es demasiado grande para este programa"},
#endif
};

}  // namespace

std::string DelSistema(int codigo) {
  if (codigo == 0) return {};
  const auto fila =
      std::find_if(std::begin(kMotivos), std::end(kMotivos), [codigo](const Fila& f) { return f.codigo == codigo; });
  // A value without words of ours: the system's own text is better than none.
  return fila != std::end(kMotivos) ? fila->texto : std::strerror(codigo);
}

std::string ConPunto(std::string texto) {
  // Emptiness is tested first because back() on an empty string is undefined. A text already
  // ending in a stop stays as it is.
  if (texto.empty() || texto.back() != '.') texto += '.';
  return texto;
}

}  // namespace Motivos
