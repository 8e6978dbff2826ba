#pragma once
// The document is 8-bit text in Windows-1252, as the edit control it stands in
// for held it; only file names and the tabulator's interface are wide (UTF-16).
// Every conversion between the two goes through here so that all subsystems
// agree byte for byte.

#include <string>
#include <string_view>

namespace Texto {

// The wide character of one Windows-1252 byte. The five bytes that the code
// page leaves undefined (0x81 0x8D 0x8F 0x90 0x9D) map to the C1 control of
// the same value, as Windows does, so every byte survives a round trip.
char16_t AnsiAWide(unsigned char byte);

// The byte of one wide character, or '?' when the code page has none.
char WideAAnsi(char16_t caracter);

std::u16string AWide(std::string_view ansi);

// A surrogate pair (a character outside the BMP) becomes a single '?', as the
// platform's conversion does; a lone surrogate also becomes '?'.
std::string AAnsi(std::u16string_view wide);

// Appends the Windows-1252 form of `wide` to `destino` without a temporary.
void AnnadirAnsi(std::u16string_view wide, std::string& destino);
// Appends the wide form of `ansi` to `destino` without a temporary.
void AnnadirWide(std::string_view ansi, std::u16string& destino);

// Whole texts the size of a document, through tables, one UTF-16 unit for
// one byte so that offsets stay equal (the text control's form of the
// document). `destino` has room for as many units or bytes as there are.
void AWideEn(std::string_view ansi, char16_t* destino);
// A unit without an 8-bit form, each half of a surrogate pair too, is '?'.
void AAnsiEn(std::u16string_view wide, char* destino);

// The text control joins lines with these; neither has an 8-bit form.
inline constexpr char16_t kSeparadorBloques = 0x2029;
inline constexpr char16_t kSeparadorLineas = 0x2028;

// Lines separated by LF (a CR anywhere is dropped: lines hold none) into
// their wide form joined by `separador`; returns how many units it wrote,
// at most ansi.size().
size_t AWideConSaltos(std::string_view ansi, char16_t separador, char16_t* destino);
// Wide lines joined by `separador`, as bytes with `salto` between lines.
std::string AAnsiConSaltos(std::u16string_view wide, char16_t separador, std::string_view salto);

// Text entering the document from outside (keys, input method, clipboard):
// every character without an 8-bit form becomes '?' (a surrogate pair one
// '?'), so what the user sees is what a save writes. CR stays CR; LF and the
// two separators become LF.
std::u16string FiltrarEntrada(std::u16string_view s);

// UTF-8 <-> Windows-1252, for texts that cross into the host system (paths,
// messages on a terminal).
std::string Utf8AAnsi(std::string_view utf8);
std::string AnsiAUtf8(std::string_view ansi);

// UTF-8 <-> UTF-16 for the program's own literals and host strings.
std::u16string Utf8AWide(std::string_view utf8);
std::string WideAUtf8(std::u16string_view wide);

}  // namespace Texto
