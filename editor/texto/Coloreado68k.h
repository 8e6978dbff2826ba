#pragma once
// What each piece of a 68000 source line is, for the editor's colouring: the
// line is read through the tabulator's own split (its fields, its comment,
// its "*" lines and the column it gives each field), so the colours always
// follow the columns that tabulating lays out. Plain C++; the text control
// turns the marks into formats.

#include <Tabulator.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Coloreado68k {

enum class Categoria : unsigned char {
  Comentario,
  Etiqueta,
  Instruccion,
  Directiva,
  Macro,
  Registro,
  Inmediato,
  Numero,
  Cadena,
  // An operation field that is no instruction, no directive and no macro of
  // the document: shown with a red wavy underline.
  Desconocida,
};

struct Marca {
  size_t inicio = 0;
  size_t largo = 0;
  Categoria categoria = Categoria::Comentario;
  bool operator==(const Marca&) const = default;
};

// An operation field (the mnemonic with its size suffix, any case).
bool EsInstruccion(std::string_view operacion);
bool EsDirectiva(std::string_view operacion);

// The names of the macros a document defines ("name MACRO"), counted, since
// a name may be defined on more than one line. Names compare without case,
// as the mnemonics do.
class Macros {
 public:
  void Agregar(std::string_view nombre);
  void Quitar(std::string_view nombre);
  // `operacion` may carry a size suffix ("SUMA.W").
  bool Contiene(std::string_view operacion) const;
  bool Vacio() const { return cuenta_.empty(); }

 private:
  std::unordered_map<std::string, int> cuenta_;
};

// The name a line defines as a macro ("SUMA MACRO", "SUMA: MACRO ; x"), or
// an empty view. `division` is scratch room, kept between calls.
std::string_view MacroDefinida(std::string_view linea, Tabulator::Division& division);

// Marks of an 8-bit line, in order and never overlapping; bytes without a
// mark are plain text. Fills `salida`; `division` is scratch room.
void Colorear(std::string_view linea, const Macros& macros, Tabulator::Division& division,
              std::vector<Marca>& salida);

}  // namespace Coloreado68k
