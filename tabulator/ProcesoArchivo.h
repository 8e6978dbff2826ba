#pragma once
// A whole source file through the tabulator: what tabulate-all followed by
// Save writes for the bytes of a file.

#include <string>
#include <string_view>

namespace ProcesoArchivo {

// Every line of `bytes` tabulated on its own; lines joined by CR LF (every
// kind of line break read as one), none added after the last.
std::string TabularTexto(std::string_view bytes);

}  // namespace ProcesoArchivo
