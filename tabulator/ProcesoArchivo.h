#pragma once
// A whole source file through the tabulator: what tabulate-all followed by
// Save writes for the bytes of a file.

#include <functional>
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

// Whether tabulating would change the bytes; stops at the first difference.
bool CambiariaAlTabular(std::string_view bytes);

}  // namespace ProcesoArchivo
