#pragma once
// The colours, weights and slant of the 68000 colouring, in one place: the
// colouring reads them, and a test checks them against colour-blind vision.
// Every colour reads on white (contrast 4.5:1 or more) and stays apart from
// every other one, and from the black of plain text, under simulated
// protanopia, deuteranopia and tritanopia. Comments are also in italics and
// labels in bold, so the two fields a student looks for first do not hang
// on colour alone. Plain C++: no Qt.

#include <cstdint>

namespace Paleta68k {

struct Estilo {
  std::uint32_t rgb;  // 0xRRGGBB
  bool negrita = false;
  bool cursiva = false;
};

// The plain text, which no mark covers.
inline constexpr Estilo kTexto{0x000000};

inline constexpr Estilo kComentario{0x746B64, false, true};
inline constexpr Estilo kEtiqueta{0x0738D2, true, false};
inline constexpr Estilo kInstruccion{0x3F357E};
inline constexpr Estilo kDirectiva{0x800848};
inline constexpr Estilo kMacro{0x00646C};
inline constexpr Estilo kRegistro{0x3C6EDC};
inline constexpr Estilo kInmediato{0xAA5500};
inline constexpr Estilo kNumero{0xA25A98};
inline constexpr Estilo kCadena{0x714A30};

// The underlines of the reader's marks (an error's wavy one, a warning's
// dotted one): they mark, they are not text colours.
inline constexpr std::uint32_t kSubrayadoError = 0xD01010;
inline constexpr std::uint32_t kSubrayadoAviso = 0xB06E00;

}  // namespace Paleta68k
