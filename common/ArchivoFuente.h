#pragma once
// The source file format: the document's 8-bit lines with CR LF between them
// and none after the last. On reading, CR LF, a lone CR and a lone LF each end
// one line (so LF followed by CR is two line breaks); no other byte changes.

#include <cstring>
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
  // memchr finds the next LF quickly; a CR before it ends the line early
  // (CR LF, or a lone CR whose rest is looked at again). The LF found is
  // kept until the lines reach it, so a file of lone CRs is looked through
  // once, not once per line.
  const char* p = bytes.data();
  const char* const fin = p + bytes.size();
  const char* lf = nullptr;  // the next LF at or after p; fin when there is none
  while (p != nullptr) {
    if (lf == nullptr || lf < p) {
      const void* hallado = std::memchr(p, '\n', static_cast<size_t>(fin - p));
      lf = hallado ? static_cast<const char*>(hallado) : fin;
    }
    const void* cr = std::memchr(p, '\r', static_cast<size_t>(lf - p));
    if (cr) {
      const char* c = static_cast<const char*>(cr);
      f(std::string_view(p, static_cast<size_t>(c - p)));
      p = (c + 1 == lf && lf != fin) ? lf + 1 : c + 1;
    } else if (lf != fin) {
      f(std::string_view(p, static_cast<size_t>(lf - p)));
      p = lf + 1;
    } else {
      f(std::string_view(p, static_cast<size_t>(fin - p)));
      p = nullptr;
    }
  }
}

}  // namespace ArchivoFuente
