/*
 * Describes the instruction set as constant data: sets of sizes and addressing modes make up
 * forms, and each row of the table ties a mnemonic to its list of forms. Mnemonics with the same
 * operands share one list, so an edit to a list reaches every row that names it. Instruccion's
 * constructor derives a row's sizes and operand counts from its forms, and the marking code tests
 * those before it looks at the modes. Grafias spells out the condition families, and BitDeTamanno
 * turns a written suffix into the bit tested against a row.
 */
#include "Instrucciones68k.h"

#include <deque>
#include <string>
#include <vector>

namespace Lector68k {
namespace {

namespace G = Grupo;

// Every set includes kSinSufijo, because leaving the size out is accepted for all these forms;
// without that bit, a plain "ADD D0,D1" would be marked.
constexpr uint8_t kBWL = kSinSufijo | kByte | kPalabra | kLargo;
constexpr uint8_t kWL = kSinSufijo | kPalabra | kLargo;
constexpr uint8_t kSoloB = kSinSufijo | kByte;
constexpr uint8_t kSoloW = kSinSufijo | kPalabra;
constexpr uint8_t kSoloL = kSinSufijo | kLargo;

constexpr Modos D = Bit(Modo::Dn), A = Bit(Modo::An), I = Bit(Modo::Inmediato), Pre = Bit(Modo::Predecremento),
                Post = Bit(Modo::Postincremento), Desp = Bit(Modo::Desplazamiento), Abs = Bit(Modo::Absoluto),
                Sr = Bit(Modo::SR), Ccr = Bit(Modo::CCR), Usp = Bit(Modo::USP), Lista = Bit(Modo::Lista);

// The forms of each instruction, from the reference manual's tables of
// addressing modes; the conveniences assemblers take sit beside them.
constexpr Forma kAdd[] = {
    {kBWL, 2, {G::kTodos, D}},
    {kBWL, 2, {D, G::kMemoriaAlterable}},
    {kWL, 2, {G::kTodos, A}},            // ADDA
    {kBWL, 2, {I, G::kDatosAlterable}},  // ADDI
};
constexpr Forma kAdda[] = {{kWL, 2, {G::kTodos, A}}};
constexpr Forma kAddi[] = {{kBWL, 2, {I, G::kDatosAlterable}}};
// The first range belongs to the immediate and the second to the destination, in the order of the
// operands.
constexpr Forma kAddq[] = {{kBWL, 2, {I, G::kAlterable}, {Rango::Rapido, Rango::Datos}}};
// Both operands are registers or both are predecrements; two forms are needed because a single one
// with D | Pre would let them mix.
constexpr Forma kAddx[] = {{kBWL, 2, {D, D}}, {kBWL, 2, {Pre, Pre}}};
constexpr Forma kAbcd[] = {{kSoloB, 2, {D, D}}, {kSoloB, 2, {Pre, Pre}}};
constexpr Forma kCmp[] = {
    {kBWL, 2, {G::kTodos, D}},
    {kWL, 2, {G::kTodos, A}},            // CMPA
    {kBWL, 2, {I, G::kDatosAlterable}},  // CMPI
    {kBWL, 2, {Post, Post}},             // CMPM
};
constexpr Forma kCmpm[] = {{kBWL, 2, {Post, Post}}};
// Also serves OR. The CCR takes a byte and the whole SR a word, hence a form for each.
constexpr Forma kAnd[] = {
    {kBWL, 2, {G::kDatos, D}},
    {kBWL, 2, {D, G::kMemoriaAlterable}},
    {kBWL, 2, {I, G::kDatosAlterable}},  // ANDI
    {kSoloB, 2, {I, Ccr}},
    {kSoloW, 2, {I, Sr}},
};
constexpr Forma kAndi[] = {
    {kBWL, 2, {I, G::kDatosAlterable}},
    {kSoloB, 2, {I, Ccr}},
    {kSoloW, 2, {I, Sr}},
};
// Unlike AND, there is no form from memory to a data register: the source is a data register or an
// immediate.
constexpr Forma kEor[] = {
    {kBWL, 2, {D, G::kDatosAlterable}},
    {kBWL, 2, {I, G::kDatosAlterable}},  // EORI
    {kSoloB, 2, {I, Ccr}},
    {kSoloW, 2, {I, Sr}},
};
// Shifts in memory take one operand, move by one bit and work on words only. The one-operand forms
// bring the row's minimum down to 1, so "ASL (A0)" passes the count check.
constexpr Forma kDesplaza[] = {
    {kBWL, 2, {D, D}},
    {kBWL, 2, {I, D}, {Rango::Cuenta, Rango::Datos}},
    {kSoloW, 1, {G::kMemoriaAlterable}},
    // A data register alone, shifted by one: the Amiga assemblers take it
    // for #1,Dn.
    {kBWL, 1, {D}},
};
// The destination decides the size: a data register is handled as a long, with bits 0 to 31, and
// memory as a byte, with bits 0 to 7.
constexpr Forma kBitCambia[] = {
    {kSoloL, 2, {D | I, D}, {Rango::BitRegistro, Rango::Datos}},
    {kSoloB, 2, {D | I, G::kMemoriaAlterable}, {Rango::BitMemoria, Rango::Datos}},
};
// BTST only reads its destination, so that need not be alterable. With the bit number in a
// register it may even be an immediate; with an immediate bit number, `& ~I` rules that out.
constexpr Forma kBtst[] = {
    {kSoloL, 2, {D | I, D}, {Rango::BitRegistro, Rango::Datos}},
    {kSoloB, 2, {D, G::kMemoria}},
    {kSoloB, 2, {I, G::kMemoria & ~I}, {Rango::BitMemoria, Rango::Datos}},
};
// kCorto is found in this list alone, and Errores relies on that to add its remark about .L to the
// message.
constexpr Forma kBcc[] = {{kSinSufijo | kCorto | kByte | kPalabra, 1, {Abs}}};
constexpr Forma kDbcc[] = {{kSoloW, 2, {D, Abs}}};
// Also serves the multiplications and divisions, which on the 68000 take a word source and a data
// register.
constexpr Forma kChk[] = {{kSoloW, 2, {G::kDatos, D}}};
constexpr Forma kUnario[] = {{kBWL, 1, {G::kDatosAlterable}}};
constexpr Forma kUnarioB[] = {{kSoloB, 1, {G::kDatosAlterable}}};
constexpr Forma kExg[] = {{kSoloL, 2, {D | A, D | A}}};
constexpr Forma kExt[] = {{kWL, 1, {D}}};
constexpr Forma kSwap[] = {{kSoloW, 1, {D}}};
constexpr Forma kSalto[] = {{kSinSufijo, 1, {G::kControl}}};
constexpr Forma kLea[] = {{kSoloL, 2, {G::kControl, A}}};
constexpr Forma kPea[] = {{kSoloL, 1, {G::kControl}}};
constexpr Forma kLink[] = {{kSoloW, 2, {A, I}, {Rango::Datos, Rango::Link}}};
constexpr Forma kUnlk[] = {{kSinSufijo, 1, {A}}};
// Writing the CCR takes a word here, although ANDI to it takes a byte. There is no form that reads
// the CCR, since that came with the 68010.
constexpr Forma kMove[] = {
    {kBWL, 2, {G::kTodos, G::kDatosAlterable}},
    {kWL, 2, {G::kTodos, A}},  // MOVEA
    {kSoloW, 2, {G::kDatos, Ccr}},
    {kSoloW, 2, {G::kDatos, Sr}},
    {kSoloW, 2, {Sr, G::kDatosAlterable}},
    {kSoloL, 2, {A, Usp}},
    {kSoloL, 2, {Usp, A}},
};
constexpr Forma kMovea[] = {{kWL, 2, {G::kTodos, A}}};
// A register alone is a list of one, so D and A stand beside Lista. Saving allows predecrement and
// loading allows postincrement, the pair used for pushing to and popping from a stack.
constexpr Forma kMovem[] = {
    {kWL, 2, {D | A | Lista, G::kControlAlterable | Pre}},
    {kWL, 2, {G::kControl | Post, D | A | Lista}},
};
constexpr Forma kMovep[] = {{kWL, 2, {D, Desp}}, {kWL, 2, {Desp, D}}};
constexpr Forma kMoveq[] = {{kSoloL, 2, {I, D}, {Rango::Moveq, Rango::Datos}}};
// With no operands the row's maximum is 0, which makes LeerLinea take anything after the mnemonic
// as a comment.
constexpr Forma kSolo[] = {{kSinSufijo, 0, {}}};
constexpr Forma kStop[] = {{kSinSufijo, 1, {I}, {Rango::Palabra}}};
constexpr Forma kTrap[] = {{kSinSufijo, 1, {I}, {Rango::Vector}}};


// The 68000 column of the reference. "Unsized" instructions take no suffix
// at all; an instruction with one size also takes it written out (SWAP.W,
// EXG.L, LEA.L, MOVEQ.L).
constexpr Instruccion kTabla[] = {
    {"ABCD", kAbcd},      {"ADD", kAdd},        {"ADDA", kAdda},      {"ADDI", kAddi},      {"ADDQ", kAddq},
    {"ADDX", kAddx},      {"AND", kAnd},        {"ANDI", kAndi},      {"ASL", kDesplaza},   {"ASR", kDesplaza},
    {"Bcc", kBcc},        {"BCHG", kBitCambia}, {"BCLR", kBitCambia}, {"BRA", kBcc},        {"BSET", kBitCambia},
    {"BSR", kBcc},        {"BTST", kBtst},      {"CHK", kChk},        {"CLR", kUnario},     {"CMP", kCmp},
    {"CMPA", kAdda},      {"CMPI", kAddi},      {"CMPM", kCmpm},      {"DBcc", kDbcc},      {"DBRA", kDbcc},
    {"DIVS", kChk},       {"DIVU", kChk},       {"EOR", kEor},        {"EORI", kAndi},      {"EXG", kExg},
    {"EXT", kExt},        {"ILLEGAL", kSolo},   {"JMP", kSalto},      {"JSR", kSalto},      {"LEA", kLea},
    {"LINK", kLink},      {"LSL", kDesplaza},   {"LSR", kDesplaza},   {"MOVE", kMove},      {"MOVEA", kMovea},
    {"MOVEM", kMovem},    {"MOVEP", kMovep},    {"MOVEQ", kMoveq},    {"MULS", kChk},       {"MULU", kChk},
    {"NBCD", kUnarioB},   {"NEG", kUnario},     {"NEGX", kUnario},    {"NOP", kSolo},       {"NOT", kUnario},
    {"OR", kAnd},         {"ORI", kAndi},       {"PEA", kPea},        {"RESET", kSolo},     {"ROL", kDesplaza},
    {"ROR", kDesplaza},   {"ROXL", kDesplaza},  {"ROXR", kDesplaza},  {"RTE", kSolo},       {"RTR", kSolo},
    {"RTS", kSolo},       {"SBCD", kAbcd},      {"Scc", kUnarioB},    {"STOP", kStop},      {"SUB", kAdd},
    {"SUBA", kAdda},      {"SUBI", kAddi},      {"SUBQ", kAddq},      {"SUBX", kAddx},      {"SWAP", kSwap},
    {"TAS", kUnarioB},    {"TRAP", kTrap},      {"TRAPV", kSolo},     {"TST", kUnario},     {"UNLK", kUnlk},
};

// The conditions, with the synonyms HS (CC) and LO (CS). T and F are no
// branch conditions (BRA is the branch always; there is no branch never).
constexpr std::string_view kCondiciones[] = {"T",  "F",  "HI", "LS", "CC", "HS", "CS", "LO", "NE", "EQ",
                                             "VC", "VS", "PL", "MI", "GE", "LT", "GT", "LE"};

// Gives the prefix joined to each condition: 18 spellings, or 16 without T and F.
std::vector<std::string_view> Familia(std::string_view prefijo, bool conTyF) {
  // Owns the spellings for the life of the process; a deque never moves them.
  static std::deque<std::string> guardadas;
  std::vector<std::string_view> r;
  for (std::string_view k : kCondiciones) {
    if (!conTyF && (k == "T" || k == "F")) continue;
    // The string is stored first and the view taken from the stored copy. In a vector, growth
    // would move short strings, whose text lies inside the object, and leave earlier views
    // dangling.
    guardadas.push_back(std::string(prefijo) + std::string(k));
    r.push_back(guardadas.back());
  }
  return r;
}

}  // namespace

std::span<const Instruccion> TodasLasInstrucciones() { return kTabla; }

// An unknown letter gives no bit at all, so testing it against any row's sizes fails and the
// suffix is marked.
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

// The first call builds all three lists, whichever row it asks for; later calls reuse them.
std::span<const std::string_view> Grafias(const Instruccion& fila) {
  static const std::vector<std::string_view> bcc = Familia("B", false);
  static const std::vector<std::string_view> dbcc = Familia("DB", true);
  static const std::vector<std::string_view> scc = Familia("S", true);
  if (fila.nombre == "Bcc") return bcc;
  if (fila.nombre == "DBcc") return dbcc;
  if (fila.nombre == "Scc") return scc;
  // This span points at the row's own nombre, so `fila` must outlive it: pass a row of the table,
  // not a temporary copy.
  return {&fila.nombre, 1};
}

}  // namespace Lector68k
