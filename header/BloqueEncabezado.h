#pragma once
// The boxed comment that heads a source file, built from the sixteen texts of
// the header dialog. Plain text processing on 8-bit Windows-1252 strings: every
// length and width counts bytes, so "T\xCDTULO:" is seven characters.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Cabecera {

// One text per edit of the dialog, named after the edit, taken as typed
// (blanks included). AUTOR is expected not to be empty.
struct DatosEncabezado {
  std::string ASIGNATURA;
  std::string CUATRIMESTRE;
  std::string UNIVERSIDAD;
  std::string TITULO;
  std::string EJERCICIO;
  std::string AUTOR;
  std::string NP;
  std::string GRUPO;
  std::string autor_1;
  std::string NP_1;
  std::string grupo_1;
  std::string autor_2;
  std::string NP_2;
  std::string grupo_2;
  std::string FECHA;
  std::string PROFESOR;
};

// The label captions the block reuses (8-bit).
inline constexpr std::string_view kAsignatura = "ASIGNATURA:";
inline constexpr std::string_view kCuatrimestre = "CUATRIM.:";
inline constexpr std::string_view kTitulo = "T\xCDTULO:";
inline constexpr std::string_view kEjercicio = "EJERCICIO:";
inline constexpr std::string_view kAutor = "AUTOR:";
inline constexpr std::string_view kNP = "NP:";
inline constexpr std::string_view kGrupo = "GRUPO:";
inline constexpr std::string_view kFecha = "FECHA:";
inline constexpr std::string_view kProfesor = "PROFESOR:";

// s followed by n + 1 blanks; an empty s, or a negative n, leaves s as it is.
// Filling a text of length k to width w is Rellenar(s, w - k): w + 1 bytes.
std::string Rellenar(std::string_view s, std::ptrdiff_t n);

// n + 1 asterisks (none for a negative n).
std::string LineaAsteriscos(std::ptrdiff_t n);

std::string LineaAsignatura(const DatosEncabezado& d);
std::string LineaTitulo(const DatosEncabezado& d);
std::string LineaFecha(const DatosEncabezado& d);

// Name, NP and group of each author written (the first always, the second
// when its name is filled, the third when the second and third names are),
// three entries per author with the name and NP columns filled to a common
// width. The widths count all three rows, written or not.
std::vector<std::string> DatosAutores(const DatosEncabezado& d);

// One content text per author (three entries at a time); with two or three
// authors all of them are filled to the longest one plus a blank.
std::vector<std::string> LineasAutores(const std::vector<std::string>& datos);

// The whole block, top border first: 5 lines plus one per author, all of the
// same length, each beginning with '*'.
std::vector<std::string> CrearEncabezado(const DatosEncabezado& d);

}  // namespace Cabecera
