#include "Tabulator.h"

#include <Texto.h>

#include <algorithm>

namespace Tabulator {
namespace {

constexpr size_t kLargo = 8;  // an entry of 8 bytes or more is long
bool Largo(std::string_view e) { return e.size() >= kLargo; }

bool EsSeparador(char c) { return c == ' ' || c == '\t'; }

// Walks the fields of an 8-bit line, calling alCampo(field) for each, and
// returns the comment (from the first ';' to the end) or an empty view when
// the line has none. The returned view is non-null exactly when there is one.
template <class F>
std::string_view RecorrerCampos(std::string_view linea, F&& alCampo) {
  size_t inicio = std::string_view::npos;
  for (size_t i = 0; i < linea.size(); ++i) {
    const char c = linea[i];
    if (EsSeparador(c) || c == ';') {
      if (inicio != std::string_view::npos) {
        alCampo(linea.substr(inicio, i - inicio));
        inicio = std::string_view::npos;
      }
      if (c == ';') return linea.substr(i);
    } else if (inicio == std::string_view::npos) {
      inicio = i;
    }
  }
  if (inicio != std::string_view::npos) alCampo(linea.substr(inicio));
  return {};
}

void Tabs(std::string& s, int n) { s.append(static_cast<size_t>(n), '\t'); }

// The column layout of a list of n <= 5 entries; `e` holds them (for a line
// with a comment, e[n-2] is the comment and e[n-1] the marker).
void Disponer(const std::string_view* e, size_t n, bool comentario, std::string& s) {
  switch (n) {
    case 0:
      return;
    case 1:
      Tabs(s, 2), s += e[0];
      return;
    case 2:
      if (comentario) {
        Tabs(s, 6), s += e[0];
      } else if (EsNemonicoSinOperandos(e[1])) {
        s += e[0], Tabs(s, 2), s += e[1];
      } else {
        Tabs(s, 2), s += e[0], Tabs(s, 1), s += e[1];
      }
      return;
    case 3:
      if (comentario) {
        Tabs(s, 2), s += e[0], Tabs(s, 4), s += e[1];
      } else {
        s += e[0], Tabs(s, Largo(e[0]) ? 1 : 2), s += e[1], Tabs(s, 1), s += e[2];
      }
      return;
    case 4:
      if (comentario) {
        if (EsNemonicoSinOperandos(e[1])) {
          s += e[0], Tabs(s, 2), s += e[1], Tabs(s, 4), s += e[2];
        } else {
          Tabs(s, 2), s += e[0], Tabs(s, 1), s += e[1], Tabs(s, Largo(e[1]) ? 2 : 3), s += e[2];
        }
        return;
      }
      break;
    case 5:
      if (comentario) {
        s += e[0], Tabs(s, Largo(e[0]) ? 1 : 2), s += e[1], Tabs(s, 1), s += e[2];
        Tabs(s, Largo(e[2]) ? 2 : 3), s += e[3];
        return;
      }
      break;
  }
  // Four or five fields and no comment: label, operation and operands as a
  // labelled instruction, then every further field after one tab, so that
  // no field of the line is lost ("LOOP MOVE D0, D1" -> LOOP, MOVE, D0, D1).
  s += e[0], Tabs(s, Largo(e[0]) ? 1 : 2), s += e[1];
  for (size_t i = 2; i < n; ++i) Tabs(s, 1), s += e[i];
}

// Six entries or more: no columns, every entry followed by one tab (the
// comment too; the marker is not written).
template <class Lista>
void DisponerSinColumnas(const Lista& entradas, size_t n, std::string& s) {
  for (size_t i = 0; i < n; ++i) s += entradas[i], Tabs(s, 1);
}

constexpr size_t kMaxColumnas = 5;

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
      RecorrerCampos(ansi, [&](std::string_view campo) { lista.entradas.emplace_back(campo); });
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
  std::string s;
  if (n > kMaxColumnas) {
    DisponerSinColumnas(lista.entradas, comentario ? n - 1 : n, s);
  } else {
    std::array<std::string_view, kMaxColumnas> e;
    std::copy(lista.entradas.begin(), lista.entradas.end(), e.begin());
    Disponer(e.data(), n, comentario, s);
  }
  return Texto::AWide(s);
}

void TabularLineaAnsi(std::string_view linea, std::string& salida) {
  if (EsEncabezado(linea)) {
    salida += linea;
    return;
  }
  // Keep the first fields; a line with more than the layout table covers is
  // walked a second time and written out field by field.
  std::array<std::string_view, kMaxColumnas + 2> e;
  size_t campos = 0;
  const std::string_view comentario = RecorrerCampos(linea, [&](std::string_view campo) {
    if (campos < kMaxColumnas) e[campos] = campo;
    ++campos;
  });
  const bool conComentario = comentario.data() != nullptr;
  const size_t n = campos + (conComentario ? 2 : 0);
  if (n <= kMaxColumnas) {
    if (conComentario) {
      e[campos] = comentario;
      e[campos + 1] = MarcaComentario;
    }
    Disponer(e.data(), n, conComentario, salida);
    return;
  }
  RecorrerCampos(linea, [&](std::string_view campo) { salida += campo, Tabs(salida, 1); });
  if (conComentario) salida += comentario, Tabs(salida, 1);
}

std::string TabularLineaAnsi(std::string_view linea) {
  std::string s;
  s.reserve(linea.size() + 8);
  TabularLineaAnsi(linea, s);
  return s;
}

std::u16string TabularLinea(std::u16string_view linea) {
  const std::string ansi = Texto::AAnsi(linea);
  if (EsEncabezado(ansi)) return std::u16string(linea);
  return Texto::AWide(TabularLineaAnsi(ansi));
}

}  // namespace Tabulator
