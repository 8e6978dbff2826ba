#pragma once
// The reason a system call failed, said in Spanish whatever the locale: many
// students' machines have no Spanish locale, and a box that ends in English
// ("No space left on device") is a box they cannot read.

#include <string>

namespace Motivos {

// A short Spanish sentence without the final full stop for the usual errno
// values; the system's own text (strerror) for the rest. Empty for 0.
std::string DelSistema(int codigo);

// `texto` with a full stop at its end, unless it already has one.
std::string ConPunto(std::string texto);

}  // namespace Motivos
