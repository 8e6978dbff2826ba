#include "Busqueda.h"

#include <Texto.h>

#include <array>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Busqueda {

namespace {

// The pairs of the code page's letters that differ only in case, as wide
// images (upper, lower) beyond the plain rule of ASCII and Latin-1.
constexpr std::pair<char16_t, char16_t> kParesExtra[] = {
    {u'\u0160', u'\u0161'},  // Š š
    {u'\u0152', u'\u0153'},  // Œ œ
    {u'\u017D', u'\u017E'},  // Ž ž
    {u'\u0178', u'\u00FF'},  // Ÿ ÿ
};

struct Tablas {
  std::unique_ptr<char16_t[]> plegado{new char16_t[0x10000]};
  // The other case of a lower-case letter (0 when it has none).
  std::unique_ptr<char16_t[]> mayuscula{new char16_t[0x10000]};
  std::unique_ptr<std::array<bool, 0x10000>> palabra = std::make_unique<std::array<bool, 0x10000>>();

  Tablas() {
    for (int c = 0; c < 0x10000; ++c) {
      plegado[c] = static_cast<char16_t>(c);
      mayuscula[c] = 0;
    }
    const auto par = [this](char16_t mayus, char16_t minus) {
      plegado[mayus] = minus;
      mayuscula[minus] = mayus;
      (*palabra)[mayus] = (*palabra)[minus] = true;
    };
    for (char16_t c = u'A'; c <= u'Z'; ++c) par(c, static_cast<char16_t>(c + 0x20));
    for (char16_t c = 0xC0; c <= 0xDE; ++c)
      if (c != 0xD7) par(c, static_cast<char16_t>(c + 0x20));  // × and ÷ are no letters
    for (const auto& [mayus, minus] : kParesExtra) par(mayus, minus);
    for (char16_t c = u'0'; c <= u'9'; ++c) (*palabra)[c] = true;
    (*palabra)[u'_'] = true;
    // Letters without another case in the code page: ƒ ª µ º ß.
    for (char16_t c : {u'\u0192', u'\u00AA', u'\u00B5', u'\u00BA', u'\u00DF'}) (*palabra)[c] = true;
  }
};

const Tablas& T() {
  static const Tablas tablas;
  return tablas;
}

bool Iguales(char16_t a, char16_t b, bool distinguir) {
  return a == b || (!distinguir && T().plegado[a] == T().plegado[b]);
}

bool BordesDePalabra(std::u16string_view texto, std::size_t pos, std::size_t largo) {
  if (pos > 0 && EsCaracterPalabra(texto[pos - 1])) return false;
  if (pos + largo < texto.size() && EsCaracterPalabra(texto[pos + largo])) return false;
  return true;
}

// The next position at or after `i` (and before `fin`) holding `a` or `b`;
// `fin` if none. The whole document is scanned for the first character of
// the pattern, so this loop is the cost of a search.
std::size_t SiguienteCandidato(const char16_t* t, std::size_t i, std::size_t fin, char16_t a, char16_t b) {
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi16(static_cast<short>(a));
  const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
  while (i + 8 <= fin) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
    const int mascara = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)));
    if (mascara != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mascara))) / 2;
    i += 8;
  }
#endif
  for (; i < fin; ++i)
    if (t[i] == a || t[i] == b) return i;
  return fin;
}

// The last position before `fin` (and at or after `inicio`) holding `a` or
// `b`; kNinguna if none.
std::ptrdiff_t AnteriorCandidato(const char16_t* t, std::size_t inicio, std::size_t fin, char16_t a,
                                 char16_t b) {
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi16(static_cast<short>(a));
  const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
  while (fin >= inicio + 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + fin - 8));
    const int mascara = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)));
    if (mascara != 0)
      return static_cast<std::ptrdiff_t>(fin - 8) + (31 - __builtin_clz(static_cast<unsigned>(mascara))) / 2;
    fin -= 8;
  }
#endif
  while (fin > inicio) {
    --fin;
    if (t[fin] == a || t[fin] == b) return static_cast<std::ptrdiff_t>(fin);
  }
  return kNinguna;
}

// The two forms the pattern's first character may take in the text.
std::pair<char16_t, char16_t> FormasDe(char16_t c, bool distinguir) {
  if (distinguir) return {c, c};
  const char16_t minus = T().plegado[c];
  const char16_t mayus = T().mayuscula[minus];
  return {minus, mayus != 0 ? mayus : minus};
}

}  // namespace

bool EsCaracterPalabra(char16_t c) { return (*T().palabra)[c]; }

char16_t Plegar(char16_t c) { return T().plegado[c]; }

bool PatronValido(std::u16string_view patron) {
  if (patron.empty()) return false;
  for (char16_t c : patron) {
    if (c == u'\n' || c == u'\r') return false;
    if (Texto::AnsiAWide(static_cast<unsigned char>(Texto::WideAAnsi(c))) != c) return false;
  }
  return true;
}

bool EsCoincidencia(std::u16string_view texto, std::size_t pos, std::u16string_view patron, Opciones opciones) {
  if (patron.empty() || pos > texto.size() || texto.size() - pos < patron.size()) return false;
  for (std::size_t k = 0; k < patron.size(); ++k)
    if (!Iguales(texto[pos + k], patron[k], opciones.distinguirMayusculas)) return false;
  return !opciones.palabrasCompletas || BordesDePalabra(texto, pos, patron.size());
}

std::ptrdiff_t BuscarAdelante(std::u16string_view texto, std::u16string_view patron, std::size_t desde,
                              Opciones opciones) {
  if (!PatronValido(patron) || texto.size() < patron.size()) return kNinguna;
  const std::size_t ultimo = texto.size() - patron.size();  // the last start a match can have
  const auto [a, b] = FormasDe(patron[0], opciones.distinguirMayusculas);
  for (std::size_t i = desde; i <= ultimo; ++i) {
    i = SiguienteCandidato(texto.data(), i, ultimo + 1, a, b);
    if (i > ultimo) break;
    if (EsCoincidencia(texto, i, patron, opciones)) return static_cast<std::ptrdiff_t>(i);
  }
  return kNinguna;
}

std::ptrdiff_t BuscarAtras(std::u16string_view texto, std::u16string_view patron, std::size_t hasta,
                           Opciones opciones) {
  if (!PatronValido(patron) || hasta > texto.size() || hasta < patron.size()) return kNinguna;
  const auto [a, b] = FormasDe(patron[0], opciones.distinguirMayusculas);
  // Candidates are starts in [0, hasta - size].
  std::size_t fin = hasta - patron.size() + 1;
  while (fin > 0) {
    const std::ptrdiff_t i = AnteriorCandidato(texto.data(), 0, fin, a, b);
    if (i == kNinguna) break;
    if (EsCoincidencia(texto, static_cast<std::size_t>(i), patron, opciones)) return i;
    fin = static_cast<std::size_t>(i);
  }
  return kNinguna;
}

Tramo PalabraEn(std::u16string_view linea, std::size_t columna) {
  if (columna > linea.size()) return {};
  std::size_t inicio = columna;
  while (inicio > 0 && EsCaracterPalabra(linea[inicio - 1])) --inicio;
  std::size_t fin = columna;
  while (fin < linea.size() && EsCaracterPalabra(linea[fin])) ++fin;
  return {inicio, fin};
}

}  // namespace Busqueda
