/*
 * Converts text between an 8-bit code page (Windows-1252), UTF-16 and UTF-8. AnsiAWide and
 * WideAAnsi fix the mapping of a single character, and the two lookup tables are filled from them
 * on first use, so the table-driven functions give the same characters. UTF-8 and 8-bit text are
 * converted by way of UTF-16. Functions that take a `destino` pointer rely on the caller for
 * enough room.
 */
#include "Texto.h"

#include <array>
#include <memory>

namespace Texto {
namespace {

// 0x80..0x9F; the rest of the code page coincides with Latin-1.
constexpr std::array<char16_t, 32> kAltos = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool EsAlto(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool EsBajo(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Reads one code point from UTF-8, replacing malformed input by U+FFFD.
char32_t LeerUtf8(std::string_view s, size_t& i) {
  // Needs `i` inside `s`; at least this byte is consumed, so a caller's loop always moves on.
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  int resto = 0;
  char32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) { resto = 1; cp = b0 & 0x1F; }
  else if ((b0 & 0xF0) == 0xE0) { resto = 2; cp = b0 & 0x0F; }
  else if ((b0 & 0xF8) == 0xF0) { resto = 3; cp = b0 & 0x07; }
  else return 0xFFFD;
  for (int k = 0; k < resto; ++k) {
    // The byte that breaks the sequence is not consumed and is read again as a start: E2 41 gives
    // U+FFFD, then 'A'.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    // Each continuation byte adds six bits: C3 B1 starts with 3, and (3 << 6) | 0x31 is 0xF1, 'ñ'.
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp > 0x10FFFF ? 0xFFFD : cp;
}

void EscribirUtf8(char32_t cp, std::string& d) {
  if (cp < 0x80) {
    d.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    d.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    d.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
    d.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    d.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    d.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    d.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    d.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    d.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    d.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

char16_t AnsiAWide(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kAltos[byte - 0x80];
  return byte;
}

char WideAAnsi(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  // The five codes that the table maps to themselves, such as 0x81, are found here too, so every
  // byte survives the trip to UTF-16 and back.
  for (size_t i = 0; i < kAltos.size(); ++i) {
    if (kAltos[i] == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

void AnnadirWide(std::string_view ansi, std::u16string& destino) {
  // Appends: what `destino` already holds stays in front.
  const size_t base = destino.size();
  destino.resize(base + ansi.size());
  for (size_t i = 0; i < ansi.size(); ++i) {
    destino[base + i] = AnsiAWide(static_cast<unsigned char>(ansi[i]));
  }
}

void AnnadirAnsi(std::u16string_view wide, std::string& destino) {
  destino.reserve(destino.size() + wide.size());
  for (size_t i = 0; i < wide.size(); ++i) {
    const char16_t c = wide[i];
    if (EsAlto(c) && i + 1 < wide.size() && EsBajo(wide[i + 1])) {
      ++i;  // the pair is one character with no 8-bit form
      destino.push_back('?');
    } else {
      // Half a pair on its own also ends as '?', through WideAAnsi.
      destino.push_back(WideAAnsi(c));
    }
  }
}

std::u16string AWide(std::string_view ansi) {
  std::u16string r;
  AnnadirWide(ansi, r);
  return r;
}

std::string AAnsi(std::u16string_view wide) {
  std::string r;
  AnnadirAnsi(wide, r);
  return r;
}

std::u16string Utf8AWide(std::string_view utf8) {
  std::u16string r;
  // Enough for any input: a character takes no more UTF-16 units than it took UTF-8 bytes.
  r.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = LeerUtf8(utf8, i);
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200, give
      // DE00.
      cp -= 0x10000;
      r.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      r.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      r.push_back(static_cast<char16_t>(cp));
    }
  }
  return r;
}

std::string WideAUtf8(std::u16string_view wide) {
  std::string r;
  r.reserve(wide.size());
  for (size_t i = 0; i < wide.size(); ++i) {
    char32_t cp = wide[i];
    if (EsAlto(wide[i]) && i + 1 < wide.size() && EsBajo(wide[i + 1])) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
      ++i;
    } else if (EsAlto(wide[i]) || EsBajo(wide[i])) {
      // UTF-8 has no form for half a pair.
      cp = 0xFFFD;
    }
    EscribirUtf8(cp, r);
  }
  return r;
}

namespace {

// Byte -> unit and unit -> byte, each computed once.
const std::array<char16_t, 256>& TablaWide() {
  static const std::array<char16_t, 256> tabla = [] {
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = AnsiAWide(static_cast<unsigned char>(b));
    return t;
  }();
  return tabla;
}

const char* TablaAnsi() {
  static const std::unique_ptr<char[]> tabla = [] {
    // One entry for each char16_t value, so any unit can be an index without a check.
    std::unique_ptr<char[]> t(new char[0x10000]);
    for (int c = 0; c < 0x10000; ++c) t[c] = WideAAnsi(static_cast<char16_t>(c));
    return t;
  }();
  return tabla.get();
}

}  // namespace

void AWideEn(std::string_view ansi, char16_t* destino) {
  const auto& tabla = TablaWide();
  for (size_t i = 0; i < ansi.size(); ++i) destino[i] = tabla[static_cast<unsigned char>(ansi[i])];
}

void AAnsiEn(std::u16string_view wide, char* destino) {
  const char* tabla = TablaAnsi();
  for (size_t i = 0; i < wide.size(); ++i) destino[i] = tabla[wide[i]];
}

size_t AWideConSaltos(std::string_view ansi, char16_t separador, char16_t* destino) {
  const auto& tabla = TablaWide();
  size_t n = 0;
  for (const char b : ansi) {
    // Dropping every CR makes CRLF and LF alike one `separador`: "a\r\nb" gives 3 units. `destino`
    // may need as many units as `ansi` has bytes; the return value tells how many were written.
    if (b == '\r') continue;
    destino[n++] = b == '\n' ? separador : tabla[static_cast<unsigned char>(b)];
  }
  return n;
}

std::string AAnsiConSaltos(std::u16string_view wide, char16_t separador, std::string_view salto) {
  const char* tabla = TablaAnsi();
  size_t saltos = 0;
  for (const char16_t c : wide) saltos += c == separador;
  std::string r;
  // The exact final size, which the raw pointer below relies on: each separator goes and a `salto`
  // comes. Five units with one separator and "\r\n" give 5 + 2 - 1 = 6 bytes.
  r.resize(wide.size() + saltos * salto.size() - saltos);
  char* d = r.data();
  for (const char16_t c : wide) {
    if (c == separador) {
      for (const char s : salto) *d++ = s;
    } else {
      *d++ = tabla[c];
    }
  }
  return r;
}

std::u16string FiltrarEntrada(std::u16string_view s) {
  const auto& wide = TablaWide();
  const char* ansi = TablaAnsi();
  std::u16string r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c == u'\r' || c == u'\n' || c == kSeparadorBloques || c == kSeparadorLineas) {
      // CR stays CR; the two Unicode separators become LF like a plain one.
      r += c == u'\r' ? u'\r' : u'\n';
    } else if (EsAlto(c) && i + 1 < s.size() && EsBajo(s[i + 1])) {
      r += u'?';
      ++i;
    } else {
      // Through the code page and back: '€' returns unchanged, while a character the code page
      // lacks becomes '?', just as it would when converted to 8 bits.
      r += wide[static_cast<unsigned char>(ansi[c])];
    }
  }
  return r;
}

// Malformed UTF-8 ends as '?', since U+FFFD has no 8-bit form.
std::string Utf8AAnsi(std::string_view utf8) { return AAnsi(Utf8AWide(utf8)); }

std::string AnsiAUtf8(std::string_view ansi) { return WideAUtf8(AWide(ansi)); }

}  // namespace Texto
