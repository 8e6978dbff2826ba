#pragma once
// What a name in the operation field is: a 68000 instruction (each spelling
// of a condition family gives its family's row), a directive, or neither.
// One look-up serves the reader, the rules and their tests.

#include "Directivas68k.h"
#include "Instrucciones68k.h"

#include <string_view>

namespace Lector68k {

struct Operacion {
  const Instruccion* instruccion = nullptr;
  const Directiva* directiva = nullptr;
};

// `nombre` in any case, without its size. With a leading dot it is only a
// directive (".align", ".ascii"); without one, GNU as's own directives are
// not known (they are only written with the dot).
Operacion BuscarOperacion(std::string_view nombre);

}  // namespace Lector68k
