#pragma once
// The directives of the common course assemblers for the 68000 (Motorola's
// own, Easy68k, vasm and Devpac style, the Amiga assemblers): what a line may
// hold in its operation field besides an instruction or a macro.

#include <span>
#include <string_view>

namespace Lector68k {

struct Directiva {
  std::string_view nombre;  // in capitals
  // Takes a size (.B .W .L ...): DC.W, DS.L, DCB.B.
  bool conTamanno = false;
  // Takes nothing after it: whatever follows the name and a blank is a
  // comment (ENDM, EVEN, ELSE).
  bool sinOperandos = false;
  // Names what it defines in the label field (EQU, SET, =, MACRO).
  bool defineEtiqueta = false;
  // GNU as's own, known only with their leading dot (.ascii, .globl); every
  // other directive may also be written with one (.align, .macro).
  bool soloConPunto = false;
};

// Every directive (BuscarOperacion finds a name's).
std::span<const Directiva> TodasLasDirectivas();

}  // namespace Lector68k
