#pragma once
// What the program's command line asks for: `zorven [ARCHIVO]`, --help or
// --version. Read before the application object exists, so that --help needs
// no display; Qt's own options (-platform, -display, ...) are left for Qt.

#include <string>
#include <vector>

namespace LineaOrdenes {

enum class Accion {
  Editar,   // the window, with `archivo` opened after the splash when not empty
  Ayuda,    // print kAyuda, exit 0
  Version,  // print the version line, exit 0
  Error,    // print `mensaje` on the error output, exit 2
};

struct Orden {
  Accion accion = Accion::Editar;
  std::string archivo;
  std::string mensaje;
};

// argv[1..] as given.
Orden Leer(const std::vector<std::string>& argumentos);

extern const char* const kAyuda;

}  // namespace LineaOrdenes
