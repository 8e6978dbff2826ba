// zorven-tab: lays out 68000 source files in listing columns, as the
// editor's tabulate-all followed by Save would write them, except that a
// text it has laid out once stays as it is when laid out again (kForma).

#include "ProcesoArchivo.h"

#include <Archivos.h>
#include <Argumentos.h>
#include <Fallos.h>
#include <Motivos.h>
#include <VersionZORVEN.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <string>
#include <unistd.h>

namespace {

constexpr std::string_view kPrograma = "zorven-tab";

// The exit codes listed here are a promise that main keeps through estado, so a change to either
// has to reach the other. Misused options also end with 2.
constexpr const char* kAyuda =
    "Uso: zorven-tab [OPCIÓN]... [ARCHIVO]...\n"
    "Tabula archivos de ensamblador 68000 en las columnas de un listado\n"
    "(etiqueta, operación, operandos, comentario) con tabuladores.\n"
    "\n"
    "Sin ARCHIVO, o con ARCHIVO \"-\", lee la entrada estándar.\n"
    "El texto se lee y se escribe en Windows-1252 con CR LF entre líneas,\n"
    "como lo guarda el editor ZORVEN.\n"
    "\n"
    "  -i           reescribe cada archivo en su sitio (si falla, queda como estaba)\n"
    "  --check      muestra los archivos que cambiarían; sale con 1 si hay alguno\n"
    "  --help       muestra esta ayuda y sale\n"
    "  --version    muestra la versión y sale\n"
    "\n"
    "Estado de salida: 0 si todo fue bien, 1 si --check encontró archivos\n"
    "por tabular, 2 si algún archivo no se pudo leer o escribir.\n";

// One line on the error output about one file: "zorven-tab: a.asm: texto".
void Decir(const std::string& archivo, const std::string& texto) {
  std::fprintf(stderr, "zorven-tab: %s: %s\n", archivo.c_str(), texto.c_str());
}

// Every mode writes what -i writes, and what -i writes passes --check.
constexpr ProcesoArchivo::Forma kForma = ProcesoArchivo::Forma::PuntoFijo;

// Salida doubles as "no mode option seen yet", which the conflict test in main relies on.
enum class Modo { Salida, EnSitio, Comprobar };

}  // namespace

int main(int argc, char** argv) {
  Archivos::IgnorarLimiteDeTamanno();
  Modo modo = Modo::Salida;
  const Argumentos::Orden orden =
      Argumentos::Leer(kPrograma, argc, argv, [&](const std::string& a, std::string& error) {
        if (a != "-i" && a != "--check") return false;
        const Modo nuevo = a == "-i" ? Modo::EnSitio : Modo::Comprobar;
        if (modo != Modo::Salida && modo != nuevo) error = "zorven-tab: -i y --check no se pueden usar juntos\n";
        modo = nuevo;
        return true;
      });
  if (orden.accion != Argumentos::Accion::Trabajar)
    return Argumentos::Terminar(orden, kPrograma, kAyuda, ZORVEN_VERSION);

  int estado = 0;
  auto fallo = [&] { estado = 2; };
  for (const std::string& archivo : orden.archivos) {
    const bool entrada = archivo == "-";
    const std::string nombre = entrada ? "(entrada estándar)" : archivo;
    if (entrada && modo == Modo::EnSitio) {
      std::fputs("zorven-tab: -i necesita nombres de archivo, no la entrada estándar\n", stderr);
      fallo();
      continue;
    }
    try {
      int errorSalida = 0;
      if (modo == Modo::Salida) {
        // Laid out as it is read: the memory used does not grow with the file.
        const Archivos::Consumidor tabular = [&](std::string_view datos, bool alFinal) {
          return ProcesoArchivo::TabularLineasEnteras(
              datos, alFinal,
              [&](std::string_view bloque) {
                errorSalida = Archivos::EscribirTodo(STDOUT_FILENO, bloque);
                return errorSalida == 0;
              },
              kForma);
        };
        const Archivos::Resultado leido = entrada ? Archivos::LeerDescriptorPorPartes(STDIN_FILENO, tabular)
                                                  : Archivos::LeerFlujoPorPartes(archivo, tabular);
        if (errorSalida) {
          std::fprintf(stderr, "zorven-tab: salida estándar: %s\n", Motivos::DelSistema(errorSalida).c_str());
          return 2;
        }
        if (!leido.ok()) {
          Decir(nombre, Fallos::Linea(leido));
          fallo();
        }
        continue;
      }
      // -i writes back only into regular files: a pipe, a device or a link
      // to one would otherwise be replaced by a regular file.
      std::string bytes;
      const Archivos::Resultado leido = entrada ? Archivos::LeerDescriptor(STDIN_FILENO, bytes)
                                        : modo == Modo::EnSitio ? Archivos::LeerArchivo(archivo, bytes)
                                                                : Archivos::LeerFlujo(archivo, bytes);
      if (!leido.ok()) {
        Decir(nombre, Fallos::Linea(leido));
        fallo();
        continue;
      }
      if (!ProcesoArchivo::CambiariaAlTabular(bytes, kForma)) continue;
      if (modo == Modo::Comprobar) {
        std::printf("%s\n", archivo.c_str());
        if (estado == 0) estado = 1;
        continue;
      }
      const Archivos::Resultado escrito = Archivos::ReemplazarArchivo(archivo, ProcesoArchivo::TabularTexto(bytes, kForma));
      if (!escrito.ok()) {
        Decir(archivo, Fallos::Linea(escrito));
        fallo();
      } else if (escrito.aviso != 0) {
        Decir(archivo, Fallos::LineaAviso(escrito.aviso));
      }
    } catch (const std::bad_alloc&) {
      // An endless input (/dev/zero) or a file larger than the memory the
      // tool may use: that file is given up, the others are still laid out.
      Decir(nombre, "no se puede tabular: " + Motivos::DelSistema(ENOMEM));
      fallo();
    }
  }
  std::fflush(stdout);
  return estado;
}
