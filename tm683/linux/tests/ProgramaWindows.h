#pragma once
// The first bytes of a Windows program built for `maquina` (0x14C: 32-bit
// x86, 0x8664: x86-64): as far as the editor and the Wine set-up command
// read a program to learn its kind.

#include <string>

namespace pruebas {

inline std::string ProgramaWindows(unsigned maquina) {
  std::string b(64, '\0');
  b[0] = 'M', b[1] = 'Z', b[60] = 0x40;
  b += std::string("PE\0\0", 4);
  b += static_cast<char>(maquina & 0xFF);
  b += static_cast<char>(maquina >> 8);
  return b + std::string(32, '\0');
}

}  // namespace pruebas
