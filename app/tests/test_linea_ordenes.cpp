// The program's command line: one optional file, --help and --version, Qt's
// own options let through, anything else refused.

#include <LineaOrdenes.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using LineaOrdenes::Accion;

// One row: the arguments without the program's name, and the three fields of the Orden they must
// give. Texts that do not apply to the action are left empty and are checked to be so.
struct Caso {
  const char* nombre;
  std::vector<std::string> argumentos;
  Accion accion;
  std::string archivo;  // Editar: the file to open
  std::string mensaje;  // Error: what the error output reads
};

TEST(LineaOrdenes, Casos) {
  // The line Fallo adds after every message. Messages are compared whole, final newline included,
  // so a change of wording there has to be made here too.
  const std::string prueba = "Pruebe «zorven --help».\n";
  const Caso casos[] = {
      {"nada", {}, Accion::Editar, "", ""},
      {"un archivo", {"p1.asm"}, Accion::Editar, "p1.asm", ""},
      {"ruta con blancos", {"/home/alumno/Prácticas/Primera práctica.asm"}, Accion::Editar,
       "/home/alumno/Prácticas/Primera práctica.asm", ""},
      {"un archivo que empieza por guion, tras --", {"--", "-raro.asm"}, Accion::Editar, "-raro.asm", ""},
      {"un guion solo es un nombre", {"-"}, Accion::Editar, "-", ""},
      {"ayuda", {"--help"}, Accion::Ayuda, "", ""},
      {"ayuda tras un archivo", {"p1.asm", "--help"}, Accion::Ayuda, "", ""},
      {"version", {"--version"}, Accion::Version, "", ""},
      {"--help tras -- es un nombre", {"--", "--help"}, Accion::Editar, "--help", ""},
      {"opciones de Qt con valor", {"-platform", "offscreen", "p1.asm"}, Accion::Editar, "p1.asm", ""},
      {"opciones de Qt con dos guiones", {"--platform", "xcb", "-reverse", "p1.asm"}, Accion::Editar, "p1.asm", ""},
      {"el valor de -display no es el archivo", {"-display", ":1"}, Accion::Editar, "", ""},
      {"opcion desconocida", {"--rapido"}, Accion::Error, "", "zorven: opción desconocida: --rapido\n" + prueba},
      {"-h no es de este programa", {"-h"}, Accion::Error, "", "zorven: opción desconocida: -h\n" + prueba},
      {"dos archivos", {"a.asm", "b.asm"}, Accion::Error, "", "zorven: se espera un solo archivo.\n" + prueba},
      {"opcion de Qt sin su valor", {"p1.asm", "-platform"}, Accion::Error, "",
       "zorven: falta el valor de la opción -platform\n" + prueba},
      {"nombre vacio", {""}, Accion::Error, "", "zorven: el nombre del archivo está vacío.\n" + prueba},
  };
  for (const auto& c : casos) {
    // Puts the row's name in the failure report. The EXPECT checks do not stop the loop, so one
    // run shows every row that fails.
    SCOPED_TRACE(c.nombre);
    const auto o = LineaOrdenes::Leer(c.argumentos);
    EXPECT_EQ(o.accion, c.accion);
    // Checked for every action, not just Editar: after "p1.asm --help" the name has been read
    // already, yet archivo must come back empty. For "-display :1" it shows that the value was
    // skipped, not taken as the file.
    EXPECT_EQ(o.archivo, c.archivo);
    EXPECT_EQ(o.mensaje, c.mensaje);
  }
}

}  // namespace
