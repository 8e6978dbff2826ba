#pragma once
// Whether a 68000 instruction line can be assembled: its size, the number and
// order of its operands, the addressing mode of each against the modes the
// Motorola 68000 programmer's reference allows (with the conveniences every
// assembler takes: ADD #n for ADDI, ADD ea,An for ADDA, MOVE ea,An for
// MOVEA, CMP (Ay)+,(Ax)+ for CMPM, DBRA for DBF, BRA.S), and the ranges of
// quick values, counts, vectors, displacements and immediates. A value that
// cannot be known is never a fault. Plain C++; messages are Spanish, UTF-8.

#include "Expresion68k.h"
#include "Operandos68k.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Lector68k {

enum class Gravedad : unsigned char { Error, Aviso };

struct Hallazgo {
  Gravedad gravedad = Gravedad::Error;
  // The operand it is about (0-based); kOperacion: the operation and its
  // size; kOperandos: the whole operand field.
  int operando = 0;
  std::string mensaje;
  bool operator==(const Hallazgo&) const = default;
};
constexpr int kOperacion = -1;
constexpr int kOperandos = -2;

struct Contexto {
  const Simbolos* simbolos = nullptr;
  // Names the document makes registers (EQUR, REG): any mode.
  EsAlias alias = nullptr;
  const void* datosAlias = nullptr;
};

// Sizes as a set.
namespace Tamano {
constexpr unsigned kNinguno = 1, kB = 2, kW = 4, kL = 8, kS = 16;
// The bit of a suffix letter (any case; 0 for none); 0 for a letter that is
// no size.
unsigned DeLetra(char letra);
}  // namespace Tamano

// The sizes `mnemonico` (any case, no suffix) takes on the 68000, whatever its
// operands; 0 when it is no 68000 instruction.
unsigned TamanosDe(std::string_view mnemonico);
// The number of operands it takes: `minimo` to `maximo`.
bool OperandosDe(std::string_view mnemonico, int& minimo, int& maximo);

// Checks one instruction: `mnemonico` without its size, `tamano` the suffix
// letter or 0. Appends what is wrong to `salida` (nothing when it can be
// assembled); false when `mnemonico` is no 68000 instruction.
bool Revisar(std::string_view mnemonico, char tamano, std::span<const std::string_view> operandos,
             const Contexto& contexto, std::vector<Hallazgo>& salida);

}  // namespace Lector68k
