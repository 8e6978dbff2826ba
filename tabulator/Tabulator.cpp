#include "Tabulator.h"

#include <Texto.h>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tabulator {
namespace {

constexpr size_t kLargo = 8;  // an entry of 8 bytes or more is long
template <class E>
bool Largo(const E& e) { return e.size() >= kLargo; }

bool EsSeparador(char c) { return c == ' ' || c == '\t'; }

// Walks the fields of an 8-bit line, calling alCampo(field) for each, and
// returns the comment (from the first ';' to the end) or a null view when
// the line has none. Bytes up to `finLectura` (at or past the line's end)
// may be read, which lets the scan take 16 bytes at a time.
#if defined(__SSE2__)
struct Mascaras {
  unsigned separador;  // blank or tab
  unsigned puntoYComa;
};

Mascaras Clasificar(const char* p) {
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i sep = _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(b, _mm_set1_epi8('\t')));
  return {static_cast<unsigned>(_mm_movemask_epi8(sep)),
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_set1_epi8(';'))))};
}

template <class F>
std::string_view RecorrerCampos(std::string_view linea, const char* finLectura, F&& alCampo) {
  const char* const base = linea.data();
  const size_t n = linea.size();
  size_t inicio = 0;
  bool enCampo = false;
  for (size_t o = 0; o < n; o += 16) {
    const size_t resto = n - o;
    Mascaras m;
    if (finLectura - (base + o) >= 16) {
      m = Clasificar(base + o);
    } else {
      char copia[16] = {};
      std::memcpy(copia, base + o, resto < 16 ? resto : 16);
      m = Clasificar(copia);
    }
    const unsigned validos = resto >= 16 ? 0xFFFFu : (1u << resto) - 1;
    const unsigned puntoYComa = m.puntoYComa & validos;
    // Bytes of fields: neither separator nor past the line or its comment.
    unsigned campo = ~m.separador & validos;
    if (puntoYComa) campo &= (puntoYComa & (0u - puntoYComa)) - 1;
    const unsigned previo = (campo << 1) | (enCampo ? 1u : 0u);
    unsigned comienzos = campo & ~previo;
    unsigned finales = ~campo & previo & 0xFFFFu;
    for (;;) {
      if (enCampo) {
        if (!finales) break;
        const size_t fin = o + static_cast<size_t>(__builtin_ctz(finales));
        alCampo(std::string_view(base + inicio, fin - inicio));
        finales &= finales - 1;
        enCampo = false;
      } else {
        if (!comienzos) break;
        inicio = o + static_cast<size_t>(__builtin_ctz(comienzos));
        comienzos &= comienzos - 1;
        enCampo = true;
      }
    }
    if (puntoYComa) {
      const size_t c = o + static_cast<size_t>(__builtin_ctz(puntoYComa));
      return std::string_view(base + c, n - c);
    }
  }
  if (enCampo) alCampo(std::string_view(base + inicio, n - inicio));
  return {};
}
#else
template <class F>
std::string_view RecorrerCampos(std::string_view linea, const char*, F&& alCampo) {
  const char* p = linea.data();
  const char* const fin = p + linea.size();
  for (;;) {
    while (p != fin && EsSeparador(*p)) ++p;
    if (p == fin) return {};
    if (*p == ';') return std::string_view(p, static_cast<size_t>(fin - p));
    const char* campo = p;
    while (p != fin && !EsSeparador(*p) && *p != ';') ++p;
    alCampo(std::string_view(campo, static_cast<size_t>(p - campo)));
  }
}
#endif

// A field as a plain pair, so that an array of them costs nothing to set up
// (an array of string_view would be cleared on every line).
struct Trozo {
  const char* p;
  size_t n;
  Trozo() = default;
  Trozo(std::string_view v) : p(v.data()), n(v.size()) {}
  operator std::string_view() const { return {p, n}; }
  size_t size() const { return n; }
};

// Writes into a buffer that the caller has sized (see kHolguraLinea), so
// the per-line work is plain stores, with no capacity checks. When the
// caller also says how far it may read and write, short pieces are copied
// 16 bytes at a time and the excess is overwritten by what follows.
struct Escritor {
  char* p;
  const char* finLectura = nullptr;
  const char* finEscritura = nullptr;

  bool Holgado(const char* origen, size_t n) const {
    return finLectura != nullptr && n <= 16 && finLectura - origen >= 16 && finEscritura - p >= 16;
  }
  Escritor& operator<<(std::string_view e) {
#if defined(__SSE2__)
    if (Holgado(e.data(), e.size())) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(e.data())));
      p += e.size();
      return *this;
    }
#endif
    std::memcpy(p, e.data(), e.size());
    p += e.size();
    return *this;
  }
  Escritor& Tabs(int n) {
    if (finEscritura != nullptr && finEscritura - p >= 8) {
      std::memcpy(p, "\t\t\t\t\t\t\t\t", 8);
      p += n;
      return *this;
    }
    for (int i = 0; i < n; ++i) *p++ = '\t';
    return *this;
  }
};

constexpr size_t kMaxColumnas = 5;

// The rows of the layout table: which one a line takes decides both how it
// is written and which column each of its pieces belongs to.
enum class Fila {
  Vacia,
  PalabraSola,                     // one field
  SoloComentario,                  // the comment alone
  EtiquetaSinOperandos,            // label, no-operand mnemonic
  OperacionOperandos,              // operation, operands
  PalabraComentario,               // one field, comment
  EtiquetaOperacionOperandos,      // label, operation, operands
  EtiquetaSinOperandosComentario,  // label, no-operand mnemonic, comment
  OperacionOperandosComentario,    // operation, operands, comment
  Completa,                        // label, operation, operands, comment
  CamposSueltosSinComentario,      // four or five fields, no comment
  SinColumnas,                     // six entries or more
};

// `e` holds the first entries (for a line with a comment, e[n-2] is the
// comment and e[n-1] the marker); only e[1] is ever looked at.
Fila ElegirFila(const Trozo* e, size_t n, bool comentario) {
  switch (n) {
    case 0: return Fila::Vacia;
    case 1: return Fila::PalabraSola;
    case 2:
      if (comentario) return Fila::SoloComentario;
      return EsNemonicoSinOperandos(e[1]) ? Fila::EtiquetaSinOperandos : Fila::OperacionOperandos;
    case 3: return comentario ? Fila::PalabraComentario : Fila::EtiquetaOperacionOperandos;
    case 4:
      if (!comentario) return Fila::CamposSueltosSinComentario;
      return EsNemonicoSinOperandos(e[1]) ? Fila::EtiquetaSinOperandosComentario
                                          : Fila::OperacionOperandosComentario;
    case 5: return comentario ? Fila::Completa : Fila::CamposSueltosSinComentario;
    default: return Fila::SinColumnas;
  }
}

// The columns of a row's pieces, in order (the marker is no piece); a row of
// loose fields goes on with operands.
struct ColumnasFila {
  std::array<Columna, 4> columnas;
  size_t cuantas;
};
ColumnasFila ColumnasDe(Fila f) {
  using C = Columna;
  switch (f) {
    case Fila::Vacia: return {{}, 0};
    case Fila::PalabraSola: return {{C::Operacion}, 1};
    case Fila::SoloComentario: return {{C::Comentario}, 1};
    case Fila::EtiquetaSinOperandos: return {{C::Etiqueta, C::Operacion}, 2};
    case Fila::OperacionOperandos: return {{C::Operacion, C::Operandos}, 2};
    case Fila::PalabraComentario: return {{C::Operacion, C::Comentario}, 2};
    case Fila::EtiquetaOperacionOperandos: return {{C::Etiqueta, C::Operacion, C::Operandos}, 3};
    case Fila::EtiquetaSinOperandosComentario: return {{C::Etiqueta, C::Operacion, C::Comentario}, 3};
    case Fila::OperacionOperandosComentario: return {{C::Operacion, C::Operandos, C::Comentario}, 3};
    case Fila::Completa: return {{C::Etiqueta, C::Operacion, C::Operandos, C::Comentario}, 4};
    case Fila::CamposSueltosSinComentario: return {{C::Etiqueta, C::Operacion, C::Operandos}, 3};
    case Fila::SinColumnas: break;
  }
  return {{}, 0};
}

// The column layout of a list of n <= 5 entries; `e` holds them (for a line
// with a comment, e[n-2] is the comment and e[n-1] the marker).
void Disponer(const Trozo* e, size_t n, bool comentario, Escritor& s) {
  switch (ElegirFila(e, n, comentario)) {
    case Fila::Vacia:
    case Fila::SinColumnas:
      return;
    case Fila::PalabraSola:
      s.Tabs(2) << e[0];
      return;
    case Fila::SoloComentario:
      s.Tabs(6) << e[0];
      return;
    case Fila::EtiquetaSinOperandos:
      (s << e[0]).Tabs(2) << e[1];
      return;
    case Fila::OperacionOperandos:
      s.Tabs(2) << e[0];
      s.Tabs(1) << e[1];
      return;
    case Fila::PalabraComentario:
      s.Tabs(2) << e[0];
      s.Tabs(4) << e[1];
      return;
    case Fila::EtiquetaOperacionOperandos:
      (s << e[0]).Tabs(Largo(e[0]) ? 1 : 2) << e[1];
      s.Tabs(1) << e[2];
      return;
    case Fila::EtiquetaSinOperandosComentario:
      (s << e[0]).Tabs(2) << e[1];
      s.Tabs(4) << e[2];
      return;
    case Fila::OperacionOperandosComentario:
      s.Tabs(2) << e[0];
      s.Tabs(1) << e[1];
      s.Tabs(Largo(e[1]) ? 2 : 3) << e[2];
      return;
    case Fila::Completa:
      (s << e[0]).Tabs(Largo(e[0]) ? 1 : 2) << e[1];
      s.Tabs(1) << e[2];
      s.Tabs(Largo(e[2]) ? 2 : 3) << e[3];
      return;
    case Fila::CamposSueltosSinComentario:
      // Label, operation and operands as a labelled instruction, then every
      // further field after one tab, so that no field of the line is lost
      // ("LOOP MOVE D0, D1" -> LOOP, MOVE, D0, D1).
      (s << e[0]).Tabs(Largo(e[0]) ? 1 : 2) << e[1];
      for (size_t i = 2; i < n; ++i) s.Tabs(1) << e[i];
      return;
  }
}


}  // namespace

bool EsEncabezado(std::string_view linea) {
  for (const char c : linea) {
    if (!EsSeparador(c)) return c == '*';
  }
  return false;
}

bool EsNemonicoSinOperandos(std::string_view entrada) {
  return std::find(NemonicosSinOperandos.begin(), NemonicosSinOperandos.end(), entrada) !=
         NemonicosSinOperandos.end();
}

bool TieneComentario(const ListaCampos& lista) {
  return lista.conComentario && lista.entradas.size() >= 2 &&
         lista.entradas.back() == MarcaComentario;
}

ListaCampos SepararCampos(std::u16string_view linea) {
  // Blank, tab and ';' are ASCII and every other character converts on its
  // own, so splitting the 8-bit form gives the entries that splitting the
  // wide line and converting each entry would.
  const std::string ansi = Texto::AAnsi(linea);
  ListaCampos lista;
  const std::string_view comentario =
      RecorrerCampos(ansi, ansi.data() + ansi.size(), [&](std::string_view campo) { lista.entradas.emplace_back(campo); });
  if (comentario.data() != nullptr) {
    lista.entradas.emplace_back(comentario);
    lista.entradas.emplace_back(MarcaComentario);
    lista.conComentario = true;
  }
  return lista;
}

std::u16string TabularCampos(const ListaCampos& lista) {
  const bool comentario = TieneComentario(lista);
  const size_t n = lista.entradas.size();
  size_t total = kHolguraLinea;
  for (const auto& e : lista.entradas) total += e.size() + 1;
  std::string s(total, '\0');
  Escritor w{s.data()};
  if (n > kMaxColumnas) {
    // Six entries or more: no columns, every entry followed by one tab (the
    // comment too; the marker is not written).
    for (size_t i = 0; i < (comentario ? n - 1 : n); ++i) (w << lista.entradas[i]).Tabs(1);
  } else {
    Trozo e[kMaxColumnas];
    for (size_t i = 0; i < n; ++i) e[i] = std::string_view(lista.entradas[i]);
    Disponer(e, n, comentario, w);
  }
  s.resize(static_cast<size_t>(w.p - s.data()));
  return Texto::AWide(s);
}

char* TabularLineaEn(std::string_view linea, char* destino, const char* finLectura,
                     const char* finEscritura, bool puntoFijo) {
  Escritor w{destino, finLectura, finEscritura};
  // Keep the first fields; a line with more than the layout table covers is
  // walked a second time and written out field by field. The first field
  // also answers EsEncabezado: it starts at the first byte that is not a
  // blank or a tab, unless a ';' comes first.
  Trozo e[kMaxColumnas + 2];
  size_t campos = 0;
  const std::string_view comentario = RecorrerCampos(linea, finLectura, [&](std::string_view campo) {
    if (campos < kMaxColumnas) e[campos] = campo;
    ++campos;
  });
  if (campos > 0 && *e[0].p == '*') {
    w << linea;
    return w.p;
  }
  const bool conComentario = comentario.data() != nullptr;
  const size_t n = campos + (conComentario ? 2 : 0);
  if (n <= kMaxColumnas) {
    if (conComentario) {
      e[campos] = comentario;
      e[campos + 1] = MarcaComentario;
    }
    Disponer(e, n, conComentario, w);
    return w.p;
  }
  RecorrerCampos(linea, finLectura, [&](std::string_view campo) { (w << campo).Tabs(1); });
  if (conComentario) {
    w << comentario;
    if (!(puntoFijo && comentario.ends_with('\t'))) w.Tabs(1);
  }
  return w.p;
}

void DividirLinea(std::string_view linea, Division& division) {
  division.tramos.clear();
  division.encabezado = EsEncabezado(linea);
  if (division.encabezado) return;
  const char* const base = linea.data();
  const auto tramo = [base](std::string_view v) { return Tramo{static_cast<size_t>(v.data() - base), v.size()}; };
  Trozo e[kMaxColumnas];
  size_t campos = 0;
  const std::string_view comentario = RecorrerCampos(linea, base + linea.size(), [&](std::string_view campo) {
    if (campos < kMaxColumnas) e[campos] = campo;
    ++campos;
    division.tramos.push_back(tramo(campo));
  });
  const bool conComentario = comentario.data() != nullptr;
  if (conComentario) division.tramos.push_back(tramo(comentario));
  const size_t n = campos + (conComentario ? 2 : 0);
  const ColumnasFila c = ColumnasDe(ElegirFila(e, n, conComentario));
  // A layout without columns leaves every piece as it was made: loose.
  if (c.cuantas != 0)
    for (size_t i = 0; i < division.tramos.size(); ++i)
      division.tramos[i].columna = i < c.cuantas ? c.columnas[i] : Columna::Operandos;
  if (conComentario) division.tramos.back().columna = Columna::Comentario;
}

char* TabularLineaEn(std::string_view linea, char* destino, const char* finLectura) {
  return TabularLineaEn(linea, destino, finLectura, nullptr);
}

void TabularLineaAnsi(std::string_view linea, std::string& salida) {
  const size_t antes = salida.size();
  salida.resize(antes + linea.size() + kHolguraLinea);
  char* fin = TabularLineaEn(linea, salida.data() + antes, linea.data() + linea.size());
  salida.resize(static_cast<size_t>(fin - salida.data()));
}

std::string TabularLineaAnsi(std::string_view linea) {
  std::string s;
  TabularLineaAnsi(linea, s);
  return s;
}

std::u16string TabularLinea(std::u16string_view linea) {
  const std::string ansi = Texto::AAnsi(linea);
  if (EsEncabezado(ansi)) return std::u16string(linea);
  return Texto::AWide(TabularLineaAnsi(ansi));
}

}  // namespace Tabulator
