#pragma once
// Debian's GNU assembler for the 68000 as an independent judge of 68000
// lines: which ones it refuses, and with what message.

#include <EntornoPruebas.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace juez68k {

// The assembler: ZORVEN_AS_68K when it names one, else Debian's.
inline std::string Ensamblador() {
  const char* ruta = std::getenv("ZORVEN_AS_68K");
  return ruta != nullptr ? ruta : "m68k-linux-gnu-as";
}

inline bool Instalado() { return std::system((Ensamblador() + " --version > /dev/null 2>&1").c_str()) == 0; }

// Assembles `texto` (one case a line, `lineas` of them) in `carpeta`; for
// each line, the assembler's first error message, "" for a line it takes
// (a warning is no refusal: the line is assembled).
inline std::vector<std::string> Errores(const std::string& texto, size_t lineas, const std::string& carpeta) {
  const std::string fuente = carpeta + "/todo.s";
  pruebas::EscribirArchivo(fuente, texto);
  const std::string orden = Ensamblador() + " -m68000 --register-prefix-optional -o '" + carpeta + "/todo.o' '" +
                            fuente + "' 2> '" + carpeta + "/errores.txt'";
  std::system(orden.c_str());
  std::vector<std::string> refusa(lineas);
  std::istringstream errores(pruebas::LeerArchivo(carpeta + "/errores.txt"));
  std::string linea;
  const std::string prefijo = fuente + ":";
  while (std::getline(errores, linea)) {
    if (linea.rfind(prefijo, 0) != 0) continue;
    const size_t dos = linea.find(':', prefijo.size());
    if (dos == std::string::npos || linea.compare(dos, 9, ": Error: ") != 0) continue;
    const size_t n = std::stoul(linea.substr(prefijo.size(), dos - prefijo.size()));
    if (n >= 1 && n <= lineas && refusa[n - 1].empty()) refusa[n - 1] = linea.substr(dos + 9);
  }
  return refusa;
}

}  // namespace juez68k
