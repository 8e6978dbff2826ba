// zorven-tab: lays out 68000 source files in listing columns, exactly as the
// editor's tabulate-all followed by Save would write them.

#include "ProcesoArchivo.h"

#include <Archivos.h>
#include <VersionZORVEN.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kAyuda =
    "Uso: zorven-tab [OPCIÓN]... [ARCHIVO]...\n"
    "Tabula archivos de ensamblador 68000 en las columnas de un listado\n"
    "(etiqueta, operación, operandos, comentario) con tabuladores.\n"
    "\n"
    "Sin ARCHIVO, o con ARCHIVO \"-\", lee la entrada estándar.\n"
    "El texto se lee y se escribe en Windows-1252 con CR LF entre líneas,\n"
    "como lo guarda el editor ZORVEN.\n"
    "\n"
    "  -i           reescribe cada archivo en su sitio (de forma atómica)\n"
    "  --check      muestra los archivos que cambiarían; sale con 1 si hay alguno\n"
    "  --help       muestra esta ayuda y sale\n"
    "  --version    muestra la versión y sale\n"
    "\n"
    "Estado de salida: 0 si todo fue bien, 1 si --check encontró archivos\n"
    "por tabular, 2 si algún archivo no se pudo leer o escribir.\n";

bool EscribirTodo(int fd, std::string_view s) {
  while (!s.empty()) {
    const ssize_t n = ::write(fd, s.data(), s.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    s.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void Error(const std::string& archivo, const char* que, const Archivos::Resultado& r) {
  std::fprintf(stderr, "zorven-tab: %s: %s: %s\n", archivo.c_str(), que, r.Motivo().c_str());
}

const char* QueFallo(Archivos::Paso paso) {
  switch (paso) {
    case Archivos::Paso::Abrir: return "no se puede abrir";
    case Archivos::Paso::Leer: return "error al leer";
    case Archivos::Paso::Crear: return "no se puede crear el archivo nuevo";
    case Archivos::Paso::Escribir: return "error al escribir";
    case Archivos::Paso::Reemplazar: return "no se puede reemplazar";
    case Archivos::Paso::Ninguno: break;
  }
  return "error";
}

enum class Modo { Salida, EnSitio, Comprobar };

}  // namespace

int main(int argc, char** argv) {
  Modo modo = Modo::Salida;
  std::vector<std::string> archivos;
  bool soloArchivos = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (!soloArchivos && a == "--") {
      soloArchivos = true;
    } else if (!soloArchivos && a == "--help") {
      std::fputs(kAyuda, stdout);
      return 0;
    } else if (!soloArchivos && a == "--version") {
      std::printf("zorven-tab (ZORVEN) %s\n", ZORVEN_VERSION);
      return 0;
    } else if (!soloArchivos && (a == "-i" || a == "--check")) {
      const Modo nuevo = a == "-i" ? Modo::EnSitio : Modo::Comprobar;
      if (modo != Modo::Salida && modo != nuevo) {
        std::fputs("zorven-tab: -i y --check no se pueden usar juntos\n", stderr);
        return 2;
      }
      modo = nuevo;
    } else if (!soloArchivos && a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "zorven-tab: opción desconocida: %s\nPruebe «zorven-tab --help».\n", a.c_str());
      return 2;
    } else {
      archivos.push_back(a);
    }
  }
  if (archivos.empty()) archivos.push_back("-");

  int estado = 0;
  auto fallo = [&] { estado = 2; };
  for (const std::string& archivo : archivos) {
    const bool entrada = archivo == "-";
    if (entrada && modo == Modo::EnSitio) {
      std::fputs("zorven-tab: -i necesita nombres de archivo, no la entrada estándar\n", stderr);
      fallo();
      continue;
    }
    Archivos::ArchivoLeido archivoLeido;
    const Archivos::Resultado leido =
        entrada ? archivoLeido.AbrirDescriptor(STDIN_FILENO) : archivoLeido.Abrir(archivo);
    if (!leido.ok()) {
      Error(entrada ? "(entrada estándar)" : archivo, QueFallo(leido.paso), leido);
      fallo();
      continue;
    }
    const std::string_view bytes = archivoLeido.Bytes();
    switch (modo) {
      case Modo::Salida: {
        bool escrito = true;
        ProcesoArchivo::TabularPorBloques(bytes, [&](std::string_view bloque) {
          return escrito = EscribirTodo(STDOUT_FILENO, bloque);
        });
        if (!escrito) {
          std::fprintf(stderr, "zorven-tab: salida estándar: %s\n", std::strerror(errno));
          return 2;
        }
        break;
      }
      case Modo::Comprobar:
        if (ProcesoArchivo::CambiariaAlTabular(bytes)) {
          std::printf("%s\n", archivo.c_str());
          if (estado == 0) estado = 1;
        }
        break;
      case Modo::EnSitio:
        if (ProcesoArchivo::CambiariaAlTabular(bytes)) {
          const Archivos::Resultado escrito =
              Archivos::ReemplazarArchivo(archivo, ProcesoArchivo::TabularTexto(bytes));
          if (!escrito.ok()) {
            Error(archivo, QueFallo(escrito.paso), escrito);
            fallo();
          }
        }
        break;
    }
  }
  std::fflush(stdout);
  return estado;
}
