#include "Instrucciones68k.h"

#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <vector>

namespace Lector68k {
namespace {

constexpr uint8_t S = kSinSufijo, B = kByte, W = kPalabra, L = kLargo, C = kCorto;

// From the M68000 family programmer's reference, 68000 column. "Unsized"
// instructions take no suffix at all; an instruction with one size also
// takes it written out (SWAP.W, EXG.L, LEA.L, MOVEQ.L).
constexpr Instruccion kTabla[] = {
    {"ABCD", S | B, 2, 2},          {"ADD", S | B | W | L, 2, 2},   {"ADDA", S | W | L, 2, 2},
    {"ADDI", S | B | W | L, 2, 2},  {"ADDQ", S | B | W | L, 2, 2},  {"ADDX", S | B | W | L, 2, 2},
    {"AND", S | B | W | L, 2, 2},   {"ANDI", S | B | W | L, 2, 2},  {"ASL", S | B | W | L, 1, 2},
    {"ASR", S | B | W | L, 1, 2},   {"Bcc", S | C | B | W, 1, 1},   {"BCHG", S | B | L, 2, 2},
    {"BCLR", S | B | L, 2, 2},      {"BRA", S | C | B | W, 1, 1},   {"BSET", S | B | L, 2, 2},
    {"BSR", S | C | B | W, 1, 1},   {"BTST", S | B | L, 2, 2},      {"CHK", S | W, 2, 2},
    {"CLR", S | B | W | L, 1, 1},   {"CMP", S | B | W | L, 2, 2},   {"CMPA", S | W | L, 2, 2},
    {"CMPI", S | B | W | L, 2, 2},  {"CMPM", S | B | W | L, 2, 2},  {"DBcc", S | W, 2, 2},
    {"DBRA", S | W, 2, 2},          {"DIVS", S | W, 2, 2},          {"DIVU", S | W, 2, 2},
    {"EOR", S | B | W | L, 2, 2},   {"EORI", S | B | W | L, 2, 2},  {"EXG", S | L, 2, 2},
    {"EXT", S | W | L, 1, 1},       {"ILLEGAL", S, 0, 0},           {"JMP", S, 1, 1},
    {"JSR", S, 1, 1},               {"LEA", S | L, 2, 2},           {"LINK", S | W, 2, 2},
    {"LSL", S | B | W | L, 1, 2},   {"LSR", S | B | W | L, 1, 2},   {"MOVE", S | B | W | L, 2, 2},
    {"MOVEA", S | W | L, 2, 2},     {"MOVEM", S | W | L, 2, 2},     {"MOVEP", S | W | L, 2, 2},
    {"MOVEQ", S | L, 2, 2},         {"MULS", S | W, 2, 2},          {"MULU", S | W, 2, 2},
    {"NBCD", S | B, 1, 1},          {"NEG", S | B | W | L, 1, 1},   {"NEGX", S | B | W | L, 1, 1},
    {"NOP", S, 0, 0},               {"NOT", S | B | W | L, 1, 1},   {"OR", S | B | W | L, 2, 2},
    {"ORI", S | B | W | L, 2, 2},   {"PEA", S | L, 1, 1},           {"RESET", S, 0, 0},
    {"ROL", S | B | W | L, 1, 2},   {"ROR", S | B | W | L, 1, 2},   {"ROXL", S | B | W | L, 1, 2},
    {"ROXR", S | B | W | L, 1, 2},  {"RTE", S, 0, 0},               {"RTR", S, 0, 0},
    {"RTS", S, 0, 0},               {"SBCD", S | B, 2, 2},          {"Scc", S | B, 1, 1},
    {"STOP", S, 1, 1},              {"SUB", S | B | W | L, 2, 2},   {"SUBA", S | W | L, 2, 2},
    {"SUBI", S | B | W | L, 2, 2},  {"SUBQ", S | B | W | L, 2, 2},  {"SUBX", S | B | W | L, 2, 2},
    {"SWAP", S | W, 1, 1},          {"TAS", S | B, 1, 1},           {"TRAP", S, 1, 1},
    {"TRAPV", S, 0, 0},             {"TST", S | B | W | L, 1, 1},   {"UNLK", S, 1, 1},
};

// The conditions, with the synonyms HS (CC) and LO (CS). T and F are no
// branch conditions (BRA is the branch always; there is no branch never).
constexpr std::string_view kCondiciones[] = {"T",  "F",  "HI", "LS", "CC", "HS", "CS", "LO", "NE", "EQ",
                                             "VC", "VS", "PL", "MI", "GE", "LT", "GT", "LE"};

bool EsCondicion(std::string_view c, bool conTyF) {
  for (std::string_view k : kCondiciones)
    if (k == c) return conTyF || (k != "T" && k != "F");
  return false;
}

std::vector<std::string_view> Familia(std::string_view prefijo, bool conTyF) {
  // Owns the spellings for the life of the process; a deque never moves them.
  static std::deque<std::string> guardadas;
  std::vector<std::string_view> r;
  for (std::string_view k : kCondiciones) {
    if (!conTyF && (k == "T" || k == "F")) continue;
    guardadas.push_back(std::string(prefijo) + std::string(k));
    r.push_back(guardadas.back());
  }
  return r;
}

const Instruccion& Fila(std::string_view nombre) {
  for (const Instruccion& i : kTabla)
    if (i.nombre == nombre) return i;
  return kTabla[0];
}

// Plain rows in capitals, sorted, for the look-up.
const std::vector<const Instruccion*>& Ordenadas() {
  static const std::vector<const Instruccion*> t = [] {
    std::vector<const Instruccion*> v;
    for (const Instruccion& i : kTabla)
      if (!i.nombre.ends_with("cc")) v.push_back(&i);
    std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->nombre < b->nombre; });
    return v;
  }();
  return t;
}

}  // namespace

std::span<const Instruccion> TodasLasInstrucciones() { return kTabla; }

uint8_t BitDeTamanno(char letra) {
  switch (letra) {
    case 0: return kSinSufijo;
    case 'B': case 'b': return kByte;
    case 'W': case 'w': return kPalabra;
    case 'L': case 'l': return kLargo;
    case 'S': case 's': return kCorto;
    default: return 0;
  }
}

const Instruccion* BuscarInstruccion(std::string_view nombre) {
  if (nombre.empty() || nombre.size() > 7) return nullptr;
  std::array<char, 8> m{};
  for (size_t i = 0; i < nombre.size(); ++i) {
    const char c = nombre[i];
    m[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  const std::string_view n(m.data(), nombre.size());
  const auto& t = Ordenadas();
  const auto it = std::lower_bound(t.begin(), t.end(), n, [](auto* a, std::string_view b) { return a->nombre < b; });
  if (it != t.end() && (*it)->nombre == n) return *it;
  if (n.size() >= 2 && n[0] == 'B' && EsCondicion(n.substr(1), false)) return &Fila("Bcc");
  if (n.size() >= 3 && n[0] == 'D' && n[1] == 'B' && EsCondicion(n.substr(2), true)) return &Fila("DBcc");
  if (n.size() >= 2 && n[0] == 'S' && EsCondicion(n.substr(1), true)) return &Fila("Scc");
  return nullptr;
}

std::span<const std::string_view> Grafias(const Instruccion& fila) {
  static const std::vector<std::string_view> bcc = Familia("B", false);
  static const std::vector<std::string_view> dbcc = Familia("DB", true);
  static const std::vector<std::string_view> scc = Familia("S", true);
  if (fila.nombre == "Bcc") return bcc;
  if (fila.nombre == "DBcc") return dbcc;
  if (fila.nombre == "Scc") return scc;
  return {&fila.nombre, 1};
}

}  // namespace Lector68k
