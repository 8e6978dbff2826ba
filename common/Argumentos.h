#pragma once
// The command line of ZORVEN's command-line tools, read alike by all: file
// names ("-", or none at all, the standard input), "--" before names that
// start with '-', --help, --version, and any other option refused with exit
// status 2. A tool adds options of its own.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Argumentos {

enum class Accion {
  Trabajar,  // work on `archivos`
  Ayuda,     // print the help, exit 0
  Version,   // print the version line, exit 0
  Error,     // print `mensaje` on the error output, exit 2
};

struct Orden {
  Accion accion = Accion::Trabajar;
  std::vector<std::string> archivos;  // never empty for Trabajar
  std::string mensaje;
};

// One of the tool's own options (only before "--"): false when `opcion` is
// none of them; an `error` set refuses the command line with that text.
using Propia = std::function<bool(const std::string& opcion, std::string& error)>;

// argv[1..]; `programa` names the tool in the messages. The first of
// --help, --version or a refused option decides.
Orden Leer(std::string_view programa, int argc, const char* const* argv, const Propia& propia = {});

// Prints what an order that is not Trabajar asks for (`ayuda`, the help
// text; `version`, the number in the version line) and gives the exit
// status.
int Terminar(const Orden& orden, std::string_view programa, const char* ayuda, const char* version);

}  // namespace Argumentos
