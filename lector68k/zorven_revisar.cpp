// zorven-revisar: checks 68000 source files as the editor's marks do and
// prints one line per mark in the format compilers use, which editors and
// continuous integration read.

#include "Lector68k.h"

#include <Archivos.h>
#include <Argumentos.h>
#include <Fallos.h>
#include <Motivos.h>
#include <VersionZORVEN.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <new>
#include <string>
#include <fcntl.h>
#include <unistd.h>
#include <charconv>
#include <thread>

namespace {

constexpr std::string_view kPrograma = "zorven-revisar";

constexpr const char* kAyuda =
    "Uso: zorven-revisar [OPCIÓN]... [--] [ARCHIVO]...\n"
    "Revisa fuentes de ensamblador 68000 como las lee el ensamblador y escribe\n"
    "una línea por marca:\n"
    "\n"
    "  ARCHIVO:LÍNEA:COLUMNA: error: mensaje    lo que el ensamblador rechazaría\n"
    "  ARCHIVO:LÍNEA:COLUMNA: aviso: mensaje    lo que cambiaría al tabular\n"
    "\n"
    "Con ARCHIVO \"-\", o sin ARCHIVO, lee la entrada estándar. El texto se lee\n"
    "en Windows-1252 y cualquier salto de línea cuenta, como en el editor ZORVEN.\n"
    "Los archivos que incluye INCLUDE se buscan en la carpeta del archivo.\n"
    "\n"
    "  --help       muestra esta ayuda y sale\n"
    "  --version    muestra la versión y sale\n"
    "\n"
    "Estado de salida: 0 si no hay ningún error, 1 si hay alguno, 2 si algún\n"
    "archivo no se pudo leer (los demás se revisan igualmente).\n";

// The output, written in large pieces: a file with many marks must not cost
// one system call a mark.
class Salida {
 public:
  ~Salida() { Vaciar(); }
  void Poner(std::string_view s) {
    if (s.size() >= (1u << 16)) {
      // Already one large piece: written as it stands, not copied.
      Vaciar();
      if (error_ == 0) error_ = Archivos::EscribirTodo(STDOUT_FILENO, s);
      return;
    }
    buffer_ += s;
    if (buffer_.size() >= (1u << 16)) Vaciar();
  }
  void Vaciar() {
    if (error_ == 0 && !buffer_.empty()) error_ = Archivos::EscribirTodo(STDOUT_FILENO, buffer_);
    buffer_.clear();
  }
  int Error() const { return error_; }

 private:
  std::string buffer_;
  int error_ = 0;
};

// The threads the lines are checked on: the machine's, up to a few (past
// that, writing the marks out costs more than the threads save).
unsigned Hilos() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : std::min(n, 8u);
}

}  // namespace

int main(int argc, char** argv) {
  // Writing past the shell's file-size limit (standard output sent to a file)
  // then fails with a message instead of killing the program.
  Archivos::IgnorarLimiteDeTamanno();
  // Marks sent to a pipe (an editor, CI) go through it in fewer, larger
  // writes; refused or not a pipe, nothing changes.
#ifdef F_SETPIPE_SZ
  fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
#endif
  const Argumentos::Orden orden = Argumentos::Leer(kPrograma, argc, argv);
  if (orden.accion != Argumentos::Accion::Trabajar)
    return Argumentos::Terminar(orden, kPrograma, kAyuda, ZORVEN_VERSION);

  int estado = 0;
  Salida salida;
  for (const std::string& archivo : orden.archivos) {
    const bool entrada = archivo == "-";
    try {
      std::string bytes;
      const Archivos::Resultado leido =
          entrada ? Archivos::LeerDescriptor(STDIN_FILENO, bytes) : Archivos::LeerFlujo(archivo, bytes);
      if (!leido.ok()) {
        salida.Vaciar();
        std::fprintf(stderr, "zorven-revisar: %s: %s\n", entrada ? "(entrada estándar)" : archivo.c_str(),
                     Fallos::Linea(leido).c_str());
        estado = 2;
        continue;
      }
      Lector68k::Entorno entorno;
      entorno.carpetaDocumento = entrada ? "." : Lector68k::CarpetaDe(archivo);
      std::atomic<bool> error{false};
      Lector68k::RevisarTextoEnHilos(
          bytes, entorno, Hilos(),
          [&](const Lector68k::Marca& m, std::string& texto) {
            if (m.gravedad == Lector68k::Gravedad::Error) error.store(true, std::memory_order_relaxed);
            char numero[16];
            texto += archivo;
            texto += ':';
            texto.append(numero, std::to_chars(numero, numero + sizeof numero, m.linea + 1).ptr);
            texto += ':';
            texto.append(numero, std::to_chars(numero, numero + sizeof numero, m.columna + 1).ptr);
            texto += m.gravedad == Lector68k::Gravedad::Error ? ": error: " : ": aviso: ";
            texto += m.mensaje;
            texto += '\n';
          },
          [&](std::string_view texto) { salida.Poner(texto); });
      if (error && estado == 0) estado = 1;
    } catch (const std::bad_alloc&) {
      salida.Vaciar();
      std::fprintf(stderr, "zorven-revisar: %s: no se puede revisar: %s\n", archivo.c_str(),
                   Motivos::DelSistema(ENOMEM).c_str());
      estado = 2;
    }
    salida.Vaciar();
    if (salida.Error()) {
      std::fprintf(stderr, "zorven-revisar: salida estándar: %s\n", Motivos::DelSistema(salida.Error()).c_str());
      return 2;
    }
  }
  return estado;
}
