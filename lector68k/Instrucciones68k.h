#pragma once
// The 68000's instructions as data: for each mnemonic the sizes it may be
// written with and how many operands it takes, as the Motorola programmer's
// reference gives them for the 68000 itself (no 68010/68020 form). The
// condition families (Bcc, DBcc, Scc) are one row each.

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

struct Instruccion {
  // In capitals. A row ending in "cc" stands for its whole condition family.
  std::string_view nombre;
  uint8_t tamannos = 0;
  uint8_t minimoOperandos = 0;
  uint8_t maximoOperandos = 0;
};

// Every row of the table, in the order written.
std::span<const Instruccion> TodasLasInstrucciones();

// The row of a mnemonic (any case, without its size), or nullptr when it is
// no 68000 instruction. "BEQ" and "DBHS" give their family's row.
const Instruccion* BuscarInstruccion(std::string_view nombre);

// Every spelling a family row stands for ("Bcc" gives BHI, BLS, ... with
// the synonyms HS and LO), in capitals; a plain row gives its own name.
std::span<const std::string_view> Grafias(const Instruccion& fila);

// The bit of a size letter (any case): 0 gives kSinSufijo, an unknown
// letter 0.
uint8_t BitDeTamanno(char letra);

}  // namespace Lector68k
