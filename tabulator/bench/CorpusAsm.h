#pragma once
// A generated corpus of realistic 68000 source: labels, mnemonics, operands,
// comments, "*" comment lines and blank lines, in typed (untabulated) form.

#include <cstddef>
#include <string>

namespace CorpusAsm {

// `lineas` lines joined by CR LF, the same for the same arguments.
std::string Generar(std::size_t lineas, unsigned semilla = 68000);

}  // namespace CorpusAsm
