/*
 * Builds a framed block of text, one string per line, from the fields of a DatosEncabezado.
 * CrearEncabezado composes the ASIGNATURA, TITULO, FECHA and author lines first, takes the widest
 * as the width c, and then pads each to it between two rows of asterisks. Rellenar and
 * LineaAsteriscos both add one character more than the count they are given, and the frame closes
 * evenly because both do. Lengths are in bytes, so columns line up when each character takes one.
 */
#include "BloqueEncabezado.h"

#include <algorithm>
#include <initializer_list>

namespace Cabecera {

namespace {

// Signed, so that a width minus a longer text goes negative instead of wrapping round to a huge
// count.
std::ptrdiff_t Largo(std::string_view s) { return static_cast<std::ptrdiff_t>(s.size()); }

std::ptrdiff_t MasLargo(std::initializer_list<std::string_view> textos) {
  std::ptrdiff_t m = 0;
  for (auto t : textos) m = std::max(m, Largo(t));
  return m;
}

std::string Unir(std::initializer_list<std::string_view> piezas) {
  std::size_t total = 0;
  for (auto p : piezas) total += p.size();
  std::string r;
  r.reserve(total);
  for (auto p : piezas) r.append(p);
  return r;
}

std::string Blancos(std::size_t n) { return std::string(n, ' '); }

std::string LineaContenido(std::string_view texto, std::ptrdiff_t c) {
  return Unir({"* ", Rellenar(texto, c - Largo(texto)), " *"});
}

}  // namespace

// Appends n + 1 blanks, so n = 0 still adds one. An empty s or a negative n gives s back unpadded.
std::string Rellenar(std::string_view s, std::ptrdiff_t n) {
  std::string r(s);
  if (s.empty() || n < 0) return r;
  r.append(static_cast<std::size_t>(n) + 1, ' ');
  return r;
}

std::string LineaAsteriscos(std::ptrdiff_t n) {
  if (n < 0) return {};
  return std::string(static_cast<std::size_t>(n) + 1, '*');
}

std::string LineaAsignatura(const DatosEncabezado& d) {
  return Unir({kAsignatura, " ", d.ASIGNATURA, Blancos(5), kCuatrimestre, " ", d.CUATRIMESTRE,
               Blancos(8), d.UNIVERSIDAD});
}

std::string LineaTitulo(const DatosEncabezado& d) {
  return Unir({kTitulo, " ", d.TITULO, Blancos(10), kEjercicio, " ", d.EJERCICIO});
}

std::string LineaFecha(const DatosEncabezado& d) {
  return Unir({kFecha, " ", d.FECHA, Blancos(9), kProfesor, " ", d.PROFESOR});
}

std::vector<std::string> DatosAutores(const DatosEncabezado& d) {
  const std::ptrdiff_t wN = MasLargo({d.AUTOR, d.autor_1, d.autor_2});
  const std::ptrdiff_t wP = MasLargo({d.NP, d.NP_1, d.NP_2});
  std::vector<std::string> r;
  r.reserve(9);
  auto annadir = [&](const std::string& nombre, const std::string& np, const std::string& grupo) {
    r.push_back(Rellenar(nombre, wN - Largo(nombre)));
    r.push_back(Rellenar(np, wP - Largo(np)));
    r.push_back(grupo);
  };
  annadir(d.AUTOR, d.NP, d.GRUPO);
  // autor_2 is used only when autor_1 is filled, though the widths above are measured over all
  // three sets.
  if (!d.autor_1.empty()) {
    annadir(d.autor_1, d.NP_1, d.grupo_1);
    if (!d.autor_2.empty()) annadir(d.autor_2, d.NP_2, d.grupo_2);
  }
  return r;
}

std::vector<std::string> LineasAutores(const std::vector<std::string>& datos) {
  std::vector<std::string> r;
  r.reserve((datos.size() + 2) / 3);
  static const std::string vacio;
  // Entries missing from an incomplete last group read as empty: 7 strings give 3 lines, the third
  // with only its first value.
  auto entrada = [&](std::size_t i) -> const std::string& { return i < datos.size() ? datos[i] : vacio; };
  for (std::size_t i = 0; i < datos.size(); i += 3) {
    r.push_back(Unir({kAutor, " ", entrada(i), Blancos(9), kNP, " ", entrada(i + 1), Blancos(5),
                      kGrupo, " ", entrada(i + 2)}));
  }
  // Several lines are all brought to m + 1 characters; a single one stays unpadded.
  if (r.size() > 1) {
    std::ptrdiff_t m = 0;
    for (const auto& t : r) m = std::max(m, Largo(t));
    for (auto& t : r) t = Rellenar(t, m - Largo(t));
  }
  return r;
}

std::vector<std::string> CrearEncabezado(const DatosEncabezado& d) {
  const std::string asignatura = LineaAsignatura(d);
  const std::string titulo = LineaTitulo(d);
  const std::string fecha = LineaFecha(d);
  const std::vector<std::string> autores = LineasAutores(DatosAutores(d));

  std::ptrdiff_t c = MasLargo({asignatura, titulo, fecha});
  // The first author line can stand for the rest because LineasAutores leaves them equally long.
  if (!autores.empty()) c = std::max(c, Largo(autores.front()));

  std::vector<std::string> bloque;
  bloque.reserve(autores.size() + 5);
  // With c = 40 a content line takes 2 + 40 + 1 + 2 = 45 characters, and LineaAsteriscos(44) gives
  // 45 asterisks.
  bloque.push_back(LineaAsteriscos(c + 4));
  bloque.push_back(LineaContenido(asignatura, c));
  bloque.push_back(LineaContenido(titulo, c));
  for (const auto& a : autores) bloque.push_back(LineaContenido(a, c));
  bloque.push_back(LineaContenido(fecha, c));
  bloque.push_back(LineaAsteriscos(c + 4));
  return bloque;
}

}  // namespace Cabecera
