#include "Archivos.h"

#include <Motivos.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace Archivos {

std::function<void()> antesDeLeer;

namespace {

Resultado Fallo(Paso paso, int codigo) { return Resultado{paso, codigo}; }

std::string Carpeta(const std::string& ruta) {
  const auto barra = ruta.find_last_of('/');
  if (barra == std::string::npos) return ".";
  if (barra == 0) return "/";
  return ruta.substr(0, barra);
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Cerrar(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int fd() const { return fd_; }
  bool valido() const { return fd_ >= 0; }
  // Closes now; the errno of a failed close, or 0.
  int Cerrar() {
    if (fd_ < 0) return 0;
    const int r = ::close(fd_);
    fd_ = -1;
    return r == 0 ? 0 : errno;
  }
  // Takes over `fd`, closing the one held before.
  void Tomar(int fd) {
    Cerrar();
    fd_ = fd;
  }
  // Gives the descriptor away without closing it.
  int Soltar() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

size_t Resumen(std::string_view bytes) { return std::hash<std::string_view>{}(bytes); }

Huella HuellaDe(const struct stat& st, std::string_view bytes) {
  Huella h;
  h.existe = true;
  h.tamanno = static_cast<uint64_t>(st.st_size);
  h.segundos = st.st_mtim.tv_sec;
  h.nanos = st.st_mtim.tv_nsec;
  h.resumen = h.tamanno <= kTamannoConResumen ? Resumen(bytes) : 0;
  return h;
}

// Reads from the descriptor's position to its end. `previsto` is the size
// the file had when it was opened (0 when unknown): a regular file that ends
// before it has been cut while it was read, and what was read is not the file.
Resultado LeerHastaElFinal(int fd, size_t previsto, bool regular, std::string& bytes) {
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
  if (regular && usado < previsto) return Fallo(Paso::Encogido, 0);
  datos.resize(usado);
  bytes = std::move(datos);
  return {};
}

// The size a regular file had when it was opened; 0 for anything else.
size_t TamannoPrevisto(const struct stat& st) {
  return S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
}

// Opens a file for reading. With `soloRegulares`, anything but a regular
// file is refused before it is opened (opening a device can have effects of
// its own) and again on the descriptor, opened without blocking so that a
// FIFO without a writer cannot hang the caller.
Resultado AbrirParaLeer(const std::string& ruta, bool soloRegulares, Descriptor& fd, struct stat& st) {
  if (soloRegulares) {
    if (::stat(ruta.c_str(), &st) != 0) return Fallo(Paso::Abrir, errno);
    if (S_ISDIR(st.st_mode)) return Fallo(Paso::Abrir, EISDIR);
    if (!S_ISREG(st.st_mode)) return Fallo(Paso::NoRegular, 0);
  }
  const int opciones = O_RDONLY | O_CLOEXEC | O_NOCTTY | (soloRegulares ? O_NONBLOCK : 0);
  Descriptor abierto(::open(ruta.c_str(), opciones));
  if (!abierto.valido()) return Fallo(Paso::Abrir, errno);
  if (::fstat(abierto.fd(), &st) != 0) return Fallo(Paso::Abrir, errno);
  if (S_ISDIR(st.st_mode)) return Fallo(Paso::Abrir, EISDIR);
  if (soloRegulares && !S_ISREG(st.st_mode)) return Fallo(Paso::NoRegular, 0);
  if (soloRegulares) ::fcntl(abierto.fd(), F_SETFL, ::fcntl(abierto.fd(), F_GETFL) & ~O_NONBLOCK);
  fd.Tomar(abierto.Soltar());
  if (antesDeLeer) antesDeLeer();
  return {};
}

// Bytes asked of each read when reading piece by piece: large enough for few
// system calls, small enough to stay in the processor's caches.
constexpr size_t kParte = 1 << 20;

Resultado LeerPorPartes(int fd, size_t previsto, bool regular, const Consumidor& consumir) {
  std::string datos(kParte, '\0');
  size_t usado = 0;
  size_t total = 0;
  for (;;) {
    // A line longer than the buffer doubles it, so that a very long one is
    // looked through a few times, not once per piece.
    if (datos.size() - usado < kParte / 2) datos.resize(std::max(datos.size() * 2, usado + kParte));
    const ssize_t n = ::read(fd, datos.data() + usado, datos.size() - usado);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fallo(Paso::Leer, errno);
    }
    usado += static_cast<size_t>(n);
    total += static_cast<size_t>(n);
    const bool alFinal = n == 0;
    if (alFinal && regular && total < previsto) return Fallo(Paso::Encogido, 0);
    const std::optional<size_t> tomado = consumir(std::string_view(datos.data(), usado), alFinal);
    if (!tomado || alFinal) return {};
    // The rest, a line not ended yet, moves to the front of the buffer.
    std::memmove(datos.data(), datos.data() + *tomado, usado - *tomado);
    usado -= *tomado;
  }
}

Resultado Leer(const std::string& ruta, bool soloRegulares, std::string& bytes, Huella* huella) {
  Descriptor fd;
  struct stat st {};
  const Resultado abierto = AbrirParaLeer(ruta, soloRegulares, fd, st);
  if (!abierto.ok()) return abierto;
  const Resultado r = LeerHastaElFinal(fd.fd(), TamannoPrevisto(st), S_ISREG(st.st_mode), bytes);
  if (r.ok() && huella) *huella = HuellaDe(st, bytes);
  return r;
}

// Follows symbolic links to the name of the file they end at, which need not
// exist yet (a dangling link saves into the file it names).
Resultado SeguirEnlaces(const std::string& ruta, std::string& destino) {
  destino = ruta;
  for (int saltos = 0;; ++saltos) {
    struct stat st {};
    if (::lstat(destino.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {};
    if (saltos == 40) return Fallo(Paso::Crear, ELOOP);
    std::string enlace(static_cast<size_t>(std::max<off_t>(st.st_size, 255)) + 1, '\0');
    const ssize_t n = ::readlink(destino.c_str(), enlace.data(), enlace.size());
    if (n < 0) return Fallo(Paso::Crear, errno);
    enlace.resize(static_cast<size_t>(n));
    destino = enlace.starts_with('/') ? enlace : Carpeta(destino) + "/" + enlace;
  }
}

int SincronizarCarpeta(const std::string& carpeta) {
  Descriptor fd(::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valido()) return errno;
  // Some file systems cannot flush a folder; the rename is then as safe as
  // they make it.
  if (::fsync(fd.fd()) != 0 && errno != EINVAL) return errno;
  return 0;
}

// A file the user may not write, or one with no write permission for anyone
// (root could write it, but it is plainly meant to stay as it is).
int PermisoDeEscritura(const std::string& destino, const struct stat& st) {
  if ((st.st_mode & 0222) == 0) return EACCES;
  if (::faccessat(AT_FDCWD, destino.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  return 0;
}

// Whether a copy renamed over the file leaves everything but the content
// as it was: the saver owns it alone and may write its folder, and it has
// no extended attributes (ACLs, labels, a user's tags) a copy would lose.
bool SeReemplazaEntero(const std::string& destino, const struct stat& st) {
  if (st.st_nlink != 1 || st.st_uid != ::geteuid()) return false;
  if (::faccessat(AT_FDCWD, Carpeta(destino).c_str(), W_OK | X_OK, AT_EACCESS) != 0) return false;
  const ssize_t atributos = ::listxattr(destino.c_str(), nullptr, 0);
  return atributos == 0 || (atributos < 0 && errno == ENOTSUP);
}

Resultado CrearNuevo(const std::string& destino, std::string_view bytes, Huella* huella, bool& yaExiste) {
  // 0666: the kernel takes the umask and the folder's default ACL off it.
  Descriptor fd(::open(destino.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
  if (!fd.valido()) {
    yaExiste = errno == EEXIST;
    return Fallo(Paso::Crear, errno);
  }
  auto abandonar = [&](int codigo) {
    fd.Cerrar();
    ::unlink(destino.c_str());
    return Fallo(Paso::Escribir, codigo);
  };
  if (const int e = EscribirTodo(fd.fd(), bytes)) return abandonar(e);
  if (::fsync(fd.fd()) != 0) return abandonar(errno);
  struct stat st {};
  if (::fstat(fd.fd(), &st) != 0) return abandonar(errno);
  if (const int e = fd.Cerrar()) return abandonar(e);
  if (const int e = SincronizarCarpeta(Carpeta(destino))) return Fallo(Paso::Escribir, e);
  if (huella) *huella = HuellaDe(st, bytes);
  return {};
}

enum class Renombrado { Hecho, Fallido, EnSitio };

Renombrado ReemplazarPorCopia(const std::string& destino, const struct stat& st, std::string_view bytes,
                              Huella* huella, Resultado& r) {
  // A short name of fixed length, so that it fits wherever the file's own
  // name fits, however long that is.
  std::string temporal = Carpeta(destino) + "/.zorven-XXXXXX";
  Descriptor fd(::mkostemp(temporal.data(), O_CLOEXEC));
  if (!fd.valido()) {
    r = Fallo(Paso::Crear, errno);
    return Renombrado::Fallido;
  }
  auto abandonar = [&](Paso paso, int codigo) {
    fd.Cerrar();
    ::unlink(temporal.c_str());
    r = Fallo(paso, codigo);
    return Renombrado::Fallido;
  };
  struct stat nuevo {};
  if (::fstat(fd.fd(), &nuevo) != 0) return abandonar(Paso::Crear, errno);
  // The copy is born with the saver's group (or the folder's); when the file
  // has another that the saver may not give it, only writing in place keeps it.
  if (nuevo.st_gid != st.st_gid && ::fchown(fd.fd(), static_cast<uid_t>(-1), st.st_gid) != 0) {
    fd.Cerrar();
    ::unlink(temporal.c_str());
    return Renombrado::EnSitio;
  }
  if (::fchmod(fd.fd(), st.st_mode & 07777) != 0) return abandonar(Paso::Crear, errno);
  if (const int e = EscribirTodo(fd.fd(), bytes)) return abandonar(Paso::Escribir, e);
  if (::fsync(fd.fd()) != 0) return abandonar(Paso::Escribir, errno);
  if (::fstat(fd.fd(), &nuevo) != 0) return abandonar(Paso::Escribir, errno);
  if (const int e = fd.Cerrar()) {
    ::unlink(temporal.c_str());
    r = Fallo(Paso::Escribir, e);
    return Renombrado::Fallido;
  }
  if (::rename(temporal.c_str(), destino.c_str()) != 0) {
    const int e = errno;
    ::unlink(temporal.c_str());
    r = Fallo(Paso::Reemplazar, e);
    return Renombrado::Fallido;
  }
  if (const int e = SincronizarCarpeta(Carpeta(destino))) {
    r = Fallo(Paso::Escribir, e);
    return Renombrado::Fallido;
  }
  if (huella) *huella = HuellaDe(nuevo, bytes);
  r = {};
  return Renombrado::Hecho;
}

// Writes `bytes` over the file from its start and cuts it to their length.
int Sobrescribir(int fd, std::string_view bytes) {
  if (::lseek(fd, 0, SEEK_SET) != 0) return errno;
  if (const int e = EscribirTodo(fd, bytes)) return e;
  if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
  if (::fsync(fd) != 0) return errno;
  return 0;
}

Resultado EscribirEnSitio(const std::string& destino, std::string_view bytes, Huella* huella) {
  // The file exists: failing to open it for writing is failing to write it.
  Descriptor fd(::open(destino.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valido()) return Fallo(Paso::Escribir, errno);
  struct stat st {};
  if (::fstat(fd.fd(), &st) != 0) return Fallo(Paso::Escribir, errno);
  if (!S_ISREG(st.st_mode)) return Fallo(Paso::NoRegular, 0);
  // The old bytes stay in memory until the new ones are safely on disk.
  std::string viejo;
  if (const Resultado r = LeerHastaElFinal(fd.fd(), TamannoPrevisto(st), true, viejo); !r.ok()) return r;
  // Ask for the room first, so that a full disk or quota is found before a
  // single old byte is overwritten. File systems that cannot reserve room
  // are written anyway; a failure there puts the old bytes back.
  if (bytes.size() > viejo.size() &&
      ::fallocate(fd.fd(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL)
    return Fallo(Paso::Escribir, errno);
  if (const int e = Sobrescribir(fd.fd(), bytes)) {
    Resultado r = Fallo(Paso::Escribir, e);
    r.incompleto = Sobrescribir(fd.fd(), viejo) != 0;
    return r;
  }
  struct stat escrito {};
  if (::fstat(fd.fd(), &escrito) != 0) escrito = st;
  if (const int e = fd.Cerrar()) return Fallo(Paso::Escribir, e);
  if (huella) *huella = HuellaDe(escrito, bytes);
  return {};
}

}  // namespace

std::string Resultado::Motivo() const {
  switch (paso) {
    case Paso::NoRegular: return "No es un archivo normal";
    case Paso::Encogido: return "El archivo se acortó mientras se leía";
    case Paso::SoloLectura: return "Es de solo lectura";
    default: return Motivos::DelSistema(codigo);
  }
}

int EscribirTodo(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

Resultado LeerArchivo(const std::string& ruta, std::string& bytes, Huella* huella) {
  return Leer(ruta, true, bytes, huella);
}

Resultado LeerFlujo(const std::string& ruta, std::string& bytes) { return Leer(ruta, false, bytes, nullptr); }

Resultado LeerDescriptor(int fd, std::string& bytes) { return LeerHastaElFinal(fd, 0, false, bytes); }

Resultado LeerFlujoPorPartes(const std::string& ruta, const Consumidor& consumir) {
  Descriptor fd;
  struct stat st {};
  const Resultado abierto = AbrirParaLeer(ruta, false, fd, st);
  if (!abierto.ok()) return abierto;
  return LeerPorPartes(fd.fd(), TamannoPrevisto(st), S_ISREG(st.st_mode), consumir);
}

Resultado LeerDescriptorPorPartes(int fd, const Consumidor& consumir) {
  return LeerPorPartes(fd, 0, false, consumir);
}

Huella HuellaActual(const std::string& ruta) {
  struct stat st {};
  if (::stat(ruta.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  if (static_cast<uint64_t>(st.st_size) > kTamannoConResumen) return HuellaDe(st, {});
  std::string bytes;
  Huella h;
  if (!LeerArchivo(ruta, bytes, &h).ok()) return {};
  return h;
}

bool HaCambiado(const Huella& antes, const Huella& ahora) {
  if (!antes.existe || !ahora.existe) return false;
  return antes.tamanno != ahora.tamanno || antes.segundos != ahora.segundos || antes.nanos != ahora.nanos ||
         antes.resumen != ahora.resumen;
}

Resultado ReemplazarArchivo(const std::string& ruta, std::string_view bytes, Huella* huella) {
  std::string destino;
  if (const Resultado r = SeguirEnlaces(ruta, destino); !r.ok()) return r;
  // Twice at most: a file that appears between the look and the creation is
  // then saved as the existing file it has become.
  for (int intento = 0;; ++intento) {
    struct stat st {};
    if (::stat(destino.c_str(), &st) != 0) {
      if (errno != ENOENT) return Fallo(Paso::Crear, errno);
      bool yaExiste = false;
      const Resultado r = CrearNuevo(destino, bytes, huella, yaExiste);
      if (yaExiste && intento == 0) continue;
      return r;
    }
    if (S_ISDIR(st.st_mode)) return Fallo(Paso::Crear, EISDIR);
    if (!S_ISREG(st.st_mode)) return Fallo(Paso::NoRegular, 0);
    if (const int e = PermisoDeEscritura(destino, st)) {
      if (e == EACCES) return Fallo(Paso::SoloLectura, EACCES);
      return Fallo(Paso::Escribir, e);
    }
    if (SeReemplazaEntero(destino, st)) {
      Resultado r;
      if (ReemplazarPorCopia(destino, st, bytes, huella, r) != Renombrado::EnSitio) return r;
    }
    return EscribirEnSitio(destino, bytes, huella);
  }
}

}  // namespace Archivos
