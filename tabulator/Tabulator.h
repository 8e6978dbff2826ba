#pragma once
// Lays one line of 68000 assembly source out in the columns of a listing
// (label, operation, operands, comment) with tabs only. Plain functions, no
// state: the result for a line depends on that line alone.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Tabulator {

// Mnemonics that take no operands; membership is exact and case-sensitive.
inline constexpr std::array<std::string_view, 8> NemonicosSinOperandos = {
    "RTS", "rts", "NOP", "nop", "rtr", "RTR", "rte", "RTE"};

inline constexpr std::string_view MarcaComentario = ".";

// The entries of one line (8-bit, Windows-1252): its fields, then, when the
// line has a semicolon, the comment and the marker ".". A field may itself be
// "." ("MOVE D0,D1 ."), so whether the line had a comment is carried beside
// the entries rather than guessed from the last one.
struct ListaCampos {
  std::vector<std::string> entradas;
  bool conComentario = false;
};

ListaCampos SepararCampos(std::u16string_view linea);

std::u16string TabularLinea(std::u16string_view linea);

// True when the first byte that is neither a blank nor a tab is '*'.
bool EsEncabezado(std::string_view linea);

std::u16string TabularCampos(const ListaCampos& lista);

// True when the list ends with the comment marker of a real comment.
bool TieneComentario(const ListaCampos& lista);

bool EsNemonicoSinOperandos(std::string_view entrada);

// The same layout on the 8-bit line, for callers that hold 8-bit text (the
// command-line tool, the editor's tabulate-all). Appends the result to
// `salida` and allocates nothing beyond what `salida` needs to grow.
void TabularLineaAnsi(std::string_view linea, std::string& salida);
std::string TabularLineaAnsi(std::string_view linea);

// A laid-out line is never more than this many bytes longer than the line.
inline constexpr size_t kHolguraLinea = 8;
// Writes the laid-out line at `destino`, which must have room for
// linea.size() + kHolguraLinea bytes; returns the end of what it wrote.
// Bytes from the line's start up to `finLectura` (at or past the line's
// end) may be read: a caller holding the whole file passes its end, so the
// scan never has to copy a line's tail.
char* TabularLineaEn(std::string_view linea, char* destino, const char* finLectura);
// The same, told that everything up to `finEscritura` may be overwritten
// (beyond the line's own room), which makes short copies cheaper.
//
// A line of six entries or more with a comment is written with a tab after
// every entry, the comment too; laid out again, its comment (which runs to
// the end of the line) keeps that tab and gains one more. With `puntoFijo`
// a comment that already ends in a tab gets none, so that laying a laid-out
// text out again changes nothing (the command-line tool's -i and --check
// must agree); the editor's own commands lay such lines out as they always
// have.
char* TabularLineaEn(std::string_view linea, char* destino, const char* finLectura,
                     const char* finEscritura, bool puntoFijo = false);

// The listing column the layout gives a piece of a line. Suelto: a field of
// a line of six entries or more, which the layout keeps in no column.
enum class Columna : unsigned char { Etiqueta, Operacion, Operandos, Comentario, Suelto };

// One piece of a line: a field or the comment, as offsets into the line.
struct Tramo {
  size_t inicio = 0;
  size_t largo = 0;
  Columna columna = Columna::Suelto;
  bool operator==(const Tramo&) const = default;
};

// How the layout reads an 8-bit line, for those that show the line rather
// than rewrite it (the editor's colouring). A '*' line is one comment and
// has no pieces; otherwise `tramos` holds the fields in order and then the
// comment, each in the column the layout puts it in.
struct Division {
  bool encabezado = false;
  std::vector<Tramo> tramos;
};
// Fills `division` (its vector keeps its room from one line to the next).
void DividirLinea(std::string_view linea, Division& division);

}  // namespace Tabulator
