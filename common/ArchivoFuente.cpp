/*
 * Splits a text into lines that own their bytes, joins lines with CR LF, or rewrites every break
 * as CR LF in one pass.
 */
#include "ArchivoFuente.h"

namespace ArchivoFuente {

std::vector<std::string> SepararLineas(std::string_view bytes) {
  std::vector<std::string> lineas;
  ParaCadaLinea(bytes, [&](std::string_view l) { lineas.emplace_back(l); });
  return lineas;
}

std::string UnirLineas(const std::vector<std::string>& lineas) {
  size_t total = 0;
  for (const auto& l : lineas) total += l.size() + kSalto.size();
  std::string r;
  r.reserve(total);
  for (size_t i = 0; i < lineas.size(); ++i) {
    // Breaks go between lines only: "a" and "b" give 4 bytes, of the 6 reserved.
    if (i) r += kSalto;
    r += lineas[i];
  }
  return r;
}

std::string NormalizarSaltos(std::string_view bytes) {
  std::string r;
  // A lone CR or LF grows by one byte; beyond this spare sixteenth, the string just reallocates.
  r.reserve(bytes.size() + bytes.size() / 16);
  bool primera = true;
  ParaCadaLinea(bytes, [&](std::string_view l) {
    if (!primera) r += kSalto;
    primera = false;
    r += l;
  });
  return r;
}

}  // namespace ArchivoFuente
