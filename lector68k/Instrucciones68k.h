#pragma once
// The 68000's instructions as data: for each mnemonic its forms (the sizes,
// the number of operands and the addressing modes of each, with the range of
// an immediate where it has its own), as the Motorola programmer's reference
// gives them for the 68000 itself (no 68010/68020 form); the sizes and the
// operand counts of a mnemonic are those of its forms. The condition
// families (Bcc, DBcc, Scc) are one row each.

#include "Operandos68k.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace Lector68k {

// The sizes an operation may carry, a bit each. kSinSufijo: written with no
// size at all (the instruction's default, or an unsized one).
enum Tamanno : uint8_t {
  kSinSufijo = 1,
  kByte = 2,      // .B
  kPalabra = 4,   // .W
  kLargo = 8,     // .L
  kCorto = 16,    // .S (branches)
};

// What range the value of an immediate operand must fall in, beyond fitting
// the size of the operation.
enum class Rango : unsigned char {
  Datos,        // the size of the operation
  Rapido,       // ADDQ, SUBQ: 1 to 8
  Moveq,        // -128 to 127
  Cuenta,       // shift and rotate counts: 1 to 8
  Vector,       // TRAP: 0 to 15
  BitRegistro,  // bit numbers on a data register: 0 to 31 (warning)
  BitMemoria,   // on a byte of memory: 0 to 7 (warning)
  Palabra,      // STOP: 16 bits
  Link,         // signed 16 bits
};

// One way of writing an instruction.
struct Forma {
  uint8_t tamannos = 0;
  int n = 0;
  std::array<Modos, 2> modos{};
  std::array<Rango, 2> rangos{Rango::Datos, Rango::Datos};
};

struct Instruccion {
  // In capitals. A row ending in "cc" stands for its whole condition family.
  std::string_view nombre;
  std::span<const Forma> formas;
  uint8_t tamannos = 0;
  uint8_t minimoOperandos = 0;
  uint8_t maximoOperandos = 0;

  constexpr Instruccion(std::string_view n, std::span<const Forma> f) : nombre(n), formas(f) {
    minimoOperandos = 2;
    for (const Forma& x : f) {
      tamannos |= x.tamannos;
      if (x.n < minimoOperandos) minimoOperandos = static_cast<uint8_t>(x.n);
      if (x.n > maximoOperandos) maximoOperandos = static_cast<uint8_t>(x.n);
    }
  }
};

// Every row of the table, in the order written (BuscarOperacion finds a
// mnemonic's).
std::span<const Instruccion> TodasLasInstrucciones();

// Every spelling a family row stands for ("Bcc" gives BHI, BLS, ... with
// the synonyms HS and LO), in capitals; a plain row gives its own name.
std::span<const std::string_view> Grafias(const Instruccion& fila);

// The bit of a size letter (any case): 0 gives kSinSufijo, an unknown
// letter 0.
uint8_t BitDeTamanno(char letra);

}  // namespace Lector68k
