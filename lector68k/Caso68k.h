#pragma once
// 68000 names (mnemonics, directives, registers, macros) compare without
// regard to case, and only the ASCII letters fold: a Windows-1252 accented
// letter never belongs to a mnemonic, so it must not match one.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Lector68k {

constexpr char Mayuscula(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline bool IgualSinCaso(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Mayuscula(a[i]) != Mayuscula(b[i])) return false;
  return true;
}

inline std::string EnMayusculas(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = Mayuscula(c);
  return r;
}

// A short name in upper case, in a buffer of the caller's, so that the tables
// are searched on every keystroke without allocating; nothing for an empty
// name or one longer than the buffer (no table holds such a name).
template <size_t N>
std::optional<std::string_view> MayusculasCortas(std::string_view nombre, std::array<char, N>& m) {
  if (nombre.empty() || nombre.size() > N) return std::nullopt;
  for (size_t i = 0; i < nombre.size(); ++i) m[i] = Mayuscula(nombre[i]);
  return std::string_view(m.data(), nombre.size());
}

// A name of any length in upper case, for a look-up that must not allocate
// for the names real files use (every operand of every line is looked up):
// in a buffer of its own up to 48 characters, on the heap past that. Holds
// the text it gives, so it is neither copied nor moved.
class ClaveEnMayusculas {
 public:
  explicit ClaveEnMayusculas(std::string_view nombre) {
    if (const auto corta = MayusculasCortas(nombre, corto_)) {
      vista_ = *corta;
    } else {
      largo_ = EnMayusculas(nombre);
      vista_ = largo_;
    }
  }
  ClaveEnMayusculas(const ClaveEnMayusculas&) = delete;
  ClaveEnMayusculas& operator=(const ClaveEnMayusculas&) = delete;
  operator std::string_view() const { return vista_; }

 private:
  std::array<char, 48> corto_;
  std::string largo_;
  std::string_view vista_;
};

}  // namespace Lector68k
