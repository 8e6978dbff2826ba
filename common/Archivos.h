#pragma once
// Whole-file reading and safe saving on the host file system. Results carry
// the failing step and the system's reason; callers decide what the user is
// told.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Archivos {

enum class Paso {
  Ninguno,      // success
  Abrir,        // the file could not be opened (missing, a folder, no permission, bad name)
  NoRegular,    // not a regular file (a FIFO, a socket, a device): refused before any read or write
  Leer,         // an input/output error while reading an opened file
  Encogido,     // the file got shorter while it was being read (another program is writing it)
  SoloLectura,  // the file's permission bits do not let it be written; nothing was touched
  Crear,        // the file, or its replacement beside it, could not be created or opened for writing
  Escribir,     // an existing file could not be opened for writing, or writing or flushing
                // failed (full disk, I/O error, a read-only file system)
  Reemplazar,   // the replacement could not take the original's place
};

struct Resultado {
  Paso paso = Paso::Ninguno;
  int codigo = 0;  // errno of the failing call
  // Writing the file in place failed and its old bytes could not be put back
  // either: the file on disk is neither the old nor the new text.
  bool incompleto = false;
  bool ok() const { return paso == Paso::Ninguno; }
  // The system's reason in Spanish, without a final full stop.
  std::string Motivo() const;
};

// What a file was like when it was read or written, to tell afterwards
// whether another program has changed it.
struct Huella {
  bool existe = false;
  uint64_t tamanno = 0;
  int64_t segundos = 0;  // modification time
  int64_t nanos = 0;
  // A hash of the bytes, kept for files small enough to read again cheaply
  // at each save (0 for larger ones).
  size_t resumen = 0;
};

// Files up to this size are compared by content as well.
inline constexpr uint64_t kTamannoConResumen = 16u << 20;

// Reads a whole regular file. `ruta` is a host path (UTF-8 on Linux).
// Anything else is refused without blocking or reading: a folder at
// Paso::Abrir (EISDIR), a FIFO, socket or device at Paso::NoRegular.
Resultado LeerArchivo(const std::string& ruta, std::string& bytes, Huella* huella = nullptr);
// Reads anything but a folder to its end, waiting for a writer as `cat`
// would: a pipe, a terminal, /dev/stdin.
Resultado LeerFlujo(const std::string& ruta, std::string& bytes);
// Reads an already open descriptor (standard input) to its end.
Resultado LeerDescriptor(int fd, std::string& bytes);

// Reading piece by piece, without holding the whole file: `consumir` gets
// the bytes not taken yet and returns how many of them it takes (the rest
// comes again, with more after it); at the end it gets `alFinal` true and
// must take them all. It returns nullopt to stop the reading early.
using Consumidor = std::function<std::optional<size_t>(std::string_view datos, bool alFinal)>;
// As LeerFlujo: anything but a folder. A regular file that ends before the
// size it had when it was opened has been cut meanwhile (Paso::Encogido).
Resultado LeerFlujoPorPartes(const std::string& ruta, const Consumidor& consumir);
Resultado LeerDescriptorPorPartes(int fd, const Consumidor& consumir);

// The file as it is now; `existe` is false when there is none (or it cannot
// be read, so nothing can be said about it).
Huella HuellaActual(const std::string& ruta);
// Whether the file is no longer the version `antes` describes. A file that
// has gone is not "changed": saving simply writes it again.
bool HaCambiado(const Huella& antes, const Huella& ahora);

// Writes every byte to `fd`, retrying short writes and interruptions.
// Returns 0, or the errno of the write that failed.
int EscribirTodo(int fd, std::string_view bytes);

// Saves `bytes` as the file `ruta` so that nothing the user had is lost and
// the file stays what it was to the system. Symbolic links are followed (a
// dangling one creates the file it names). A new file gets 0666 less the
// umask. A regular file that the user owns alone (one link, no extended
// attributes, in a folder they may write) is replaced by a copy written
// beside it, flushed and renamed over it, and the folder flushed; any other
// (other owner, other links, extended attributes, folder not writable) is
// written in place, keeping its inode, owner, links and attributes, with its
// old bytes kept in memory and put back if the write fails. A file without
// write permission is refused (Paso::SoloLectura). `huella`, on success,
// describes the file as written.
Resultado ReemplazarArchivo(const std::string& ruta, std::string_view bytes, Huella* huella = nullptr);

// Test seam: called by every reading by name once the file is open and
// checked, right before its bytes are read.
extern std::function<void()> antesDeLeer;

}  // namespace Archivos
