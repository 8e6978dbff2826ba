#pragma once
// A source text as a list of lines and back, for tests that build or compare
// documents line by line; the program itself walks the lines in place with
// ArchivoFuente::ParaCadaLinea.

#include <ArchivoFuente.h>

#include <string>
#include <string_view>
#include <vector>

namespace pruebas {

inline std::vector<std::string> SepararLineas(std::string_view bytes) {
  std::vector<std::string> lineas;
  ArchivoFuente::ParaCadaLinea(bytes, [&](std::string_view l) { lineas.emplace_back(l); });
  return lineas;
}

inline std::string UnirLineas(const std::vector<std::string>& lineas) {
  std::string r;
  for (size_t i = 0; i < lineas.size(); ++i) {
    if (i) r += ArchivoFuente::kSalto;
    r += lineas[i];
  }
  return r;
}

// Every line break of `bytes` written as CR LF.
inline std::string NormalizarSaltos(std::string_view bytes) {
  std::string r;
  bool primera = true;
  ArchivoFuente::ParaCadaLinea(bytes, [&](std::string_view l) {
    if (!primera) r += ArchivoFuente::kSalto;
    primera = false;
    r += l;
  });
  return r;
}

}  // namespace pruebas
