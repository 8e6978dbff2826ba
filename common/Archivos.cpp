#include "Archivos.h"

#include <Fallos.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/falloc.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace Archivos {

namespace {

Resultado Fallo(Paso paso, int codigo) {
  Resultado r;
  r.paso = paso;
  r.codigo = codigo;
  return r;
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

// Closes a descriptor through the service when it goes out of scope.
class Descriptor {
 public:
  Descriptor(Servicio& s, int fd = -1) : s_(s), fd_(fd) {}
  ~Descriptor() { Cerrar(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int fd() const { return fd_; }
  bool valido() const { return fd_ >= 0; }
  // Closes now; the errno of a failed close, or 0.
  int Cerrar() {
    if (fd_ < 0) return 0;
    const int r = s_.Cerrar(fd_);
    fd_ = -1;
    return r == 0 ? 0 : errno;
  }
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
  Servicio& s_;
  int fd_;
};

// Writes every byte to `fd`, retrying short writes and interruptions.
int EscribirTodoEn(Servicio& s, int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = s.EscribirBytes(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

size_t Resumen(std::string_view bytes) { return std::hash<std::string_view>{}(bytes); }

Huella HuellaDe(const struct stat& st, std::string_view bytes) {
  Huella h;
  h.existe = true;
  h.dispositivo = static_cast<uint64_t>(st.st_dev);
  h.inodo = static_cast<uint64_t>(st.st_ino);
  h.tamanno = static_cast<uint64_t>(st.st_size);
  h.segundos = st.st_mtim.tv_sec;
  h.nanos = st.st_mtim.tv_nsec;
  h.cambioSegundos = st.st_ctim.tv_sec;
  h.cambioNanos = st.st_ctim.tv_nsec;
  h.resumen = h.tamanno <= kTamannoConResumen ? Resumen(bytes) : 0;
  return h;
}

// The size a regular file had when it was opened; 0 for anything else.
size_t TamannoPrevisto(const struct stat& st) {
  return S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
}

// Reads from the descriptor's position to its end. `previsto` is the size
// the file had when it was opened (0 when unknown): a regular file that ends
// before it has been cut while it was read, and what was read is not the file.
Resultado LeerHastaElFinal(Servicio& s, int fd, size_t previsto, bool regular, std::string& bytes) {
  std::string datos;
  // One byte more than the size, so a file that grows is still read whole
  // and the loop sees the end without another reallocation.
  datos.resize(previsto + 1);
  size_t usado = 0;
  for (;;) {
    if (usado == datos.size()) datos.resize(std::max<size_t>(datos.size() * 2, 1 << 16));
    const ssize_t n = s.LeerBytes(fd, datos.data() + usado, datos.size() - usado);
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

// Opens a file for reading. With `soloRegulares`, the caller has already
// found a regular file at `ruta` by its name (opening a device can have
// effects of its own), and it is opened without blocking so that a FIFO
// put there since cannot hang the caller.
Resultado AbrirMirado(Servicio& s, const std::string& ruta, bool soloRegulares, Descriptor& fd, struct stat& st) {
  const int opciones = O_RDONLY | O_CLOEXEC | O_NOCTTY | (soloRegulares ? O_NONBLOCK : 0);
  Descriptor abierto(s, s.Abrir(ruta.c_str(), opciones, 0));
  if (!abierto.valido()) return Fallo(Paso::Abrir, errno);
  // Looked at again on the descriptor on purpose: another file may have
  // taken the name since the look by name, and this is the one read.
  if (s.EstadoDe(abierto.fd(), &st) != 0) return Fallo(Paso::Abrir, errno);
  if (S_ISDIR(st.st_mode)) return Fallo(Paso::Abrir, EISDIR);
  if (soloRegulares && !S_ISREG(st.st_mode)) return Fallo(Paso::NoRegular, 0);
  // A regular file is read blocking, as any reader would; if its flags
  // cannot be had or changed, it reads the same without.
  if (soloRegulares)
    if (const int o = s.OpcionesDe(abierto.fd()); o >= 0) s.CambiarOpciones(abierto.fd(), o & ~O_NONBLOCK);
  fd.Tomar(abierto.Soltar());
  return {};
}

// As AbrirMirado; with `soloRegulares`, anything but a regular file is
// refused by its name before it is opened.
Resultado AbrirParaLeer(Servicio& s, const std::string& ruta, bool soloRegulares, Descriptor& fd, struct stat& st) {
  if (soloRegulares) {
    if (s.Estado(ruta.c_str(), &st) != 0) return Fallo(Paso::Abrir, errno);
    if (S_ISDIR(st.st_mode)) return Fallo(Paso::Abrir, EISDIR);
    if (!S_ISREG(st.st_mode)) return Fallo(Paso::NoRegular, 0);
  }
  return AbrirMirado(s, ruta, soloRegulares, fd, st);
}

// Bytes asked of each read when reading piece by piece: large enough for few
// system calls, small enough to stay in the processor's caches.
constexpr size_t kParte = 1 << 20;

Resultado LeerPorPartes(Servicio& s, int fd, size_t previsto, bool regular, const Consumidor& consumir) {
  std::string datos(kParte, '\0');
  size_t usado = 0;
  size_t total = 0;
  for (;;) {
    // A line longer than the buffer doubles it, so that a very long one is
    // looked through a few times, not once per piece.
    if (datos.size() - usado < kParte / 2) datos.resize(std::max(datos.size() * 2, usado + kParte));
    const ssize_t n = s.LeerBytes(fd, datos.data() + usado, datos.size() - usado);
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

Resultado Leer(Servicio& s, const std::string& ruta, bool soloRegulares, std::string& bytes, Huella* huella) {
  Descriptor fd(s);
  struct stat st {};
  const Resultado abierto = AbrirParaLeer(s, ruta, soloRegulares, fd, st);
  if (!abierto.ok()) return abierto;
  const Resultado r = LeerHastaElFinal(s, fd.fd(), TamannoPrevisto(st), S_ISREG(st.st_mode), bytes);
  if (r.ok() && huella) *huella = HuellaDe(st, bytes);
  return r;
}

// The kernel's protection of sticky shared folders (fs.protected_symlinks):
// a link in a sticky folder that everyone may write is followed only by its
// owner, or when it belongs to the folder's owner. Another user could
// otherwise plant it there to aim a save at the saver's own files.
bool EnlaceProtegido(Servicio& s, const std::string& enlace, const struct stat& st) {
  struct stat carpeta {};
  if (s.Estado(Carpeta(enlace).c_str(), &carpeta) != 0) return false;
  const bool compartida = (carpeta.st_mode & S_ISVTX) && (carpeta.st_mode & S_IWOTH);
  return compartida && st.st_uid != carpeta.st_uid && st.st_uid != s.Usuario();
}

// Follows symbolic links to the name of the file they end at, which need not
// exist yet (a dangling link saves into the file it names).
Resultado SeguirEnlaces(Servicio& s, const std::string& ruta, std::string& destino) {
  destino = ruta;
  for (int saltos = 0;; ++saltos) {
    struct stat st {};
    if (s.EstadoEnlace(destino.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {};
    if (saltos == 40) return Fallo(Paso::Crear, ELOOP);
    if (EnlaceProtegido(s, destino, st)) return Fallo(Paso::Enlace, EACCES);
    std::string enlace(static_cast<size_t>(std::max<off_t>(st.st_size, 255)) + 1, '\0');
    const ssize_t n = s.LeerEnlace(destino.c_str(), enlace.data(), enlace.size());
    if (n < 0) return Fallo(Paso::Crear, errno);
    enlace.resize(static_cast<size_t>(n));
    destino = enlace.starts_with('/') ? enlace : Carpeta(destino) + "/" + enlace;
  }
}

int SincronizarCarpeta(Servicio& s, const std::string& carpeta) {
  Descriptor fd(s, s.Abrir(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  if (!fd.valido()) return errno;
  // Some file systems cannot flush a folder; the rename is then as safe as
  // they make it.
  if (s.Sincronizar(fd.fd()) != 0 && errno != EINVAL) return errno;
  return 0;
}

// A file the user may not write, or one with no write permission for anyone
// (root could write it, but it is plainly meant to stay as it is).
int PermisoDeEscritura(Servicio& s, const std::string& destino, const struct stat& st) {
  if ((st.st_mode & 0222) == 0) return EACCES;
  if (s.Acceso(destino.c_str(), W_OK) != 0) return errno;
  return 0;
}

// Whether the saver may write the file's folder, asked once per save, when
// it is first needed: choosing to replace the file by a copy and choosing
// where its backup goes then rest on the same answer.
class CarpetaEscribible {
 public:
  CarpetaEscribible(Servicio& s, const std::string& destino) : s_(s), destino_(destino) {}
  bool operator()() {
    if (!escribible_) escribible_ = s_.Acceso(Carpeta(destino_).c_str(), W_OK | X_OK) == 0;
    return *escribible_;
  }

 private:
  Servicio& s_;
  const std::string& destino_;
  std::optional<bool> escribible_;
};

// Whether a copy renamed over the file leaves everything but the content
// as it was: the saver owns it alone and may write its folder, and it has
// no extended attributes (ACLs, labels, a user's tags) a copy would lose.
bool SeReemplazaEntero(Servicio& s, const std::string& destino, const struct stat& st,
                       CarpetaEscribible& carpetaEscribible) {
  if (st.st_nlink != 1 || st.st_uid != s.Usuario()) return false;
  if (!carpetaEscribible()) return false;
  const ssize_t atributos = s.ListarAtributos(destino.c_str(), nullptr, 0);
  return atributos == 0 || (atributos < 0 && errno == ENOTSUP);
}

// The inode flags of a file (chattr's), 0 where the file system has none.
int MarcasDe(Servicio& s, int fd) {
  int marcas = 0;
  if (s.MarcasDe(fd, &marcas) != 0) return 0;
  return marcas;
}

Resultado CrearNuevo(Servicio& s, const std::string& destino, std::string_view bytes, Huella* huella,
                     bool& yaExiste) {
  // 0666: the kernel takes the umask and the folder's default ACL off it.
  Descriptor fd(s, s.Abrir(destino.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
  if (!fd.valido()) {
    yaExiste = errno == EEXIST;
    return Fallo(Paso::Crear, errno);
  }
  auto abandonar = [&](int codigo) {
    fd.Cerrar();
    s.Borrar(destino.c_str());
    return Fallo(Paso::Escribir, codigo);
  };
  if (const int e = EscribirTodoEn(s, fd.fd(), bytes)) return abandonar(e);
  if (s.Sincronizar(fd.fd()) != 0) return abandonar(errno);
  struct stat st {};
  if (s.EstadoDe(fd.fd(), &st) != 0) return abandonar(errno);
  if (const int e = fd.Cerrar()) return abandonar(e);
  Resultado r;
  // The file is there with every byte on disk; only its name may not be yet.
  r.aviso = SincronizarCarpeta(s, Carpeta(destino));
  if (huella) *huella = HuellaDe(st, bytes);
  return r;
}

enum class Renombrado { Hecho, Fallido, EnSitio };

Renombrado ReemplazarPorCopia(Servicio& s, const std::string& destino, const struct stat& st,
                              std::string_view bytes, Huella* huella, Resultado& r) {
  // A short name of fixed length, so that it fits wherever the file's own
  // name fits, however long that is.
  std::string temporal = Carpeta(destino) + "/.zorven-XXXXXX";
  Descriptor fd(s, s.AbrirTemporal(temporal.data(), O_CLOEXEC));
  if (!fd.valido()) {
    r = Fallo(Paso::Crear, errno);
    return Renombrado::Fallido;
  }
  auto abandonar = [&](Paso paso, int codigo) {
    fd.Cerrar();
    s.Borrar(temporal.c_str());
    r = Fallo(paso, codigo);
    return Renombrado::Fallido;
  };
  auto enSitio = [&] {
    fd.Cerrar();
    s.Borrar(temporal.c_str());
    return Renombrado::EnSitio;
  };
  struct stat nuevo {};
  if (s.EstadoDe(fd.fd(), &nuevo) != 0) return abandonar(Paso::Crear, errno);
  // The copy is born with the saver's group (or the folder's); when the file
  // has another that the saver may not give it, only writing in place keeps it.
  if (nuevo.st_gid != st.st_gid && s.CambiarGrupo(fd.fd(), st.st_gid) != 0) return enSitio();
  // A copy that the folder gives an ACL the file did not have, or one
  // without the file's inode flags (no dump, no atime...), would change
  // more than the text.
  if (s.ListarAtributosDe(fd.fd(), nullptr, 0) > 0) return enSitio();
  {
    Descriptor viejo(s, s.Abrir(destino.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
    if (viejo.valido() && MarcasDe(s, viejo.fd()) != MarcasDe(s, fd.fd())) return enSitio();
  }
  if (s.CambiarModo(fd.fd(), st.st_mode & 07777) != 0) return abandonar(Paso::Crear, errno);
  if (const int e = EscribirTodoEn(s, fd.fd(), bytes)) return abandonar(Paso::Escribir, e);
  if (s.Sincronizar(fd.fd()) != 0) return abandonar(Paso::Escribir, errno);
  if (s.EstadoDe(fd.fd(), &nuevo) != 0) return abandonar(Paso::Escribir, errno);
  if (s.Renombrar(temporal.c_str(), destino.c_str()) != 0) return abandonar(Paso::Reemplazar, errno);
  // The rename sets the change time: the fingerprint is taken after it.
  s.EstadoDe(fd.fd(), &nuevo);
  // Every byte was flushed before the rename; closing can no longer lose any.
  fd.Cerrar();
  r = {};
  r.aviso = SincronizarCarpeta(s, Carpeta(destino));
  if (huella) *huella = HuellaDe(nuevo, bytes);
  return Renombrado::Hecho;
}

// Writes `bytes` over the file from its start and cuts it to their length.
int Sobrescribir(Servicio& s, int fd, std::string_view bytes) {
  if (s.Posicionar(fd, 0, SEEK_SET) != 0) return errno;
  if (const int e = EscribirTodoEn(s, fd, bytes)) return e;
  if (s.Truncar(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
  if (s.Sincronizar(fd) != 0) return errno;
  return 0;
}

// File systems that write every change to new blocks (so that overwriting
// needs free space as writing a new file does) and where reserving room
// for a file's existing length reserves nothing.
bool CopiaAlEscribir(const struct statfs& sf) {
  switch (static_cast<unsigned long>(sf.f_type)) {
    case BTRFS_SUPER_MAGIC:
    case 0xca451a4eUL:  // bcachefs
    case 0x2fc12fc1UL:  // zfs
      return true;
  }
  return false;
}

// Writes the backup of `viejo` at `ruta` so that it is either whole or
// absent: written to a temporary name, flushed, renamed, the folder flushed.
int EscribirCopia(Servicio& s, const std::string& ruta, std::string_view viejo) {
  std::string temporal = Carpeta(ruta) + "/.zorven-XXXXXX";
  Descriptor fd(s, s.AbrirTemporal(temporal.data(), O_CLOEXEC));
  if (!fd.valido()) return errno;
  int e = EscribirTodoEn(s, fd.fd(), viejo);
  if (e == 0 && s.Sincronizar(fd.fd()) != 0) e = errno;
  if (const int c = fd.Cerrar(); e == 0) e = c;
  if (e == 0 && s.Renombrar(temporal.c_str(), ruta.c_str()) != 0) e = errno;
  if (e != 0) {
    s.Borrar(temporal.c_str());
    return e;
  }
  if (const int c = SincronizarCarpeta(s, Carpeta(ruta))) {
    s.Borrar(ruta.c_str());
    return c;
  }
  return 0;
}

// The user's cache folder, where backups go that cannot go beside their
// file ("" without one).
std::string CarpetaCache() {
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && x[0] == '/') return x;
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') return std::string(h) + "/.cache";
  return {};
}

// Makes the folders of a backup in the cache; only the user may look in
// them, since backups hold the text of their files.
// Returns 0, or the errno of the folder that could not be made.
int CrearCarpetasCopias(Servicio& s) {
  const std::string base = CarpetaCache();
  for (const std::string& c : {base, base + "/zorven", base + "/zorven/copias"})
    if (s.CrearCarpeta(c.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  return 0;
}

constexpr std::string_view kFinCopia = ".copia-zorven";

// Whether `ruta` holds a backup: the user's own regular file.
bool HayCopia(Servicio& s, const std::string& ruta) {
  struct stat st {};
  return !ruta.empty() && s.EstadoEnlace(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == s.Usuario();
}

// The two places a backup of one file may be, worked out once per save.
struct Copias {
  std::string alLado;
  std::string enCache;  // "" without a cache folder
};

// The backup that a save which did not end left in one of them, or "".
std::string CopiaQueQuedo(Servicio& s, const Copias& copias) {
  for (const std::string* copia : {&copias.alLado, &copias.enCache})
    if (HayCopia(s, *copia)) return *copia;
  return {};
}

Resultado EscribirEnSitio(Servicio& s, const std::string& destino, std::string_view bytes, Huella* huella,
                          const Copias& copias, CarpetaEscribible& carpetaEscribible, const std::string& copiaDejada,
                          CopiaDejada trato) {
  // The file exists: failing to open it for writing is failing to write it.
  Descriptor fd(s, s.Abrir(destino.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
  if (!fd.valido()) return Fallo(Paso::Escribir, errno);
  struct stat st {};
  if (s.EstadoDe(fd.fd(), &st) != 0) return Fallo(Paso::Escribir, errno);
  if (!S_ISREG(st.st_mode)) return Fallo(Paso::NoRegular, 0);
  std::string viejo;
  if (const Resultado r = LeerHastaElFinal(s, fd.fd(), TamannoPrevisto(st), true, viejo); !r.ok()) return r;
  // Ask for the room first, so that a full disk or quota is found before a
  // single old byte is overwritten. File systems that cannot reserve room
  // are written anyway; a failure there puts the old bytes back.
  if (bytes.size() > viejo.size() &&
      s.Reservar(fd.fd(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 && errno != EOPNOTSUPP &&
      errno != ENOSYS && errno != EINVAL)
    return Fallo(Paso::Escribir, errno);
  const bool alLado = carpetaEscribible() && Nombre(destino).size() + kFinCopia.size() <= NAME_MAX;
  // Copy-on-write: the new bytes need room of their own, and so does a
  // backup beside the file; reserving room for a length the file already
  // has reserved nothing.
  struct statfs sf {};
  if (s.SistemaDe(fd.fd(), &sf) == 0 && CopiaAlEscribir(sf)) {
    const uint64_t libre = static_cast<uint64_t>(sf.f_bavail) * static_cast<uint64_t>(sf.f_bsize);
    const uint64_t hace_falta = bytes.size() + (alLado ? viejo.size() : 0) + (1u << 20);
    if (libre < hace_falta) return Fallo(Paso::Escribir, ENOSPC);
  }
  // The old bytes go to a backup that is on disk before the first of them
  // is overwritten: whatever happens to this process, they survive.
  const bool conservar = trato == CopiaDejada::Conservar && !copiaDejada.empty();
  std::string copia = copiaDejada;
  if (!conservar) {
    copia = alLado ? copias.alLado : copias.enCache;
    if (copia.empty()) return Fallo(Paso::Copia, ENOENT);
    if (const int e = alLado ? 0 : CrearCarpetasCopias(s)) return Fallo(Paso::Copia, e);
    if (const int e = EscribirCopia(s, copia, viejo)) {
      Resultado r = Fallo(Paso::Copia, e);
      r.copia = copia;
      return r;
    }
  }
  auto quitarCopias = [&] {
    s.Borrar(copia.c_str());
    if (!copiaDejada.empty() && copiaDejada != copia) s.Borrar(copiaDejada.c_str());
  };
  if (const int e = Sobrescribir(s, fd.fd(), bytes)) {
    Resultado r = Fallo(Paso::Escribir, e);
    const bool devuelto = Sobrescribir(s, fd.fd(), viejo) == 0;
    // What the disk holds now decides what the user is told: only a file
    // that is neither version has been left incomplete.
    std::string enDisco;
    const bool leido = s.Posicionar(fd.fd(), 0, SEEK_SET) == 0 &&
                       LeerHastaElFinal(s, fd.fd(), 0, false, enDisco).ok();
    const bool esViejo = leido && enDisco == viejo;
    r.incompleto = !leido || (!esViejo && enDisco != bytes);
    // The backup stays unless the old bytes are back and flushed; one the
    // user chose to keep stays in any case.
    if (devuelto && esViejo && !conservar)
      s.Borrar(copia.c_str());
    else
      r.copia = copia;
    return r;
  }
  struct stat escrito {};
  if (s.EstadoDe(fd.fd(), &escrito) != 0) escrito = st;
  // The new bytes are flushed: the backup has done its work.
  quitarCopias();
  if (const int e = fd.Cerrar()) return Fallo(Paso::Escribir, e);
  if (huella) *huella = HuellaDe(escrito, bytes);
  return {};
}

uint64_t Fnv1a(std::string_view texto) {
  uint64_t h = 1469598103934665603ULL;
  for (const unsigned char c : texto) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

// `destino` from the root, with its folder's links resolved, so that every
// name of one file finds the same backup in the cache; as it stands when
// they cannot be resolved.
std::string Absoluta(Servicio& s, const std::string& destino) {
  std::string carpeta;
  if (s.RutaReal(Carpeta(destino).c_str(), carpeta) != 0) return destino;
  return (carpeta == "/" ? carpeta : carpeta + "/") + Nombre(destino);
}

std::string CopiaEnCacheDe(Servicio& s, const std::string& destino) {
  const std::string cache = CarpetaCache();
  if (cache.empty()) return {};
  const std::string carpeta = cache + "/zorven/copias";
  char clave[17];
  std::snprintf(clave, sizeof clave, "%016llx", static_cast<unsigned long long>(Fnv1a(Absoluta(s, destino))));
  // The file's own name after the key, so that a student looking in the
  // folder sees whose backup it is; cut to stay within a name's length.
  return carpeta + "/" + clave + "-" + Nombre(destino).substr(0, 200) + std::string(kFinCopia);
}

Copias CopiasDe(Servicio& s, const std::string& destino) { return {CopiaAlLado(destino), CopiaEnCacheDe(s, destino)}; }

}  // namespace

std::string CopiaAlLado(const std::string& destino) { return destino + std::string(kFinCopia); }

// ---- The real service ---------------------------------------------------------

void IgnorarLimiteDeTamanno() { ::signal(SIGXFSZ, SIG_IGN); }

ServicioReal& Real() {
  static ServicioReal real;
  return real;
}

int ServicioReal::Abrir(const char* ruta, int opciones, mode_t modo) { return ::open(ruta, opciones, modo); }
int ServicioReal::AbrirTemporal(char* plantilla, int opciones) { return ::mkostemp(plantilla, opciones); }
int ServicioReal::Cerrar(int fd) { return ::close(fd); }
ssize_t ServicioReal::LeerBytes(int fd, void* datos, size_t n) { return ::read(fd, datos, n); }
ssize_t ServicioReal::EscribirBytes(int fd, const void* datos, size_t n) { return ::write(fd, datos, n); }
off_t ServicioReal::Posicionar(int fd, off_t desplazamiento, int desde) { return ::lseek(fd, desplazamiento, desde); }
int ServicioReal::Truncar(int fd, off_t largo) { return ::ftruncate(fd, largo); }
int ServicioReal::Reservar(int fd, int modo, off_t desde, off_t largo) { return ::fallocate(fd, modo, desde, largo); }
int ServicioReal::Sincronizar(int fd) { return ::fsync(fd); }
int ServicioReal::Estado(const char* ruta, struct stat* st) { return ::stat(ruta, st); }
int ServicioReal::EstadoEnlace(const char* ruta, struct stat* st) { return ::lstat(ruta, st); }
int ServicioReal::EstadoDe(int fd, struct stat* st) { return ::fstat(fd, st); }
int ServicioReal::SistemaDe(int fd, struct statfs* s) { return ::fstatfs(fd, s); }
int ServicioReal::Acceso(const char* ruta, int modo) { return ::faccessat(AT_FDCWD, ruta, modo, AT_EACCESS); }
ssize_t ServicioReal::LeerEnlace(const char* ruta, char* destino, size_t n) { return ::readlink(ruta, destino, n); }
int ServicioReal::Renombrar(const char* de, const char* a) { return ::rename(de, a); }
int ServicioReal::Borrar(const char* ruta) { return ::unlink(ruta); }
int ServicioReal::CambiarGrupo(int fd, gid_t grupo) { return ::fchown(fd, static_cast<uid_t>(-1), grupo); }
int ServicioReal::CambiarModo(int fd, mode_t modo) { return ::fchmod(fd, modo); }
ssize_t ServicioReal::ListarAtributos(const char* ruta, char* lista, size_t n) { return ::listxattr(ruta, lista, n); }
ssize_t ServicioReal::ListarAtributosDe(int fd, char* lista, size_t n) { return ::flistxattr(fd, lista, n); }
int ServicioReal::MarcasDe(int fd, int* marcas) { return ::ioctl(fd, FS_IOC_GETFLAGS, marcas); }
int ServicioReal::OpcionesDe(int fd) { return ::fcntl(fd, F_GETFL); }
int ServicioReal::CambiarOpciones(int fd, int opciones) { return ::fcntl(fd, F_SETFL, opciones); }
int ServicioReal::CrearCarpeta(const char* ruta, mode_t modo) { return ::mkdir(ruta, modo); }
int ServicioReal::RutaReal(const char* ruta, std::string& resuelta) {
  char* r = ::realpath(ruta, nullptr);
  if (r == nullptr) return -1;
  resuelta = r;
  std::free(r);
  return 0;
}
uid_t ServicioReal::Usuario() { return ::geteuid(); }

int ServicioReal::EscribirTodo(int fd, std::string_view bytes) { return EscribirTodoEn(*this, fd, bytes); }

Resultado ServicioReal::LeerArchivo(const std::string& ruta, std::string& bytes, Huella* huella) {
  return Leer(*this, ruta, true, bytes, huella);
}

Resultado ServicioReal::LeerFlujo(const std::string& ruta, std::string& bytes) {
  return Leer(*this, ruta, false, bytes, nullptr);
}

Resultado ServicioReal::LeerDescriptor(int fd, std::string& bytes) {
  return LeerHastaElFinal(*this, fd, 0, false, bytes);
}

Resultado ServicioReal::LeerFlujoPorPartes(const std::string& ruta, const Consumidor& consumir) {
  Descriptor fd(*this);
  struct stat st {};
  const Resultado abierto = AbrirParaLeer(*this, ruta, false, fd, st);
  if (!abierto.ok()) return abierto;
  return LeerPorPartes(*this, fd.fd(), TamannoPrevisto(st), S_ISREG(st.st_mode), consumir);
}

Resultado ServicioReal::LeerDescriptorPorPartes(int fd, const Consumidor& consumir) {
  return LeerPorPartes(*this, fd, 0, false, consumir);
}

Huella ServicioReal::HuellaActual(const std::string& ruta) {
  Huella ilegible;
  ilegible.existe = true;
  ilegible.ilegible = true;
  struct stat st {};
  if (Estado(ruta.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? Huella{} : ilegible;
  if (!S_ISREG(st.st_mode)) return ilegible;
  if (static_cast<uint64_t>(st.st_size) > kTamannoConResumen) return HuellaDe(st, {});
  // Read as LeerArchivo reads, on the look just taken by name.
  Descriptor fd(*this);
  std::string bytes;
  if (!AbrirMirado(*this, ruta, true, fd, st).ok() ||
      !LeerHastaElFinal(*this, fd.fd(), TamannoPrevisto(st), true, bytes).ok())
    return ilegible;
  return HuellaDe(st, bytes);
}

std::string ServicioReal::CopiaDe(const std::string& ruta) {
  std::string destino;
  if (!SeguirEnlaces(*this, ruta, destino).ok()) destino = ruta;
  return CopiaQueQuedo(*this, CopiasDe(*this, destino));
}

Resultado ServicioReal::ReemplazarArchivo(const std::string& ruta, std::string_view bytes, Huella* huella,
                                          const Opciones& opciones) {
  std::string destino;
  if (const Resultado r = SeguirEnlaces(*this, ruta, destino); !r.ok()) return r;
  // Twice at most: a file that appears between the look and the creation is
  // then saved as the existing file it has become.
  for (int intento = 0;; ++intento) {
    struct stat st {};
    if (Estado(destino.c_str(), &st) != 0) {
      if (errno != ENOENT) return Fallo(Paso::Crear, errno);
      bool yaExiste = false;
      const Resultado r = CrearNuevo(*this, destino, bytes, huella, yaExiste);
      if (yaExiste && intento == 0) continue;
      return r;
    }
    if (S_ISDIR(st.st_mode)) return Fallo(Paso::Crear, EISDIR);
    if (!S_ISREG(st.st_mode)) return Fallo(Paso::NoRegular, 0);
    if (const int e = PermisoDeEscritura(*this, destino, st)) {
      if (e == EACCES) return Fallo(Paso::SoloLectura, EACCES);
      return Fallo(Paso::Escribir, e);
    }
    // A backup of a save that did not end is the only copy of what the file
    // held: nothing overwrites it before someone has looked at it. Looked
    // for at the name the links led to above, not through them again.
    const Copias copias = CopiasDe(*this, destino);
    const std::string dejada = CopiaQueQuedo(*this, copias);
    if (!dejada.empty() && opciones.copiaDejada == CopiaDejada::Rechazar) {
      Resultado r = Fallo(Paso::Copia, EEXIST);
      r.copia = dejada;
      return r;
    }
    CarpetaEscribible carpetaEscribible(*this, destino);
    if (SeReemplazaEntero(*this, destino, st, carpetaEscribible)) {
      Resultado r;
      if (ReemplazarPorCopia(*this, destino, st, bytes, huella, r) != Renombrado::EnSitio) {
        if (r.ok() && !dejada.empty()) Borrar(dejada.c_str());
        return r;
      }
    }
    return EscribirEnSitio(*this, destino, bytes, huella, copias, carpetaEscribible, dejada, opciones.copiaDejada);
  }
}

// ---- Free functions over the real service ---------------------------------------

Resultado LeerArchivo(const std::string& ruta, std::string& bytes, Huella* huella) {
  return Real().LeerArchivo(ruta, bytes, huella);
}
Resultado LeerFlujo(const std::string& ruta, std::string& bytes) { return Real().LeerFlujo(ruta, bytes); }
Resultado LeerDescriptor(int fd, std::string& bytes) { return Real().LeerDescriptor(fd, bytes); }
Resultado LeerFlujoPorPartes(const std::string& ruta, const Consumidor& consumir) {
  return Real().LeerFlujoPorPartes(ruta, consumir);
}
Resultado LeerDescriptorPorPartes(int fd, const Consumidor& consumir) {
  return Real().LeerDescriptorPorPartes(fd, consumir);
}
Huella HuellaActual(const std::string& ruta) { return Real().HuellaActual(ruta); }
int EscribirTodo(int fd, std::string_view bytes) { return Real().EscribirTodo(fd, bytes); }
Resultado ReemplazarArchivo(const std::string& ruta, std::string_view bytes, Huella* huella,
                            const Opciones& opciones) {
  return Real().ReemplazarArchivo(ruta, bytes, huella, opciones);
}

bool HaCambiado(const Huella& antes, const Huella& ahora) {
  if (!antes.existe) return false;
  if (ahora.ilegible) return true;
  if (!ahora.existe) return false;
  if (antes.dispositivo != ahora.dispositivo || antes.inodo != ahora.inodo || antes.tamanno != ahora.tamanno ||
      antes.segundos != ahora.segundos || antes.nanos != ahora.nanos || antes.resumen != ahora.resumen)
    return true;
  // Without a hash of the bytes, only the change time tells a rewrite whose
  // modification time was set back; with one, the bytes have been compared
  // and a change of permissions or links alone is no change of the text.
  const bool conResumen = antes.tamanno <= kTamannoConResumen;
  return !conResumen && (antes.cambioSegundos != ahora.cambioSegundos || antes.cambioNanos != ahora.cambioNanos);
}

}  // namespace Archivos
