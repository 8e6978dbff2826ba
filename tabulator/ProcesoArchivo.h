#pragma once
// A whole source file through the tabulator: what tabulate-all followed by
// Save writes for the bytes of a file.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ProcesoArchivo {

// ComoElEditor: what the editor's tabulate-all writes. PuntoFijo: the same,
// except that a line of six entries or more whose comment already ends in
// the tab the layout adds is left as it is (see Tabulator::TabularLineaEn),
// so that a text laid out once does not change when laid out again.
enum class Forma { ComoElEditor, PuntoFijo };

// Every line of `bytes` tabulated on its own; lines joined by CR LF (every
// kind of line break read as one), none added after the last.
std::string TabularTexto(std::string_view bytes, Forma forma = Forma::ComoElEditor);

// The same result handed out in consecutive pieces through one reused
// buffer, so a large file is laid out without holding its whole result.
// `bloque` returns false to stop early.
void TabularPorBloques(std::string_view bytes, const std::function<bool(std::string_view)>& bloque,
                       Forma forma = Forma::ComoElEditor);

// For a text read piece by piece: lays out the lines of `datos` that are
// certainly whole (up to its last line break, unless that is a CR whose LF
// may be in the next piece; everything when `alFinal`) and returns how many
// bytes it took. Feeding every piece with what was not taken before it gives
// the bytes of TabularTexto of the whole text. nullopt: `bloque` asked to stop.
std::optional<size_t> TabularLineasEnteras(std::string_view datos, bool alFinal,
                                           const std::function<bool(std::string_view)>& bloque,
                                           Forma forma = Forma::ComoElEditor);

// Whether tabulating would change the bytes; stops at the first difference.
bool CambiariaAlTabular(std::string_view bytes, Forma forma = Forma::ComoElEditor);

}  // namespace ProcesoArchivo
