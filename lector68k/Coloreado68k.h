#pragma once
// What each piece of a 68000 source line is, for the editor's colouring: the
// line as the reader reads it (its label, operation, operands and comment),
// so the colours mean what the assembler will make of the line. Plain C++;
// the text control turns the pieces into formats.

#include "Lector68k.h"

#include <cstddef>
#include <string_view>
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
  // An operation that is no instruction, no directive and no macro the
  // document knows: plain text (the mark, if any, says why).
  Desconocida,
};

struct Pieza {
  size_t inicio = 0;
  size_t largo = 0;
  Categoria categoria = Categoria::Comentario;
  bool operator==(const Pieza&) const = default;
};

// The pieces of a line read into `leida`, in order and never overlapping;
// bytes without a piece are plain text.
// Fills `salida`; `piezas` is scratch room.
void Colorear(std::string_view linea, const Lector68k::LineaLeida& leida, const Lector68k::Contexto& contexto,
              std::vector<Lector68k::Pieza>& piezas, std::vector<Pieza>& salida);

}  // namespace Coloreado68k
