#pragma once
// Finding text in the document. The document is Windows-1252 text; the text
// control holds each byte as its wide image (Texto::AnsiAWide), and the
// search works on those images, so a byte matches exactly the character the
// user sees and types. No Qt here: the rules are tested on plain strings.
//
// Case: without "Distinguir mayúsculas y minúsculas" the letters of the code
// page match their other case, the accented and Latin-1 letters too (á Á,
// ñ Ñ, š Š, œ Œ, ž Ž, ÿ Ÿ). Whole words: a match counts when the characters
// on both sides of it are not word characters (letters, digits and '_'), so
// MOVE is found in "MOVE.L" and D0 in "D0,D1", but not R in "RTS".

#include <cstddef>
#include <string_view>

namespace Busqueda {

struct Opciones {
  bool distinguirMayusculas = false;
  bool palabrasCompletas = false;
};

// No match.
inline constexpr std::ptrdiff_t kNinguna = -1;

// A letter, a digit or '_' of the code page (given as its wide image).
bool EsCaracterPalabra(char16_t c);

// The character as the case-blind comparison sees it.
char16_t Plegar(char16_t c);

// A search text can match something: it is not empty and every character
// has a Windows-1252 form (a character that the document cannot hold finds
// nothing), and it holds no line break, so a match never spans two lines.
bool PatronValido(std::u16string_view patron);

// Whether the text at `pos` is a match of `patron`.
bool EsCoincidencia(std::u16string_view texto, std::size_t pos, std::u16string_view patron, Opciones opciones);

// The first match starting at `desde` or later; kNinguna if there is none
// (or the pattern is not valid).
std::ptrdiff_t BuscarAdelante(std::u16string_view texto, std::u16string_view patron, std::size_t desde,
                              Opciones opciones);

// The last match that ends at `hasta` or before.
std::ptrdiff_t BuscarAtras(std::u16string_view texto, std::u16string_view patron, std::size_t hasta,
                           Opciones opciones);

// The word around column `columna` of `linea` (the caret may also stand just
// after its last character), as [inicio, fin); an empty range if the caret
// touches no word character.
struct Tramo {
  std::size_t inicio = 0;
  std::size_t fin = 0;
};
Tramo PalabraEn(std::u16string_view linea, std::size_t columna);

}  // namespace Busqueda
