#pragma once
// The template of Simbolos68k.h.

namespace Lector68k {

template <typename F>
void NombresDe(std::string_view s, F&& uso) {
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\'' || c == '"') {
      size_t j = i + 1;
      while (j < s.size() && s[j] != c) ++j;
      i = j + 1;
      continue;
    }
    // Numbers, with whatever letters a dialect lets them run on with.
    if ((c >= '0' && c <= '9') || c == '$' || c == '%' ||
        (c == '@' && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7')) {
      ++i;
      while (i < s.size() && SigueNombre(s[i])) ++i;
      continue;
    }
    if (EmpiezaNombre(c) || c == '\\') {
      const size_t inicio = i;
      bool argumento = false;
      while (i < s.size() && (SigueNombre(s[i]) || s[i] == '\\')) argumento |= s[i++] == '\\';
      if (!argumento) uso(s.substr(inicio, i - inicio));
      continue;
    }
    ++i;
  }
}

}  // namespace Lector68k
