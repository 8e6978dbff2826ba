/*
 * Scans a tool's arguments from left to right into an order, stopping at the first that asks for
 * help, the version or a refusal; Terminar then turns that order into output and an exit status.
 */
#include "Argumentos.h"

#include <cstdio>

namespace Argumentos {

Orden Leer(std::string_view programa, int argc, const char* const* argv, const Propia& propia) {
  Orden orden;
  bool soloArchivos = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (soloArchivos) {
      // After "--", even "--help" or a second "--" is a file name.
      orden.archivos.push_back(a);
    } else if (a == "--") {
      soloArchivos = true;
    } else if (a == "--help") {
      return {Accion::Ayuda, {}, {}};
    } else if (a == "--version") {
      return {Accion::Version, {}, {}};
    } else if (std::string error; propia && propia(a, error)) {
      // Claimed by the tool: without an error text the scan goes on.
      if (!error.empty()) return {Accion::Error, {}, std::move(error)};
    } else if (a.size() > 1 && a[0] == '-') {
      const std::string p(programa);
      return {Accion::Error, {}, p + ": opción desconocida: " + a + "\nPruebe «" + p + " --help».\n"};
    } else {
      // A lone "-" lands here too, as the option test needs a second character.
      orden.archivos.push_back(a);
    }
  }
  if (orden.archivos.empty()) orden.archivos.push_back("-");
  return orden;
}

int Terminar(const Orden& orden, std::string_view programa, const char* ayuda, const char* version) {
  switch (orden.accion) {
    case Accion::Ayuda: std::fputs(ayuda, stdout); return 0;
    case Accion::Version:
      std::printf("%.*s (ZORVEN) %s\n", static_cast<int>(programa.size()), programa.data(), version);
      return 0;
    case Accion::Error: std::fputs(orden.mensaje.c_str(), stderr); return 2;
    case Accion::Trabajar: break;
  }
  return 0;
}

}  // namespace Argumentos
