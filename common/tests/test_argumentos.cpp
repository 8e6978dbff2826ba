// The command line the command-line tools share: files, "-", "--", --help,
// --version, options refused, and a tool's own options.

#include <Argumentos.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Argumentos::Accion;

// One command line and the whole order expected from it. The file list is empty unless the action
// is Trabajar, and the message is empty unless it is Error.
struct Caso {
  const char* nombre;
  std::vector<std::string> argumentos;  // argv[1..]
  Accion accion;
  std::vector<std::string> archivos;  // Trabajar
  std::string mensaje;                // Error
};

Argumentos::Orden Leer(const std::vector<std::string>& argumentos, const Argumentos::Propia& propia = {}) {
  // The program's own name in argv[0] differs from the one passed to Argumentos::Leer, so the
  // messages must use the latter.
  std::vector<const char*> argv{"herramienta"};
  // Taken by reference: the pointers go on pointing into the caller's strings, while those of a
  // copy would be left dangling.
  for (const std::string& a : argumentos) argv.push_back(a.c_str());
  return Argumentos::Leer("zorven-prueba", static_cast<int>(argv.size()), argv.data(), propia);
}

void Comprobar(const Caso& c, const Argumentos::Orden& o) {
  // Adds the case's name to any failure below.
  SCOPED_TRACE(c.nombre);
  EXPECT_EQ(o.accion, c.accion);
  EXPECT_EQ(o.archivos, c.archivos);
  EXPECT_EQ(o.mensaje, c.mensaje);
}

TEST(Argumentos, LasOpcionesDeTodas) {
  const std::string prueba = "Pruebe «zorven-prueba --help».\n";
  // Arguments are taken in order and the first that decides wins: "--version --help" is the
  // version, and an unknown option before "--help" is an error. Files already gathered are then
  // dropped.
  const Caso casos[] = {
      {"nada: la entrada estándar", {}, Accion::Trabajar, {"-"}, ""},
      {"archivos en su orden", {"b.asm", "a.asm", "b.asm"}, Accion::Trabajar, {"b.asm", "a.asm", "b.asm"}, ""},
      {"un guion solo es la entrada estándar", {"a.asm", "-"}, Accion::Trabajar, {"a.asm", "-"}, ""},
      {"tras --, nombres que empiezan por guion", {"--", "-x.asm", "--help", "--"}, Accion::Trabajar,
       {"-x.asm", "--help", "--"}, ""},
      {"-- sin nada detrás", {"--"}, Accion::Trabajar, {"-"}, ""},
      {"ayuda", {"--help"}, Accion::Ayuda, {}, ""},
      {"ayuda tras un archivo", {"a.asm", "--help"}, Accion::Ayuda, {}, ""},
      {"version", {"--version", "--help"}, Accion::Version, {}, ""},
      {"opcion desconocida", {"a.asm", "--nada", "--help"}, Accion::Error, {},
       "zorven-prueba: opción desconocida: --nada\n" + prueba},
      {"-h no es la ayuda", {"-h"}, Accion::Error, {}, "zorven-prueba: opción desconocida: -h\n" + prueba},
      {"las de otra herramienta tampoco", {"-i"}, Accion::Error, {}, "zorven-prueba: opción desconocida: -i\n" + prueba},
      {"un nombre vacío es un nombre", {""}, Accion::Trabajar, {""}, ""},
  };
  for (const Caso& c : casos) Comprobar(c, Leer(c.argumentos));
}

TEST(Argumentos, LasPropiasDeUnaHerramienta) {
  // A tool that takes -v once: a second one is refused with its own text.
  const Caso casos[] = {
      {"tomada", {"-v", "a.asm"}, Accion::Trabajar, {"a.asm"}, ""},
      {"rechazada por la herramienta", {"-v", "a.asm", "-v", "--help"}, Accion::Error, {}, "dos veces -v\n"},
      {"tras -- es un nombre", {"--", "-v"}, Accion::Trabajar, {"-v"}, ""},
      {"la ayuda antes que ella", {"--help", "-v"}, Accion::Ayuda, {}, ""},
      {"las demás, desconocidas", {"-v", "-w"}, Accion::Error, {},
       "zorven-prueba: opción desconocida: -w\nPruebe «zorven-prueba --help».\n"},
  };
  for (const Caso& c : casos) {
    std::vector<std::string> vistas;
    int veces = 0;
    // Returning false means the option is not the tool's, so it is reported as unknown. Returning
    // true takes it, and a text left in `error` refuses it, shown as it stands with no program
    // name before it.
    const auto o = Leer(c.argumentos, [&](const std::string& a, std::string& error) {
      vistas.push_back(a);
      if (a != "-v") return false;
      // For "-v a.asm -v --help" the count reaches 2 at the second -v, and that error ends the
      // reading before --help.
      if (++veces > 1) error = "dos veces -v\n";
      return true;
    });
    Comprobar(c, o);
    for (const std::string& a : vistas) EXPECT_NE(a, "--help") << c.nombre << ": --help is never the tool's";
  }
}

}  // namespace
