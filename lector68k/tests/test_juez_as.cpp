// The size table against an independent judge: GNU as for the 68000
// (Debian's binutils-m68k-linux-gnu) assembles one line per mnemonic, size
// and sample operands; a size it accepts for some sample is a size the
// instruction has. Where the two disagree, the Motorola reference manual
// decides, and each such case is written down below with what the manual
// says.

#include "Ensamblador68k.h"
#include "Instrucciones68k.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Lector68k;

// Operands that suit the instruction at each of its sizes; an instruction
// whose sizes depend on the mode (the bit instructions) has one sample per
// mode.
const std::map<std::string, std::vector<std::string>> kMuestras = {
    {"ABCD", {"D0,D1"}},       {"ADD", {"D0,D1"}},          {"ADDA", {"D0,A1"}},
    {"ADDI", {"#1,D0"}},       {"ADDQ", {"#1,D0"}},         {"ADDX", {"D0,D1"}},
    {"AND", {"D0,D1"}},        {"ANDI", {"#1,D0"}},         {"ASL", {"D0,D1", "(A0)"}},
    {"ASR", {"D0,D1", "(A0)"}}, {"Bcc", {"1b"}},       {"BCHG", {"D0,D1", "D0,(A0)"}},
    {"BCLR", {"D0,D1", "D0,(A0)"}}, {"BRA", {"1b"}},   {"BSET", {"D0,D1", "D0,(A0)"}},
    {"BSR", {"1b"}},      {"BTST", {"D0,D1", "D0,(A0)"}}, {"CHK", {"D0,D1"}},
    {"CLR", {"D0"}},           {"CMP", {"D0,D1"}},          {"CMPA", {"D0,A1"}},
    {"CMPI", {"#1,D0"}},       {"CMPM", {"(A0)+,(A1)+"}},   {"DBcc", {"D0,1b"}},
    {"DBRA", {"D0,1b"}},  {"DIVS", {"D0,D1"}},         {"DIVU", {"D0,D1"}},
    {"EOR", {"D0,D1"}},        {"EORI", {"#1,D0"}},         {"EXG", {"D0,D1"}},
    {"EXT", {"D0"}},           {"ILLEGAL", {""}},           {"JMP", {"(A0)"}},
    {"JSR", {"(A0)"}},         {"LEA", {"(A0),A1"}},        {"LINK", {"A6,#-4"}},
    {"LSL", {"D0,D1", "(A0)"}}, {"LSR", {"D0,D1", "(A0)"}}, {"MOVE", {"D0,D1"}},
    {"MOVEA", {"D0,A1"}},      {"MOVEM", {"D0-D1,-(A7)"}},  {"MOVEP", {"D0,0(A0)"}},
    {"MOVEQ", {"#1,D0"}},      {"MULS", {"D0,D1"}},         {"MULU", {"D0,D1"}},
    {"NBCD", {"D0"}},          {"NEG", {"D0"}},             {"NEGX", {"D0"}},
    {"NOP", {""}},             {"NOT", {"D0"}},             {"OR", {"D0,D1"}},
    {"ORI", {"#1,D0"}},        {"PEA", {"(A0)"}},           {"RESET", {""}},
    {"ROL", {"D0,D1", "(A0)"}}, {"ROR", {"D0,D1", "(A0)"}}, {"ROXL", {"D0,D1", "(A0)"}},
    {"ROXR", {"D0,D1", "(A0)"}}, {"RTE", {""}},             {"RTR", {""}},
    {"RTS", {""}},             {"SBCD", {"D0,D1"}},         {"Scc", {"D0"}},
    {"STOP", {"#9984"}},       {"SUB", {"D0,D1"}},          {"SUBA", {"D0,A1"}},
    {"SUBI", {"#1,D0"}},       {"SUBQ", {"#1,D0"}},         {"SUBX", {"D0,D1"}},
    {"SWAP", {"D0"}},          {"TAS", {"D0"}},             {"TRAP", {"#1"}},
    {"TRAPV", {""}},           {"TST", {"D0"}},             {"UNLK", {"A6"}},
};

constexpr std::pair<char, uint8_t> kSufijos[] = {{0, kSinSufijo}, {'B', kByte}, {'W', kPalabra}, {'L', kLargo},
                                                 {'S', kCorto}};

// Where the judge and the table part, and why the table is right: the
// spelling, then what the judge does.
const std::map<std::string, std::string> kDesacuerdos = {
    // The manual gives EXG the size Long ("Size = (Long)"); GNU as knows
    // only the unsized spelling.
    {"EXG.L", "rechaza"},
    // ABCD is "Size = (Byte)" in the manual; GNU as takes no suffix on it.
    {"ABCD.B", "rechaza"},
    // JMP and JSR are "Unsized" in the manual; GNU as takes .L and .S as
    // the size of the address.
    {"JMP.L", "acepta"},
    {"JMP.S", "acepta"},
    {"JSR.L", "acepta"},
    {"JSR.S", "acepta"},
    // The manual's condition table gives HS and LO as the other names of CC
    // and CS; GNU as knows them for Bcc and DBHS but not DBLO, SHS or SLO.
    {"DBLO", "rechaza"},
    {"DBLO.W", "rechaza"},
    {"SHS", "rechaza"},
    {"SHS.B", "rechaza"},
    {"SLO", "rechaza"},
    {"SLO.B", "rechaza"},
};

TEST(JuezAs, CadaTamannoDeCadaInstruccionComoLoJuzgaGnuAs) {
  if (!juez68k::Instalado())
    GTEST_SKIP() << juez68k::Ensamblador() << " no está instalado (paquete binutils-m68k-linux-gnu)";
  // One line a case; the judge names the lines it refuses.
  struct Caso {
    std::string escrito;  // "MOVE.B"
    bool tabla;
  };
  std::vector<Caso> casos;      // by spelling and size
  std::vector<size_t> deLinea;  // line of the source -> case
  std::ostringstream fuente;
  for (const Instruccion& fila : TodasLasInstrucciones()) {
    const auto muestras = kMuestras.find(std::string(fila.nombre));
    ASSERT_NE(muestras, kMuestras.end()) << "sin operandos de muestra: " << fila.nombre;
    for (std::string_view nombre : Grafias(fila)) {
      for (const auto& [letra, bit] : kSufijos) {
        std::string escrito(nombre);
        if (letra != 0) escrito += std::string(".") + letra;
        casos.push_back({escrito, (fila.tamannos & bit) != 0});
        for (const std::string& m : muestras->second) {
          // Each line its own target, so that a short branch reaches it.
          fuente << "1:\t" << escrito << " " << m << "\n";
          deLinea.push_back(casos.size() - 1);
        }
      }
    }
  }
  const pruebas::CarpetaTemporal carpeta;
  const std::vector<std::string> errores = juez68k::Errores(fuente.str(), deLinea.size(), carpeta.ruta().string());
  std::set<size_t> rechazadas;
  for (size_t l = 0; l < errores.size(); ++l)
    if (!errores[l].empty()) rechazadas.insert(l);
  ASSERT_FALSE(rechazadas.empty()) << "el juez no rechazó nada: no se le pudo preguntar";

  std::vector<bool> acepta(casos.size(), false);
  for (size_t l = 0; l < deLinea.size(); ++l)
    if (deLinea[l] != SIZE_MAX && !rechazadas.count(l)) acepta[deLinea[l]] = true;
  std::set<std::string> vistos;
  for (size_t i = 0; i < casos.size(); ++i) {
    const auto d = kDesacuerdos.find(casos[i].escrito);
    if (d != kDesacuerdos.end()) {
      vistos.insert(d->first);
      EXPECT_EQ(acepta[i], d->second == "acepta") << casos[i].escrito << ": el juez ya no discrepa del manual";
      EXPECT_NE(acepta[i], casos[i].tabla) << casos[i].escrito;
      continue;
    }
    EXPECT_EQ(casos[i].tabla, acepta[i]) << casos[i].escrito << (acepta[i] ? ": el juez lo acepta" : ": el juez lo rechaza");
  }
  EXPECT_EQ(vistos.size(), kDesacuerdos.size());
}

}  // namespace
