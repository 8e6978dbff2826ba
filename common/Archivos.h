#pragma once
// Whole-file reading and atomic replacement on the host file system. Results
// carry the failing step and the system's reason; callers decide what the
// user is told.

#include <string>
#include <string_view>

namespace Archivos {

enum class Paso {
  Ninguno,       // success
  Abrir,         // the file could not be opened (missing, a folder, no permission, bad name)
  Leer,          // an input/output error while reading an opened file
  Crear,         // the replacement could not be created beside the file
  Escribir,      // writing or flushing the replacement failed (full disk, I/O error)
  Reemplazar,    // the replacement could not take the original's place
};

struct Resultado {
  Paso paso = Paso::Ninguno;
  int codigo = 0;  // errno of the failing call
  bool ok() const { return paso == Paso::Ninguno; }
  // The system's reason, in the host's language (strerror).
  std::string Motivo() const;
};

// Reads the whole file. `ruta` is a host path (UTF-8 on Linux). Reading a
// folder fails at Paso::Abrir, as the platform's file streams refuse one.
Resultado LeerArchivo(const std::string& ruta, std::string& bytes);
// Reads an already open descriptor (standard input) to its end.
Resultado LeerDescriptor(int fd, std::string& bytes);

// A file's bytes for reading only: a regular file is mapped into memory
// (no copy), anything else (a pipe, a terminal) is read to its end.
class ArchivoLeido {
 public:
  ArchivoLeido() = default;
  ~ArchivoLeido();
  ArchivoLeido(const ArchivoLeido&) = delete;
  ArchivoLeido& operator=(const ArchivoLeido&) = delete;

  Resultado Abrir(const std::string& ruta);
  Resultado AbrirDescriptor(int fd);
  std::string_view Bytes() const { return mapa_ ? std::string_view(mapa_, tamanno_) : std::string_view(copia_); }

 private:
  void Liberar();
  const char* mapa_ = nullptr;
  size_t tamanno_ = 0;
  std::string copia_;
};

// Writes `bytes` to a temporary file beside `ruta` and renames it over `ruta`,
// so that a failure at any point leaves the old file whole. A symbolic link
// is followed: the file it names is replaced and the link stays. The new file
// keeps the old one's permission bits.
Resultado ReemplazarArchivo(const std::string& ruta, std::string_view bytes);

}  // namespace Archivos
