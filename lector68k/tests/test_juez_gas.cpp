// Every 68000 mnemonic, size and addressing mode, checked by the rules and by
// Debian's GNU assembler for the 68000, line by line. The lines are generated
// here and assembled in a temporary folder; the two verdicts must agree on at
// least 99.5% of them, and every line where they differ must fall in one of
// the classes listed below, each with the reference manual's reason.

#include "Ensamblador68k.h"

#include <Lector68k.h>

#include <EntornoPruebas.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {



// Written here from the reference manual, not taken from the rules.
std::vector<std::string> Mnemonicos() {
  std::vector<std::string> m = {
      "abcd", "add",  "adda", "addi", "addq", "addx", "and",  "andi", "asl",   "asr",   "bchg",  "bclr",
      "bset", "btst", "chk",  "clr",  "cmp",  "cmpa", "cmpi", "cmpm", "divs",  "divu",  "eor",   "eori",
      "exg",  "ext",  "illegal", "jmp", "jsr", "lea", "link", "lsl",  "lsr",   "move",  "movea", "movem",
      "movep", "moveq", "muls", "mulu", "nbcd", "neg", "negx", "nop", "not",   "or",    "ori",   "pea",
      "reset", "rol", "ror",  "roxl", "roxr", "rte",  "rtr",  "rts",  "sbcd",  "stop",  "sub",   "suba",
      "subi", "subq", "subx", "swap", "tas",  "trap", "trapv", "tst", "unlk",  "bra",   "bsr",   "dbra",
      "dbt",  "dbf",  "st",   "sf",
  };
  for (const char* c : {"hi", "ls", "cc", "hs", "cs", "lo", "ne", "eq", "vc", "vs", "pl", "mi", "ge", "lt", "gt",
                        "le"}) {
    m.push_back(std::string("b") + c);
    m.push_back(std::string("db") + c);
    m.push_back(std::string("s") + c);
  }
  return m;
}

// One operand of each addressing mode, numbers in decimal (the GNU assembler
// reads "$" as part of a name).
const std::vector<std::string> kModos = {
    "d1",     "a1",         "(a1)",          "(a1)+",  "-(a1)", "16(a1)", "4(a1,d2.w)", "(4660).w", "305419896",
    "etiq",   "8(pc)",      "4(pc,d2.w)",    "#1",     "sr",    "ccr",    "usp",        "d0-d3/a0",
};

// Values at the edges of the ranges, and a few operands no mode allows.
const std::vector<std::string> kValores = {
    "#0",          "#7",          "#8",          "#9",        "#15",        "#16",       "#31",
    "#32",         "#127",        "#128",        "#255",      "#256",       "#-1",       "#-128",
    "#-129",       "#-300",       "#300",        "#32767",    "#65535",     "#65536",    "#-32769",
    "#70000",      "32767(a1)",   "32768(a1)",   "-32769(a1)", "127(a1,d2.l)", "128(a1,d2.w)",
    "-129(a1,a2.w)", "(32767).w", "(-32768).w",  "(70000).w", "(d1)",       "4(a1,d2*2)", "a2/d7",
};

const std::vector<std::string> kTamanos = {"", ".b", ".w", ".l", ".s"};

struct Linea {
  std::string mnemonico;
  std::string tamano;
  std::vector<std::string> operandos;
  std::string Texto() const {
    std::string r = " " + mnemonico + tamano;
    for (size_t i = 0; i < operandos.size(); ++i) r += (i ? "," : " ") + operandos[i];
    return r;
  }
};

bool SinOperandos(const std::string& m) {
  for (const char* x : {"illegal", "nop", "reset", "rte", "rtr", "rts", "trapv"})
    if (m == x) return true;
  return false;
}

std::vector<Linea> Generar() {
  std::vector<Linea> lineas;
  std::vector<std::vector<std::string>> juegos = {{}};
  for (const auto& a : kModos) juegos.push_back({a});
  for (const auto& a : kValores) juegos.push_back({a});
  for (const auto& a : kModos)
    for (const auto& b : kModos) juegos.push_back({a, b});
  for (const auto& v : kValores)
    for (const auto& a : kModos) {
      juegos.push_back({v, a});
      juegos.push_back({a, v});
    }
  // After an instruction without operands, Motorola syntax reads what
  // follows as a comment: one operand is enough to show it.
  for (const auto& m : Mnemonicos())
    for (const auto& t : kTamanos)
      for (const auto& j : juegos)
        if (!SinOperandos(m) || j.size() < 2) lineas.push_back({m, t, j});
  return lineas;
}

// The editor's verdict: the line read as the reader reads it, and marked.
bool Refusa(const Linea& l) {
  static Lector68k::LineaLeida leida;
  static std::vector<Lector68k::Marca> marcas;
  const std::string texto = l.Texto();
  Lector68k::LeerLinea(texto, leida);
  marcas.clear();
  Lector68k::MarcarLinea(texto, leida, {}, 0, marcas);
  for (const auto& m : marcas)
    if (m.gravedad == Lector68k::Gravedad::Error) return true;
  return false;
}

// The assembler's message for each line it refuses ("" for a line it takes).
std::vector<std::string> RefusadasPorElEnsamblador(const std::vector<Linea>& lineas, const std::string& carpeta) {
  std::string texto;
  // A branch to a name the file does not define is resolved against address
  // 0 and goes out of reach; each line that names it defines it where it
  // stands, on the same line so that line numbers still match.
  for (const auto& l : lineas) {
    const bool etiqueta = std::find(l.operandos.begin(), l.operandos.end(), "etiq") != l.operandos.end();
    texto += (etiqueta ? " .set etiq,. ;" : "") + l.Texto() + "\n";
  }
  return juez68k::Errores(texto, lineas.size(), carpeta);
}


bool Es(const std::string& s, std::initializer_list<const char*> lista) {
  for (const char* x : lista)
    if (s == x) return true;
  return false;
}
bool Inmediato(const std::string& o) { return !o.empty() && o[0] == '#'; }
long Numero(const std::string& o) { return std::stol(o.substr(1)); }
bool Condicional(const std::string& m, const char* prefijo) { return m.rfind(prefijo, 0) == 0; }

// Where the assembler and the rules differ, by design.
struct Clase {
  const char* nombre;
  // true: the rules refuse what the assembler takes; false: the other way.
  bool refusamos;
  std::function<bool(const Linea&)> es;
};

const std::vector<Clase>& Clases() {
  static const std::vector<Clase> c = {
      {"TRAP con un vector fuera de 0 a 15: el ensamblador avisa y pone 0; el manual da 16 vectores (#0-#15)", true,
       [](const Linea& l) { return l.mnemonico == "trap" && l.operandos.size() == 1 && Inmediato(l.operandos[0]); }},
      {"MOVEM con máscara inmediata: el ensamblador la toma; la sintaxis del manual es una lista de registros", true,
       [](const Linea& l) {
         return l.mnemonico == "movem" && l.operandos.size() == 2 &&
                (Inmediato(l.operandos[0]) || Inmediato(l.operandos[1]));
       }},
      {"Inmediato negativo más ancho que el tamaño (.B #-129, .W #-32769): el ensamblador guarda los bits bajos; "
       "el operando inmediato del manual tiene el tamaño de la operación",
       true,
       [](const Linea& l) {
         for (const auto& o : l.operandos)
           if (Inmediato(o) && Numero(o) < -128) return true;
         return false;
       }},
      {"Dirección corta (.W) que no cabe en 16 bits: el ensamblador avisa y la trunca; el manual extiende el signo "
       "de una palabra",
       true, [](const Linea& l) { return std::find(l.operandos.begin(), l.operandos.end(), "(70000).w") != l.operandos.end(); }},
      {"JMP y JSR con .S o .L: el ensamblador lo toma por el tamaño del destino absoluto; en el manual JMP y JSR no "
       "tienen tamaño",
       true, [](const Linea& l) { return Es(l.mnemonico, {"jmp", "jsr"}) && Es(l.tamano, {".s", ".l"}); }},
      {"Texto tras una instrucción sin operandos (RTS D1): en la sintaxis de Motorola es un comentario; el "
       "ensamblador GNU solo toma comentarios tras «|»",
       false, [](const Linea& l) { return SinOperandos(l.mnemonico) && !l.operandos.empty(); }},
      {"Desplazamiento de un registro sin cuenta (LSL D1): los ensambladores del Amiga lo toman por LSL #1,D1; "
       "el ensamblador GNU no, y el manual solo da esa forma en memoria",
       false,
       [](const Linea& l) {
         return Es(l.mnemonico, {"asl", "asr", "lsl", "lsr", "rol", "ror", "roxl", "roxr"}) &&
                l.operandos.size() == 1 && l.operandos[0] == "d1";
       }},
      {"EXG.L y ABCD.B: el ensamblador no toma el sufijo; en el manual EXG es de tamaño largo y ABCD de byte",
       false,
       [](const Linea& l) {
         return (l.mnemonico == "exg" && l.tamano == ".l") || (l.mnemonico == "abcd" && l.tamano == ".b");
       }},
      {"DBLO, SHS y SLO: al ensamblador le faltan estos sinónimos de DBCS, SCC y SCS, que el manual da para "
       "todas las condiciones",
       false, [](const Linea& l) { return Es(l.mnemonico, {"dblo", "shs", "slo"}); }},
      {"Bifurcación a una dirección absoluta: el ensamblador no la reubica en un objeto ELF; el manual solo pide "
       "que el destino esté a su alcance",
       false,
       [](const Linea& l) {
         return (l.mnemonico[0] == 'b' || Condicional(l.mnemonico, "db")) && !l.operandos.empty() &&
                Es(l.operandos.back(), {"(4660).w", "305419896", "(32767).w", "(-32768).w"});
       }},
      {"Registro de dirección en bytes (SUB.B #n,An): el ensamblador lo toma; el manual no tiene operaciones de "
       "byte con An",
       true,
       [](const Linea& l) {
         return l.tamano == ".b" && std::find(l.operandos.begin(), l.operandos.end(), "a1") != l.operandos.end();
       }},
      {"BCHG, BCLR, BSET y BTST con .B en un registro o .L en memoria: el ensamblador no mira el tamaño; el "
       "manual da largo en Dn y byte en memoria",
       true,
       [](const Linea& l) {
         return Es(l.mnemonico, {"bchg", "bclr", "bset", "btst"}) && l.operandos.size() == 2 &&
                ((l.tamano == ".b" && l.operandos[1] == "d1") || (l.tamano == ".l" && l.operandos[1] != "d1"));
       }},
      {"MOVEP con desplazamiento fuera de -32768 a 32767: el ensamblador lo toma sin signo; el manual da d16 con "
       "signo",
       true,
       [](const Linea& l) {
         return l.mnemonico == "movep" &&
                std::any_of(l.operandos.begin(), l.operandos.end(),
                            [](const std::string& o) { return o == "32768(a1)" || o == "-32769(a1)"; });
       }},
      {"LINK.W #65535: el ensamblador toma la palabra sin signo solo con el sufijo; el manual da un "
       "desplazamiento con signo",
       true, [](const Linea& l) { return l.mnemonico == "link" && l.operandos.size() == 2 && l.operandos[1] == "#65535"; }},
  };
  return c;
}

TEST(JuezGas, CadaInstruccionTamanoYModoComoElEnsamblador) {
  if (!juez68k::Instalado())
    GTEST_SKIP() << juez68k::Ensamblador() << " no está instalado (paquete binutils-m68k-linux-gnu)";
  pruebas::CarpetaTemporal carpeta;
  const auto lineas = Generar();
  const auto suyo = RefusadasPorElEnsamblador(lineas, carpeta.ruta().string());
  size_t iguales = 0;
  std::map<std::string, size_t> porClase;
  std::map<std::string, std::vector<std::string>> sinClase;
  for (size_t i = 0; i < lineas.size(); ++i) {
    const bool nuestro = Refusa(lineas[i]);
    if (nuestro == !suyo[i].empty()) {
      ++iguales;
      continue;
    }
    const Clase* clase = nullptr;
    for (const auto& c : Clases())
      if (c.refusamos == nuestro && c.es(lineas[i])) clase = &c;
    if (clase) {
      ++porClase[clase->nombre];
      continue;
    }
    const std::string clave = std::string(nuestro ? "refusamos " : "aceptamos ") + lineas[i].mnemonico +
                              lineas[i].tamano;
    auto& ej = sinClase[clave];
    if (ej.size() < 6) ej.push_back(lineas[i].Texto() + (suyo[i].empty() ? "" : "   <- " + suyo[i]));
  }
  const double acuerdo = 100.0 * static_cast<double>(iguales) / static_cast<double>(lineas.size());
  std::printf("Líneas: %zu; de acuerdo: %zu (%.3f%%)\n", lineas.size(), iguales, acuerdo);
  for (const auto& [c, n] : porClase) std::printf("  %zu  %s\n", n, c.c_str());
  EXPECT_GE(acuerdo, 99.5);
  std::string sin;
  for (const auto& [k, ej] : sinClase) {
    sin += k + ":";
    for (const auto& e : ej) sin += "\n    " + e;
    sin += "\n";
  }
  EXPECT_TRUE(sinClase.empty()) << sinClase.size() << " grupos sin clase:\n" << sin;
}

}  // namespace
