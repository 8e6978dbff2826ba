#include "ProcesoArchivo.h"

#include "Tabulator.h"

#include <ArchivoFuente.h>

namespace ProcesoArchivo {

std::string TabularTexto(std::string_view bytes) {
  std::string salida;
  // Tabs replace runs of blanks, so the result is rarely much longer.
  salida.reserve(bytes.size() + bytes.size() / 4 + 16);
  bool primera = true;
  ArchivoFuente::ParaCadaLinea(bytes, [&](std::string_view linea) {
    if (!primera) salida += ArchivoFuente::kSalto;
    primera = false;
    Tabulator::TabularLineaAnsi(linea, salida);
  });
  return salida;
}

}  // namespace ProcesoArchivo
