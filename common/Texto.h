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

// UTF-8 <-> Windows-1252, for texts that cross into the host system (paths,
// messages on a terminal).
std::string Utf8AAnsi(std::string_view utf8);
std::string AnsiAUtf8(std::string_view ansi);

// UTF-8 <-> UTF-16 for the program's own literals and host strings.
std::u16string Utf8AWide(std::string_view utf8);
std::string WideAUtf8(std::u16string_view wide);

}  // namespace Texto
