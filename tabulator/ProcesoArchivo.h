#pragma once
// A whole source file through the tabulator: what tabulate-all followed by
// Save writes for the bytes of a file.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ProcesoArchivo {

// Every line of `bytes` tabulated on its own; lines joined by CR LF (every
// kind of line break read as one), none added after the last.
std::string TabularTexto(std::string_view bytes);

// The same result handed out in consecutive pieces through one reused
// buffer, so a large file is laid out without holding its whole result.
// `bloque` returns false to stop early.
void TabularPorBloques(std::string_view bytes, const std::function<bool(std::string_view)>& bloque);

// For a text read piece by piece: lays out the lines of `datos` that are
// certainly whole (up to its last line break, unless that is a CR whose LF
// may be in the next piece; everything when `alFinal`) and returns how many
// bytes it took. Feeding every piece with what was not taken before it gives
// the bytes of TabularTexto of the whole text. nullopt: `bloque` asked to stop.
std::optional<size_t> TabularLineasEnteras(std::string_view datos, bool alFinal,
                                           const std::function<bool(std::string_view)>& bloque);

// Whether tabulating would change the bytes; stops at the first difference.
bool CambiariaAlTabular(std::string_view bytes);

}  // namespace ProcesoArchivo
