#pragma once
// Whether a 68000 instruction line can be assembled: its size, the number and
// order of its operands, the addressing mode of each against the modes the
// Motorola 68000 programmer's reference allows (with the conveniences every
// assembler takes: ADD #n for ADDI, ADD ea,An for ADDA, MOVE ea,An for
// MOVEA, CMP (Ay)+,(Ax)+ for CMPM, DBRA for DBF, BRA.S), and the ranges of
// quick values, counts, vectors, displacements and immediates. A value that
// cannot be known is never a fault. Plain C++; messages are Spanish, UTF-8.

#include "Expresion68k.h"
#include "Instrucciones68k.h"
#include "Lector68k.h"
#include "Operandos68k.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Lector68k {

struct Hallazgo {
  Gravedad gravedad = Gravedad::Error;
  // The operand it is about (0-based); kOperandos: the whole operand field.
  int operando = 0;
  std::string mensaje;
  bool operator==(const Hallazgo&) const = default;
};
constexpr int kOperandos = -2;

struct ContextoReglas {
  const Simbolos* simbolos = nullptr;
  // Names the document makes registers (EQUR, REG): any mode.
  EsAlias alias = nullptr;
  const void* datosAlias = nullptr;
};

// Checks one instruction: `fila` the row the reader found for `mnemonico`
// (as written, without its size; the messages name it), `tamano` the suffix
// letter or 0. Appends what is wrong with its operands to `salida` (nothing
// when it can be assembled, nor when the size or the number of operands is
// one the instruction never has: the reader marks those).
void RevisarInstruccion(const Instruccion& fila, std::string_view mnemonico, char tamano,
                        std::span<const std::string_view> operandos, const ContextoReglas& contexto,
                        std::vector<Hallazgo>& salida);

}  // namespace Lector68k
