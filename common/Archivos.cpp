#include "Archivos.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Archivos {
namespace {

Resultado Fallo(Paso paso, int codigo) { return Resultado{paso, codigo}; }

bool EscribirTodo(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string Carpeta(const std::string& ruta) {
  const auto barra = ruta.find_last_of('/');
  if (barra == std::string::npos) return ".";
  if (barra == 0) return "/";
  return ruta.substr(0, barra);
}

std::string Nombre(const std::string& ruta) {
  const auto barra = ruta.find_last_of('/');
  return barra == std::string::npos ? ruta : ruta.substr(barra + 1);
}

Resultado LeerHastaElFinal(int fd, size_t previsto, std::string& bytes) {
  std::string datos;
  // One byte more than the size, so a file that grows is still read whole
  // and the loop sees the end without another reallocation.
  datos.resize(previsto + 1);
  size_t usado = 0;
  for (;;) {
    if (usado == datos.size()) datos.resize(std::max<size_t>(datos.size() * 2, 1 << 16));
    const ssize_t n = ::read(fd, datos.data() + usado, datos.size() - usado);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fallo(Paso::Leer, errno);
    }
    usado += static_cast<size_t>(n);
  }
  datos.resize(usado);
  bytes = std::move(datos);
  return {};
}

}  // namespace

std::string Resultado::Motivo() const { return codigo ? std::strerror(codigo) : std::string(); }

Resultado LeerArchivo(const std::string& ruta, std::string& bytes) {
  const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fallo(Paso::Abrir, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int e = errno;
    ::close(fd);
    return Fallo(Paso::Abrir, e);
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return Fallo(Paso::Abrir, EISDIR);
  }
  const size_t previsto = S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
  const Resultado r = LeerHastaElFinal(fd, previsto, bytes);
  ::close(fd);
  return r;
}

Resultado LeerDescriptor(int fd, std::string& bytes) { return LeerHastaElFinal(fd, 0, bytes); }

ArchivoLeido::~ArchivoLeido() { Liberar(); }

void ArchivoLeido::Liberar() {
  if (mapa_) ::munmap(const_cast<char*>(mapa_), tamanno_);
  mapa_ = nullptr;
  tamanno_ = 0;
  copia_.clear();
}

Resultado ArchivoLeido::AbrirDescriptor(int fd) {
  Liberar();
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    void* m = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (m != MAP_FAILED) {
      mapa_ = static_cast<const char*>(m);
      tamanno_ = static_cast<size_t>(st.st_size);
      return {};
    }
  }
  return LeerDescriptor(fd, copia_);
}

Resultado ArchivoLeido::Abrir(const std::string& ruta) {
  Liberar();
  const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fallo(Paso::Abrir, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int e = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    return Fallo(Paso::Abrir, e);
  }
  const Resultado r = AbrirDescriptor(fd);
  ::close(fd);
  return r;
}

Resultado ReemplazarArchivo(const std::string& ruta, std::string_view bytes) {
  // Write beside the file the link points at, so the rename replaces that file.
  std::string destino = ruta;
  struct stat lst {};
  if (::lstat(ruta.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    char real[PATH_MAX];
    if (::realpath(ruta.c_str(), real) != nullptr) destino = real;
  }

  mode_t modo = 0;
  struct stat st {};
  const bool existe = ::stat(destino.c_str(), &st) == 0;
  if (existe) {
    if (S_ISDIR(st.st_mode)) return Fallo(Paso::Crear, EISDIR);
    modo = st.st_mode & 07777;
  } else {
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    modo = 0666 & ~mascara;
  }

  std::string temporal = Carpeta(destino) + "/." + Nombre(destino) + ".XXXXXX";
  const int fd = ::mkstemp(temporal.data());
  if (fd < 0) return Fallo(Paso::Crear, errno);

  auto abandonar = [&](Paso paso, int codigo) {
    ::close(fd);
    ::unlink(temporal.c_str());
    return Fallo(paso, codigo);
  };
  if (!EscribirTodo(fd, bytes)) return abandonar(Paso::Escribir, errno);
  if (::fchmod(fd, modo) != 0 && existe) return abandonar(Paso::Escribir, errno);
  if (::fsync(fd) != 0) return abandonar(Paso::Escribir, errno);
  if (::close(fd) != 0) {
    const int e = errno;
    ::unlink(temporal.c_str());
    return Fallo(Paso::Escribir, e);
  }
  if (::rename(temporal.c_str(), destino.c_str()) != 0) {
    const int e = errno;
    ::unlink(temporal.c_str());
    return Fallo(Paso::Reemplazar, e);
  }
  return {};
}

}  // namespace Archivos
