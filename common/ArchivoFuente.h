#pragma once
// The source file format: the document's 8-bit lines with CR LF between them
// and none after the last. On reading, CR LF, a lone CR and a lone LF each end
// one line (so LF followed by CR is two line breaks); no other byte changes.

#include <string>
#include <string_view>
#include <vector>

namespace ArchivoFuente {

inline constexpr std::string_view kSalto = "\r\n";

// Calls f(std::string_view line) for every line of `bytes`, in order. A text
// with k line breaks has k + 1 lines: an empty file is one empty line, and a
// file ending in a break has an empty last line, so joining the lines again
// gives back the bytes with every break written as CR LF.
template <class F>
void ParaCadaLinea(std::string_view bytes, F&& f) {
  size_t inicio = 0;
  const size_t n = bytes.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = bytes[i];
    if (c == '\n' || c == '\r') {
      f(bytes.substr(inicio, i - inicio));
      if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
      inicio = i + 1;
    }
  }
  f(bytes.substr(inicio));
}

std::vector<std::string> SepararLineas(std::string_view bytes);
std::string UnirLineas(const std::vector<std::string>& lineas);
// Every line break of `bytes` written as CR LF.
std::string NormalizarSaltos(std::string_view bytes);

}  // namespace ArchivoFuente
