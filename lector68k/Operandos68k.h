#pragma once
// What addressing mode one operand of a 68000 instruction is written in, read
// as Motorola syntax: Dn, An (SP is A7), (An), (An)+, -(An), d16(An) and
// (d16,An), d8(An,Xn) and (d8,An,Xn), absolute short and long (an expression,
// "(expr).W", "expr.L"), d16(PC), d8(PC,Xn), #immediate, SR, CCR, USP, and
// the register lists of MOVEM (D0-D3/A0/A6). Anything that names no register
// is an expression, that is an absolute address. Plain C++.

#include <cstdint>
#include <string_view>

namespace Lector68k {

enum class Modo : unsigned char {
  Dn,
  An,
  Indirecto,       // (An)
  Postincremento,  // (An)+
  Predecremento,   // -(An)
  Desplazamiento,  // d16(An)
  Indice,          // d8(An,Xn)
  Absoluto,        // short or long
  PcDesplazamiento,
  PcIndice,
  Inmediato,
  SR,
  CCR,
  USP,
  Lista,  // two or more registers of a MOVEM list
  // Written with registers, yet no mode of the 68000: "(D0)", "D0(A1)",
  // "4(A0,D1*2)"; `Operando::fallo` says why.
  Invalido,
  // Could be any mode: a macro argument ("\1") or a name the document
  // makes a register (EQUR, REG).
  Cualquiera,
};

using Modos = uint32_t;
constexpr Modos Bit(Modo m) { return Modos{1} << static_cast<unsigned>(m); }

// The usual groups of the reference manual's tables.
namespace Grupo {
constexpr Modos kMemoriaAlterable = Bit(Modo::Indirecto) | Bit(Modo::Postincremento) | Bit(Modo::Predecremento) |
                                    Bit(Modo::Desplazamiento) | Bit(Modo::Indice) | Bit(Modo::Absoluto);
constexpr Modos kDatosAlterable = Bit(Modo::Dn) | kMemoriaAlterable;
constexpr Modos kAlterable = kDatosAlterable | Bit(Modo::An);
constexpr Modos kPc = Bit(Modo::PcDesplazamiento) | Bit(Modo::PcIndice);
constexpr Modos kMemoria = kMemoriaAlterable | kPc | Bit(Modo::Inmediato);
constexpr Modos kDatos = kMemoria | Bit(Modo::Dn);
constexpr Modos kTodos = kDatos | Bit(Modo::An);
constexpr Modos kControl = Bit(Modo::Indirecto) | Bit(Modo::Desplazamiento) | Bit(Modo::Indice) |
                           Bit(Modo::Absoluto) | kPc;
constexpr Modos kControlAlterable = kControl & ~kPc;
}  // namespace Grupo

struct Operando {
  Modo modo = Modo::Invalido;
  // The register of Dn, An and of the address modes (0..7).
  int registro = 0;
  // The displacement of the address modes, the address of an absolute, the
  // value of an immediate (without "#"); empty when there is none.
  std::string_view expresion;
  // Absolute written ".W": the address must fit in 16 bits.
  bool corto = false;
  // MOVEM lists: bit n is Dn, bit 8+n is An.
  uint16_t lista = 0;
  // Modo::Invalido: a short Spanish reason, UTF-8.
  const char* fallo = nullptr;
};

// `texto` has no blanks around it. `registro` may be null; when it is not, a
// bare name for which it answers true is Modo::Cualquiera.
using EsAlias = bool (*)(const void* contexto, std::string_view nombre);
Operando ClasificarOperando(std::string_view texto, EsAlias alias = nullptr, const void* contexto = nullptr);

// The register that `nombre` names, any case: 0..7 data, 8..15 address (SP
// is 15), -1 for none.
int Registro(std::string_view nombre);

}  // namespace Lector68k
