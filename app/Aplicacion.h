#pragma once
// How the program names itself to the system (the desktop and the window
// system), set once before the first window is created.

namespace Aplicacion {

// The program's name ("zorven") and its desktop entry. No display name is
// set: the window system would add it after every title ("Error — ZORVEN"),
// and each window's title must read exactly as its caption.
void Identificar();

}  // namespace Aplicacion
