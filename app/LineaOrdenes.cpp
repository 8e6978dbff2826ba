/*
 * Turns the argument list into one Orden in a single pass from left to right. Each argument is
 * tried in a fixed sequence: the -- marker, --help and --version, Qt's options, and last the file
 * name. A request for help or an error returns at once, so whatever follows it is not looked at.
 * Qt's options are recognised only to be stepped over.
 */
#include "LineaOrdenes.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace LineaOrdenes {

const char* const kAyuda =
    "Uso: zorven [OPCIÓN]... [ARCHIVO]\n"
    "Editor de fuentes de ensamblador 68000 para la cadena de herramientas TM683.\n"
    "Con ARCHIVO, lo abre al aparecer la ventana del editor, como si se hubiera\n"
    "escrito su nombre en la barra de dirección.\n"
    "\n"
    "  --help       muestra esta ayuda y sale\n"
    "  --version    muestra la versión y sale\n"
    "\n"
    "También admite las opciones de Qt, como -platform o -display.\n"
    "Estado de salida: 0, o 2 si la línea de órdenes no es válida.\n";

namespace {

// Qt's options that the application object takes out of the command line
// itself; the first group is followed by a value.
constexpr std::array<std::string_view, 18> kQtConValor = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
    "qwindowtitle", "title", "qwindowicon", "icon", "display", "name", "style", "stylesheet",
    "session", "qmljsdebugger", "visual", "ncols"};
// Only the option itself is skipped for these names, so a word after one of them is read as the
// file name.
constexpr std::array<std::string_view, 8> kQtSinValor = {"reverse", "widgetcount", "nograb", "dograb",
                                                         "sync", "cmap", "testability", "qdevicepixelratio"};

template <std::size_t N>
bool Contiene(const std::array<std::string_view, N>& lista, std::string_view nombre) {
  return std::find(lista.begin(), lista.end(), nombre) != lista.end();
}

// Starts from a fresh Orden, so a file name already read is dropped and archivo is empty in every
// error.
Orden Fallo(std::string mensaje) {
  Orden o;
  o.accion = Accion::Error;
  o.mensaje = "zorven: " + mensaje + "\nPruebe «zorven --help».\n";
  return o;
}

}  // namespace

Orden Leer(const std::vector<std::string>& argumentos) {
  Orden orden;
  bool soloArchivos = false;
  bool hayArchivo = false;
  for (std::size_t i = 0; i < argumentos.size(); ++i) {
    const std::string& a = argumentos[i];
    // Only the first -- is a marker. A second one is taken as a name, so "-- --" opens a file
    // called "--".
    if (!soloArchivos && a == "--") {
      soloArchivos = true;
      continue;
    }
    if (!soloArchivos && a == "--help") return {Accion::Ayuda, {}, {}};
    if (!soloArchivos && a == "--version") return {Accion::Version, {}, {}};
    // The length test lets a lone "-" through as a file name, and keeps a[0] from being read when
    // the argument is empty.
    if (!soloArchivos && a.size() > 1 && a[0] == '-') {
      // Qt accepts each of its options with one dash or two.
      std::string_view nombre(a);
      nombre.remove_prefix(nombre.substr(0, 2) == "--" ? 2 : 1);
      if (Contiene(kQtSinValor, nombre)) continue;
      if (Contiene(kQtConValor, nombre)) {
        if (i + 1 == argumentos.size()) return Fallo("falta el valor de la opción " + a);
        // The value is skipped unread, whatever it looks like: in "-title --help" the second word
        // is a title, not a request for help.
        ++i;
        continue;
      }
      return Fallo("opción desconocida: " + a);
    }
    if (hayArchivo) return Fallo("se espera un solo archivo.");
    if (a.empty()) return Fallo("el nombre del archivo está vacío.");
    orden.archivo = a;
    hayArchivo = true;
  }
  return orden;
}

}  // namespace LineaOrdenes
