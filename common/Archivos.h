#pragma once
// Whole-file reading and safe saving on the host file system. Results carry
// the failing step and the system's reason; callers decide what the user is
// told (Fallos.h has the words).
//
// Everything goes through one service, Archivos::Servicio: what the programs
// ask (read, replace, fingerprint, a backup left behind) and, below it, every
// system call the reading and saving paths make. The program uses the real
// one (Real()); tests derive from ServicioReal and fail, delay or stop any
// call, so that each durability and race path can be walked on purpose.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

namespace Archivos {

enum class Paso {
  Ninguno,      // success
  Abrir,        // the file could not be opened (missing, a folder, no permission, bad name)
  NoRegular,    // not a regular file (a FIFO, a socket, a device): refused before any read or write
  Leer,         // an input/output error while reading an opened file
  Encogido,     // the file got shorter while it was being read (another program is writing it)
  SoloLectura,  // the file's permission bits do not let it be written; nothing was touched
  Enlace,       // a symbolic link that the kernel's protection of shared folders would not follow
  Copia,        // the backup of the old bytes could not be written, or one of an unfinished save
                // is still there (`copia`); nothing was touched
  Crear,        // the file, or its replacement beside it, could not be created or opened for writing
  Escribir,     // an existing file could not be opened for writing, or writing or flushing
                // failed (full disk, I/O error, a read-only file system)
  Reemplazar,   // the replacement could not take the original's place
};

struct Resultado {
  Paso paso = Paso::Ninguno;
  int codigo = 0;  // errno of the failing call
  // Writing the file in place failed and its old bytes could not be put back
  // either: the file on disk is neither the old nor the new text. The old
  // bytes are then in the backup `copia`.
  bool incompleto = false;
  // The backup this result is about: the one left behind by an unfinished
  // save (Paso::Copia, EEXIST), or the one that holds the old bytes of a
  // file left incomplete.
  std::string copia;
  // The file was saved, but flushing its folder failed with this errno: the
  // disk has not confirmed that the new name will survive a power cut.
  int aviso = 0;
  bool ok() const { return paso == Paso::Ninguno; }
  // The reason in Spanish, without a final full stop.
  std::string Motivo() const;
};

// What a file was like when it was read or written, to tell afterwards
// whether another program has changed it.
struct Huella {
  bool existe = false;
  // It is there but could not be looked at or read (no permission, an I/O
  // error, no longer a regular file): nothing can say it is unchanged.
  bool ilegible = false;
  uint64_t dispositivo = 0;
  uint64_t inodo = 0;
  uint64_t tamanno = 0;
  int64_t segundos = 0;  // modification time
  int64_t nanos = 0;
  // Change time: set by the kernel on every write, rename or change of
  // attributes, and no program can set it back.
  int64_t cambioSegundos = 0;
  int64_t cambioNanos = 0;
  // A hash of the bytes, kept for files small enough to read again cheaply
  // at each save (0 for larger ones).
  size_t resumen = 0;
};

// Files up to this size are compared by content as well.
inline constexpr uint64_t kTamannoConResumen = 16u << 20;

// What a save does with a backup that an unfinished save left behind.
enum class CopiaDejada {
  Rechazar,   // refuse the save (Paso::Copia): nobody has looked at it yet
  Conservar,  // it holds what the user wants kept: it is this save's backup, and goes when the save ends
  Sustituir,  // the user has seen it and does not want it: a fresh backup takes its place
};

struct Opciones {
  CopiaDejada copiaDejada = CopiaDejada::Rechazar;
};

// Reading piece by piece, without holding the whole file: `consumir` gets
// the bytes not taken yet and returns how many of them it takes (the rest
// comes again, with more after it); at the end it gets `alFinal` true and
// must take them all. It returns nullopt to stop the reading early.
using Consumidor = std::function<std::optional<size_t>(std::string_view datos, bool alFinal)>;

class Servicio {
 public:
  virtual ~Servicio() = default;

  // ---- What the programs ask ----
  // Reads a whole regular file. `ruta` is a host path (UTF-8 on Linux).
  // Anything else is refused without blocking or reading: a folder at
  // Paso::Abrir (EISDIR), a FIFO, socket or device at Paso::NoRegular.
  virtual Resultado LeerArchivo(const std::string& ruta, std::string& bytes, Huella* huella) = 0;
  // Saves `bytes` as the file `ruta` so that nothing the user had is lost
  // and the file stays what it was to the system (see ServicioReal).
  virtual Resultado ReemplazarArchivo(const std::string& ruta, std::string_view bytes, Huella* huella,
                                      const Opciones& opciones) = 0;
  // The file as it is now; `existe` is false when there is none.
  virtual Huella HuellaActual(const std::string& ruta) = 0;
  // The backup of the file `ruta` that a save which did not end left behind
  // (beside it, or in the user's cache folder), or an empty string.
  virtual std::string CopiaDe(const std::string& ruta) = 0;

  // ---- The system calls below them (errno set on failure, as the kernel's) ----
  virtual int Abrir(const char* ruta, int opciones, mode_t modo) = 0;
  virtual int AbrirTemporal(char* plantilla, int opciones) = 0;  // mkostemp
  virtual int Cerrar(int fd) = 0;
  virtual ssize_t LeerBytes(int fd, void* datos, size_t n) = 0;
  virtual ssize_t EscribirBytes(int fd, const void* datos, size_t n) = 0;
  virtual off_t Posicionar(int fd, off_t desplazamiento, int desde) = 0;  // lseek
  virtual int Truncar(int fd, off_t largo) = 0;                          // ftruncate
  virtual int Reservar(int fd, int modo, off_t desde, off_t largo) = 0;   // fallocate
  virtual int Sincronizar(int fd) = 0;                                   // fsync
  virtual int Estado(const char* ruta, struct stat* st) = 0;             // stat
  virtual int EstadoEnlace(const char* ruta, struct stat* st) = 0;       // lstat
  virtual int EstadoDe(int fd, struct stat* st) = 0;                     // fstat
  virtual int SistemaDe(int fd, struct statfs* s) = 0;                   // fstatfs
  virtual int Acceso(const char* ruta, int modo) = 0;                    // faccessat, effective ids
  virtual ssize_t LeerEnlace(const char* ruta, char* destino, size_t n) = 0;
  virtual int Renombrar(const char* de, const char* a) = 0;
  virtual int Borrar(const char* ruta) = 0;  // unlink
  virtual int CambiarGrupo(int fd, gid_t grupo) = 0;
  virtual int CambiarModo(int fd, mode_t modo) = 0;
  virtual ssize_t ListarAtributos(const char* ruta, char* lista, size_t n) = 0;  // listxattr
  virtual ssize_t ListarAtributosDe(int fd, char* lista, size_t n) = 0;          // flistxattr
  virtual int MarcasDe(int fd, int* marcas) = 0;  // the inode flags (chattr), FS_IOC_GETFLAGS
  virtual int OpcionesDe(int fd) = 0;                    // fcntl F_GETFL
  virtual int CambiarOpciones(int fd, int opciones) = 0;  // fcntl F_SETFL
  virtual int CrearCarpeta(const char* ruta, mode_t modo) = 0;  // mkdir
  // realpath: `resuelta` is `ruta` from the root with every link resolved.
  virtual int RutaReal(const char* ruta, std::string& resuelta) = 0;
  virtual uid_t Usuario() = 0;  // geteuid
};

// The host's own file system. Reading and saving are written once, here,
// over the virtual system calls above.
class ServicioReal : public Servicio {
 public:
  Resultado LeerArchivo(const std::string& ruta, std::string& bytes, Huella* huella) override;
  // Symbolic links are followed (a dangling one creates the file it names),
  // except one that the kernel's protection of sticky shared folders would
  // refuse, whatever that protection's setting (Paso::Enlace). A new file
  // gets 0666 less the umask. A regular file that the user owns alone (one
  // link, no extended attributes, in a folder they may write) is replaced
  // by a copy written beside it, flushed and renamed over it, and the folder
  // flushed; a copy that would come out different (other inode flags, an
  // ACL from the folder) is given up for writing in place. Any other file
  // is written in place, keeping its inode, owner, links and attributes:
  // first its old bytes go to a flushed backup (beside it when the folder
  // can be written, else in the user's cache folder), which is removed only
  // after the new bytes are flushed; a backup that cannot be written stops
  // the save before anything changes. On a copy-on-write file system the
  // free space is checked first. A file without write permission is
  // refused (Paso::SoloLectura). `huella`, on success, describes the file
  // as written.
  Resultado ReemplazarArchivo(const std::string& ruta, std::string_view bytes, Huella* huella,
                              const Opciones& opciones) override;
  Huella HuellaActual(const std::string& ruta) override;
  std::string CopiaDe(const std::string& ruta) override;

  // Anything but a folder read to its end, waiting for a writer as `cat`
  // would: a pipe, a terminal, /dev/stdin.
  Resultado LeerFlujo(const std::string& ruta, std::string& bytes);
  Resultado LeerDescriptor(int fd, std::string& bytes);
  // As LeerFlujo, piece by piece. A regular file that ends before the size
  // it had when it was opened has been cut meanwhile (Paso::Encogido).
  Resultado LeerFlujoPorPartes(const std::string& ruta, const Consumidor& consumir);
  Resultado LeerDescriptorPorPartes(int fd, const Consumidor& consumir);
  // Writes every byte to `fd`, retrying short writes and interruptions.
  // Returns 0, or the errno of the write that failed.
  int EscribirTodo(int fd, std::string_view bytes);

  int Abrir(const char* ruta, int opciones, mode_t modo) override;
  int AbrirTemporal(char* plantilla, int opciones) override;
  int Cerrar(int fd) override;
  ssize_t LeerBytes(int fd, void* datos, size_t n) override;
  ssize_t EscribirBytes(int fd, const void* datos, size_t n) override;
  off_t Posicionar(int fd, off_t desplazamiento, int desde) override;
  int Truncar(int fd, off_t largo) override;
  int Reservar(int fd, int modo, off_t desde, off_t largo) override;
  int Sincronizar(int fd) override;
  int Estado(const char* ruta, struct stat* st) override;
  int EstadoEnlace(const char* ruta, struct stat* st) override;
  int EstadoDe(int fd, struct stat* st) override;
  int SistemaDe(int fd, struct statfs* s) override;
  int Acceso(const char* ruta, int modo) override;
  ssize_t LeerEnlace(const char* ruta, char* destino, size_t n) override;
  int Renombrar(const char* de, const char* a) override;
  int Borrar(const char* ruta) override;
  int CambiarGrupo(int fd, gid_t grupo) override;
  int CambiarModo(int fd, mode_t modo) override;
  ssize_t ListarAtributos(const char* ruta, char* lista, size_t n) override;
  ssize_t ListarAtributosDe(int fd, char* lista, size_t n) override;
  int MarcasDe(int fd, int* marcas) override;
  int OpcionesDe(int fd) override;
  int CambiarOpciones(int fd, int opciones) override;
  int CrearCarpeta(const char* ruta, mode_t modo) override;
  int RutaReal(const char* ruta, std::string& resuelta) override;
  uid_t Usuario() override;
};

// The service the programs use.
ServicioReal& Real();

// Every program calls this first. The file-size limit (ulimit -f) otherwise
// kills the process with SIGXFSZ in the middle of a write, before a save
// can put the old bytes back; ignored, the write fails with EFBIG instead.
void IgnorarLimiteDeTamanno();

// Whether the file is no longer the version `antes` describes. A file that
// has gone is not "changed": saving simply writes it again. One that can no
// longer be read is: nothing says it is still the same. Another inode, size,
// modification time or hash is a change; so is another change time of a
// file too large for a hash.
bool HaCambiado(const Huella& antes, const Huella& ahora);

// Where the backup of `destino` (a path with no link left to follow) goes
// beside it.
std::string CopiaAlLado(const std::string& destino);

// The real service's operations, for callers that need no other.
Resultado LeerArchivo(const std::string& ruta, std::string& bytes, Huella* huella = nullptr);
Resultado LeerFlujo(const std::string& ruta, std::string& bytes);
Resultado LeerDescriptor(int fd, std::string& bytes);
Resultado LeerFlujoPorPartes(const std::string& ruta, const Consumidor& consumir);
Resultado LeerDescriptorPorPartes(int fd, const Consumidor& consumir);
Huella HuellaActual(const std::string& ruta);
int EscribirTodo(int fd, std::string_view bytes);
Resultado ReemplazarArchivo(const std::string& ruta, std::string_view bytes, Huella* huella = nullptr,
                            const Opciones& opciones = {});

}  // namespace Archivos
