// The instruction and directive tables as the reference and the course
// assemblers give them (the size of each against GNU as is in
// test_juez_as.cpp).

#include "Operaciones68k.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace Lector68k;

// Sizes as letters: "-" written without one, then B W L S.
std::string Tamannos(std::string_view nombre) {
  // The lookup gives a null instruccion for a name that is no instruction; it becomes "?" so the
  // table of cases can hold unknown names too.
  const Instruccion* i = BuscarOperacion(nombre).instruccion;
  if (i == nullptr) return "?";
  std::string r;
  // The bits are tested in a fixed order, so equal masks always give equal strings.
  if (i->tamannos & kSinSufijo) r += '-';
  if (i->tamannos & kByte) r += 'B';
  if (i->tamannos & kPalabra) r += 'W';
  if (i->tamannos & kLargo) r += 'L';
  if (i->tamannos & kCorto) r += 'S';
  // The minimum and maximum operand counts close the string: MOVE gives "-BWL22", while ASL gives
  // "-BWL12" because it takes either one operand in memory or a count and a register.
  return r + std::to_string(i->minimoOperandos) + std::to_string(i->maximoOperandos);
}

TEST(Instrucciones, TamannosYOperandosDelManual) {
  // A few names are in lower or mixed case on purpose: the lookup must ignore case.
  const std::pair<const char*, const char*> casos[] = {
      {"MOVE", "-BWL22"}, {"movea", "-WL22"}, {"MOVEQ", "-L22"},  {"MOVEM", "-WL22"}, {"MOVEP", "-WL22"},
      {"LEA", "-L22"},    {"PEA", "-L11"},    {"JMP", "-11"},     {"JSR", "-11"},     {"SWAP", "-W11"},
      {"EXG", "-L22"},    {"EXT", "-WL11"},   {"ABCD", "-B22"},   {"SBCD", "-B22"},   {"NBCD", "-B11"},
      {"TAS", "-B11"},    {"MULU", "-W22"},   {"DIVS", "-W22"},   {"CHK", "-W22"},    {"LINK", "-W22"},
      {"UNLK", "-11"},    {"TRAP", "-11"},    {"STOP", "-11"},    {"RTS", "-00"},     {"ILLEGAL", "-00"},
      {"TRAPV", "-00"},   {"RESET", "-00"},   {"ASL", "-BWL12"},  {"ROXR", "-BWL12"}, {"BTST", "-BL22"},
      {"BCHG", "-BL22"},  {"CMPM", "-BWL22"}, {"ADDQ", "-BWL22"}, {"CLR", "-BWL11"},  {"BRA", "-BWS11"},
      {"BSR", "-BWS11"},  {"BEQ", "-BWS11"},  {"bhs", "-BWS11"},  {"BLO", "-BWS11"},  {"DBRA", "-W22"},
      {"DBF", "-W22"},    {"DBT", "-W22"},    {"DBLO", "-W22"},   {"ST", "-B11"},     {"SF", "-B11"},
      {"SHS", "-B11"},    {"Seq", "-B11"},
      // No branch on "true" or "false", and no 68010 / 68020 instruction.
      {"BT", "?"},        {"BF", "?"},        {"EXTB", "?"},      {"MOVEC", "?"},     {"RTD", "?"},
      {"BKPT", "?"},      {"CAS", "?"},       {"MOVEE", "?"},     {"", "?"},          {"MOVEQUE", "?"},
  };
  for (const auto& [nombre, esperado] : casos) EXPECT_EQ(Tamannos(nombre), esperado) << nombre;
}

// Compares addresses, not contents: each spelling must lead back to the very row that lists it.
// The loop therefore takes the rows by reference, since a copy would have another address. A
// spelling claimed by two rows would fail for one of them.
TEST(Instrucciones, CadaGrafiaDeUnaFamiliaDaSuFila) {
  for (const Instruccion& fila : TodasLasInstrucciones())
    for (std::string_view g : Grafias(fila)) EXPECT_EQ(BuscarOperacion(g).instruccion, &fila) << g;
  const Instruccion* bcc = BuscarOperacion("BNE").instruccion;
  // Stops the test here if the name is not found, since the next line dereferences the pointer.
  ASSERT_NE(bcc, nullptr);
  EXPECT_EQ(Grafias(*bcc).size(), 16u);  // 14 conditions and HS, LO
  // Two more than the branches: DBcc and Scc also accept the conditions T and F, so 16 + 2 = 18.
  EXPECT_EQ(Grafias(*BuscarOperacion("DBNE").instruccion).size(), 18u);
  EXPECT_EQ(Grafias(*BuscarOperacion("SNE").instruccion).size(), 18u);
}

// A zero character means that no suffix was written, which has a bit of its own. An unknown letter
// gives 0, no bit at all, so testing it against a row's tamannos never matches.
TEST(Instrucciones, LetraDeTamanno) {
  EXPECT_EQ(BitDeTamanno(0), kSinSufijo);
  EXPECT_EQ(BitDeTamanno('b'), kByte);
  EXPECT_EQ(BitDeTamanno('W'), kPalabra);
  EXPECT_EQ(BitDeTamanno('l'), kLargo);
  EXPECT_EQ(BitDeTamanno('S'), kCorto);
  EXPECT_EQ(BitDeTamanno('X'), 0);
}

TEST(Directivas, LasDeLosEnsambladoresDeCurso) {
  // The ones real course files use that the reader must know, and the
  // older list's.
  const char* conocidas[] = {
      "SIMHALT", "IF",     "ELSE",    "ENDIF",   "REPT",    "ENDR",  "=",       "EQUR",   "REG",   "DCB",
      "BINCLUDE", "INCBIN", "ALIGN",  "CNOP",    "OPT",     "LIST",  "NOLIST",  "RS",     "OFFSET", "ORG",
      "EQU",     "SET",    "DC",      "DS",      "END",     "SECTION", "INCLUDE", "MACRO", "ENDM",  "MEXIT",
      "XDEF",    "XREF",   "EVEN",    "RORG",    "RSRESET", "RSSET", "IFEQ",    "IFNE",   "IFGT",  "IFGE",
      "IFLT",    "IFLE",   "IFD",     "IFND",    "IFC",     "IFNC",  "ENDC",    "TTL",    "IDNT",  "PAGE",
      "SPC",     "FAIL",   "CPU",     "MACHINE", "simhalt", "Equ",
  };
  for (const char* d : conocidas) EXPECT_NE(BuscarOperacion(d).directiva, nullptr) << d;
  // Near misses: a known name with letters added, a lone dot, an instruction with or without a
  // dot, and DC.B, because the size must be split off before the lookup.
  for (const char* n : {"MOVE", "RTS", "DC.B", "", "MACROS", "ENDIFF", ".", ".MOVE"})
    EXPECT_EQ(BuscarOperacion(n).directiva, nullptr) << n;
  // With a leading dot, as GNU as and others write them; GNU as's own only so.
  for (const char* d : {".align", ".MACRO", ".endm", ".ascii", ".globl", ".even", ".org", ".pushsection",
                        ".POPSECTION"})
    EXPECT_NE(BuscarOperacion(d).directiva, nullptr) << d;
  // GNU names without their dot, and dotted names that are too long or unknown.
  for (const char* n : {"ASCII", "globl", "BYTE", "pushsection", ".pushsections", ".MOVEMOVEM"})
    EXPECT_EQ(BuscarOperacion(n).directiva, nullptr) << n;
  // A NUL byte is no blank to skip.
  for (std::string_view n : {std::string_view("\0RTS", 4), std::string_view("RT\0S", 4),
                             std::string_view(".\0\0\0\0\0\0\0\0\0EVEN", 14)}) {
    // The lengths are given explicitly above because a view built from a plain literal would end
    // at the first NUL and never carry it into the lookup.
    EXPECT_EQ(BuscarOperacion(n).directiva, nullptr);
    EXPECT_EQ(BuscarOperacion(n).instruccion, nullptr);
  }
}

// A name in both tables would make a line's meaning depend on which was searched first, so the two
// must not overlap.
TEST(Directivas, NingunaEsInstruccionYNingunaSeRepite) {
  std::set<std::string_view> vistas;
  for (const Directiva& d : TodasLasDirectivas()) {
    EXPECT_EQ(BuscarOperacion(d.nombre).instruccion, nullptr) << d.nombre;
    // insert reports false in second when the name is already there, which is how a repeated row
    // shows up.
    EXPECT_TRUE(vistas.insert(d.nombre).second) << d.nombre;
  }
  // These dereference the result without a check, so the names must stay in the table; the
  // previous test looks up the same four.
  EXPECT_TRUE(BuscarOperacion("DC").directiva->conTamanno);
  EXPECT_TRUE(BuscarOperacion("ENDM").directiva->sinOperandos);
  EXPECT_TRUE(BuscarOperacion("EQU").directiva->defineEtiqueta);
  EXPECT_FALSE(BuscarOperacion("ORG").directiva->sinOperandos);
}

}  // namespace
