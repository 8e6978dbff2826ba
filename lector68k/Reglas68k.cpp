#include "Reglas68k.h"

#include <Texto.h>

#include <algorithm>
#include <array>

namespace Lector68k {

namespace Tamano {
unsigned DeLetra(char letra) {
  switch (letra) {
    case 0: return kNinguno;
    case 'B': case 'b': return kB;
    case 'W': case 'w': return kW;
    case 'L': case 'l': return kL;
    case 'S': case 's': return kS;
    default: return 0;
  }
}
}  // namespace Tamano

namespace {

using namespace Tamano;
namespace G = Grupo;

// What range a value of an immediate operand must fall in, beyond fitting
// the size of the operation.
enum class Rango : unsigned char {
  Datos,        // the size of the operation
  Rapido,       // ADDQ, SUBQ: 1 to 8
  Moveq,        // -128 to 127
  Cuenta,       // shift and rotate counts: 1 to 8
  Vector,       // TRAP: 0 to 15
  BitRegistro,  // bit numbers on a data register: 0 to 31 (warning)
  BitMemoria,   // on a byte of memory: 0 to 7 (warning)
  Palabra,      // STOP: 16 bits
  Link,         // signed 16 bits
};

constexpr unsigned kBWL = kNinguno | kB | kW | kL;
constexpr unsigned kWL = kNinguno | kW | kL;
constexpr unsigned kSoloB = kNinguno | kB;
constexpr unsigned kSoloW = kNinguno | kW;
constexpr unsigned kSoloL = kNinguno | kL;

constexpr Modos D = Bit(Modo::Dn), A = Bit(Modo::An), I = Bit(Modo::Inmediato), Pre = Bit(Modo::Predecremento),
                Post = Bit(Modo::Postincremento), Desp = Bit(Modo::Desplazamiento), Abs = Bit(Modo::Absoluto),
                Sr = Bit(Modo::SR), Ccr = Bit(Modo::CCR), Usp = Bit(Modo::USP), Lista = Bit(Modo::Lista);

struct Forma {
  unsigned tamanos;
  int n;
  std::array<Modos, 2> modos{};
  std::array<Rango, 2> rangos{Rango::Datos, Rango::Datos};
};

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
constexpr Forma kAddq[] = {{kBWL, 2, {I, G::kAlterable}, {Rango::Rapido, Rango::Datos}}};
constexpr Forma kAddx[] = {{kBWL, 2, {D, D}}, {kBWL, 2, {Pre, Pre}}};
constexpr Forma kAbcd[] = {{kSoloB, 2, {D, D}}, {kSoloB, 2, {Pre, Pre}}};
constexpr Forma kCmp[] = {
    {kBWL, 2, {G::kTodos, D}},
    {kWL, 2, {G::kTodos, A}},            // CMPA
    {kBWL, 2, {I, G::kDatosAlterable}},  // CMPI
    {kBWL, 2, {Post, Post}},             // CMPM
};
constexpr Forma kCmpm[] = {{kBWL, 2, {Post, Post}}};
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
constexpr Forma kEor[] = {
    {kBWL, 2, {D, G::kDatosAlterable}},
    {kBWL, 2, {I, G::kDatosAlterable}},  // EORI
    {kSoloB, 2, {I, Ccr}},
    {kSoloW, 2, {I, Sr}},
};
constexpr Forma kDesplaza[] = {
    {kBWL, 2, {D, D}},
    {kBWL, 2, {I, D}, {Rango::Cuenta, Rango::Datos}},
    {kSoloW, 1, {G::kMemoriaAlterable}},
};
constexpr Forma kBitCambia[] = {
    {kSoloL, 2, {D | I, D}, {Rango::BitRegistro, Rango::Datos}},
    {kSoloB, 2, {D | I, G::kMemoriaAlterable}, {Rango::BitMemoria, Rango::Datos}},
};
constexpr Forma kBtst[] = {
    {kSoloL, 2, {D | I, D}, {Rango::BitRegistro, Rango::Datos}},
    {kSoloB, 2, {D, G::kMemoria}},
    {kSoloB, 2, {I, G::kMemoria & ~I}, {Rango::BitMemoria, Rango::Datos}},
};
constexpr Forma kBcc[] = {{kNinguno | kS | kB | kW, 1, {Abs}}};
constexpr Forma kDbcc[] = {{kSoloW, 2, {D, Abs}}};
constexpr Forma kChk[] = {{kSoloW, 2, {G::kDatos, D}}};
constexpr Forma kUnario[] = {{kBWL, 1, {G::kDatosAlterable}}};
constexpr Forma kUnarioB[] = {{kSoloB, 1, {G::kDatosAlterable}}};
constexpr Forma kExg[] = {{kSoloL, 2, {D | A, D | A}}};
constexpr Forma kExt[] = {{kWL, 1, {D}}};
constexpr Forma kSwap[] = {{kSoloW, 1, {D}}};
// .S and .L are taken as the size of an absolute target by assemblers that
// know them; no assembler reads them as anything else.
constexpr Forma kSalto[] = {{kNinguno | kS | kL, 1, {G::kControl}}};
constexpr Forma kLea[] = {{kSoloL, 2, {G::kControl, A}}};
constexpr Forma kPea[] = {{kSoloL, 1, {G::kControl}}};
constexpr Forma kLink[] = {{kSoloW, 2, {A, I}, {Rango::Datos, Rango::Link}}};
constexpr Forma kUnlk[] = {{kNinguno, 1, {A}}};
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
constexpr Forma kMovem[] = {
    {kWL, 2, {D | A | Lista, G::kControlAlterable | Pre}},
    {kWL, 2, {G::kControl | Post, D | A | Lista}},
};
constexpr Forma kMovep[] = {{kWL, 2, {D, Desp}}, {kWL, 2, {Desp, D}}};
constexpr Forma kMoveq[] = {{kSoloL, 2, {I, D}, {Rango::Moveq, Rango::Datos}}};
constexpr Forma kSolo[] = {{kNinguno, 0, {}}};
constexpr Forma kStop[] = {{kNinguno, 1, {I}, {Rango::Palabra}}};
constexpr Forma kTrap[] = {{kNinguno, 1, {I}, {Rango::Vector}}};

struct Instruccion {
  std::string_view nombre;
  std::span<const Forma> formas;
};

constexpr std::string_view kCondiciones[] = {"HI", "LS", "CC", "HS", "CS", "LO", "NE", "EQ",
                                             "VC", "VS", "PL", "MI", "GE", "LT", "GT", "LE"};

std::vector<Instruccion> Construir() {
  // Names of the conditional families are built, so they live here.
  static std::vector<std::string> nombres;
  std::vector<Instruccion> t = {
      {"ABCD", kAbcd},   {"SBCD", kAbcd},   {"ADD", kAdd},       {"SUB", kAdd},       {"ADDA", kAdda},
      {"SUBA", kAdda},   {"CMPA", kAdda},   {"ADDI", kAddi},     {"SUBI", kAddi},     {"CMPI", kAddi},
      {"ADDQ", kAddq},   {"SUBQ", kAddq},   {"ADDX", kAddx},     {"SUBX", kAddx},     {"CMP", kCmp},
      {"CMPM", kCmpm},   {"AND", kAnd},     {"OR", kAnd},        {"ANDI", kAndi},     {"ORI", kAndi},
      {"EORI", kAndi},   {"EOR", kEor},     {"ASL", kDesplaza},  {"ASR", kDesplaza},  {"LSL", kDesplaza},
      {"LSR", kDesplaza}, {"ROL", kDesplaza}, {"ROR", kDesplaza}, {"ROXL", kDesplaza}, {"ROXR", kDesplaza},
      {"BCHG", kBitCambia}, {"BCLR", kBitCambia}, {"BSET", kBitCambia}, {"BTST", kBtst}, {"BRA", kBcc},
      {"BSR", kBcc},     {"DBRA", kDbcc},   {"DBT", kDbcc},      {"DBF", kDbcc},      {"ST", kUnarioB},
      {"SF", kUnarioB},  {"CHK", kChk},     {"DIVS", kChk},      {"DIVU", kChk},      {"MULS", kChk},
      {"MULU", kChk},    {"CLR", kUnario},  {"NEG", kUnario},    {"NEGX", kUnario},   {"NOT", kUnario},
      {"TST", kUnario},  {"NBCD", kUnarioB}, {"TAS", kUnarioB},  {"EXG", kExg},       {"EXT", kExt},
      {"SWAP", kSwap},   {"JMP", kSalto},   {"JSR", kSalto},     {"LEA", kLea},       {"PEA", kPea},
      {"LINK", kLink},   {"UNLK", kUnlk},   {"MOVE", kMove},     {"MOVEA", kMovea},   {"MOVEM", kMovem},
      {"MOVEP", kMovep}, {"MOVEQ", kMoveq}, {"NOP", kSolo},      {"RESET", kSolo},    {"RTE", kSolo},
      {"RTR", kSolo},    {"RTS", kSolo},    {"TRAPV", kSolo},    {"ILLEGAL", kSolo},  {"STOP", kStop},
      {"TRAP", kTrap},
  };
  nombres.reserve(std::size(kCondiciones) * 3);
  for (std::string_view c : kCondiciones) {
    nombres.push_back("B" + std::string(c));
    nombres.push_back("DB" + std::string(c));
    nombres.push_back("S" + std::string(c));
  }
  for (size_t i = 0; i < nombres.size(); i += 3) {
    t.push_back({nombres[i], kBcc});
    t.push_back({nombres[i + 1], kDbcc});
    t.push_back({nombres[i + 2], kUnarioB});
  }
  std::sort(t.begin(), t.end(), [](const Instruccion& a, const Instruccion& b) { return a.nombre < b.nombre; });
  return t;
}

const Instruccion* Buscar(std::string_view mnemonico) {
  static const std::vector<Instruccion> tabla = Construir();
  std::array<char, 8> m{};
  if (mnemonico.empty() || mnemonico.size() > m.size()) return nullptr;
  for (size_t i = 0; i < mnemonico.size(); ++i) {
    const char c = mnemonico[i];
    m[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  const std::string_view clave(m.data(), mnemonico.size());
  auto it = std::lower_bound(tabla.begin(), tabla.end(), clave,
                             [](const Instruccion& a, std::string_view b) { return a.nombre < b; });
  return it != tabla.end() && it->nombre == clave ? &*it : nullptr;
}

// -------- messages --------

const char* NombreModo(Modo m) {
  switch (m) {
    case Modo::Dn: return "un registro de datos";
    case Modo::An: return "un registro de dirección";
    case Modo::Indirecto: return "(An)";
    case Modo::Postincremento: return "(An)+";
    case Modo::Predecremento: return "-(An)";
    case Modo::Desplazamiento: return "d16(An)";
    case Modo::Indice: return "d8(An,Xn)";
    case Modo::Absoluto: return "una dirección absoluta";
    case Modo::PcDesplazamiento: return "d16(PC)";
    case Modo::PcIndice: return "d8(PC,Xn)";
    case Modo::Inmediato: return "un inmediato";
    case Modo::SR: return "SR";
    case Modo::CCR: return "CCR";
    case Modo::USP: return "USP";
    case Modo::Lista: return "una lista de registros";
    default: return "ese operando";
  }
}

// What to write instead, when the modes allowed are few enough to say.
std::string Pista(Modos permitidos) {
  if (permitidos == D) return "hace falta un registro de datos";
  if (permitidos == A) return "hace falta un registro de dirección";
  if (permitidos == (D | A)) return "hace falta un registro";
  if (permitidos == I) return "hace falta un inmediato («#»)";
  if (permitidos == Abs) return "hace falta una etiqueta o dirección";
  if (permitidos == Post) return "hace falta (An)+";
  if (permitidos == Pre) return "hace falta -(An)";
  if (permitidos == (D | Pre)) return "hace falta un registro de datos o -(An)";
  if (permitidos == (D | Post)) return "hace falta un registro de datos o (An)+";
  if (permitidos == Desp) return "hace falta d16(An)";
  if ((permitidos & ~(D | A | Lista)) == 0 && (permitidos & Lista)) return "hace falta una lista de registros";
  if (permitidos == G::kControl || permitidos == G::kControlAlterable)
    return "hace falta una dirección de memoria sin (An)+ ni -(An)";
  if ((permitidos & (D | A | I)) == 0) return "hace falta una dirección de memoria";
  return {};
}

std::string Citado(std::string_view operando) { return "«" + Texto::AnsiAUtf8(operando) + "»"; }

std::string Nombre(std::string_view mnemonico, char tamano) {
  std::string r;
  for (char c : mnemonico) r += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  if (tamano) {
    r += '.';
    r += tamano >= 'a' && tamano <= 'z' ? static_cast<char>(tamano - 'a' + 'A') : tamano;
  }
  return r;
}

std::string ListaTamanos(unsigned t) {
  std::string r;
  auto poner = [&](unsigned b, const char* s) {
    if (!(t & b)) return;
    if (!r.empty()) r += ", ";
    r += s;
  };
  poner(kB, ".B");
  poner(kW, ".W");
  poner(kL, ".L");
  poner(kS, ".S");
  return r;
}

const char* Posicion(int i, int n) {
  if (n == 1) return "operando";
  return i == 0 ? "primer operando" : "segundo operando";
}

bool Admite(const Forma& f, std::span<const Operando> ops) {
  if (f.n != static_cast<int>(ops.size())) return false;
  for (int i = 0; i < f.n; ++i) {
    if (ops[i].modo == Modo::Cualquiera) continue;
    if (!(f.modos[i] & Bit(ops[i].modo))) return false;
  }
  return true;
}

// -------- ranges --------

struct Limites {
  int64_t minimo, maximo;
};

unsigned Defecto(unsigned tamanos) {
  if (tamanos & kW) return kW;
  if (tamanos & kB) return kB;
  if (tamanos & kL) return kL;
  return kW;
}

void Rangos(const Forma& f, unsigned tamano, std::span<const Operando> ops, std::span<const std::string_view> textos,
            std::string_view mnemonico, const Contexto& ctx, std::vector<Hallazgo>& salida) {
  if (tamano == kNinguno) tamano = Defecto(f.tamanos);
  auto valor = [&](std::string_view e) { return Evaluar(e, ctx.simbolos); };
  auto error = [&](int i, std::string m, Gravedad g = Gravedad::Error) {
    salida.push_back({g, i, Citado(textos[i]) + ": " + std::move(m)});
  };
  const std::string nombre = Nombre(mnemonico, 0);
  for (int i = 0; i < static_cast<int>(ops.size()); ++i) {
    const Operando& o = ops[i];
    switch (o.modo) {
      case Modo::Desplazamiento: {
        if (o.expresion.empty()) break;
        const Valor v = valor(o.expresion);
        if (v.Conocido() && (v.numero < -32768 || v.numero > 32767))
          error(i, "el desplazamiento va de -32768 a 32767");
        break;
      }
      case Modo::Indice: {
        if (o.expresion.empty()) break;
        const Valor v = valor(o.expresion);
        if (v.Conocido() && (v.numero < -128 || v.numero > 127))
          error(i, "con registro índice, el desplazamiento va de -128 a 127");
        break;
      }
      case Modo::Absoluto: {
        if (!o.corto) break;
        const Valor v = valor(o.expresion);
        if (v.Conocido() && (v.numero < -32768 || v.numero > 65535) &&
            !(v.numero >= 0xFFFF8000LL && v.numero <= 0xFFFFFFFFLL))
          error(i, "una dirección corta (.W) va de $0000 a $7FFF y de $FFFF8000 a $FFFFFFFF; quite el .W");
        break;
      }
      case Modo::Inmediato: {
        const Valor v = valor(o.expresion);
        if (!v.Conocido()) break;
        const int64_t n = v.numero;
        switch (f.rangos[i]) {
          case Rango::Datos:
            if (tamano == kB && (n < -128 || n > 255)) error(i, "no cabe en un byte (.B va de -128 a 255)");
            if (tamano == kW && (n < -32768 || n > 65535))
              error(i, "no cabe en una palabra (.W va de -32768 a 65535)");
            break;
          case Rango::Rapido:
            if (n < 1 || n > 8)
              error(i, nombre + " va de 1 a 8; para otro valor use " + nombre.substr(0, 3) + " o " +
                           nombre.substr(0, 3) + "I");
            break;
          case Rango::Moveq:
            if (n >= 128 && n <= 255)
              error(i, "MOVEQ va de -128 a 127; para este valor escriba #" + std::to_string(n - 256));
            else if (n < -128 || n > 127)
              error(i, "MOVEQ va de -128 a 127; para este valor use MOVE.L");
            break;
          case Rango::Cuenta:
            if (n < 1 || n > 8) error(i, "la cuenta va de 1 a 8; para más, póngala en un registro de datos");
            break;
          case Rango::Vector:
            if (n < 0 || n > 15) error(i, "TRAP va de #0 a #15");
            break;
          case Rango::BitRegistro:
            if (n < -128 || n > 255)
              error(i, "el número de bit no cabe en un byte");
            else if (n < 0 || n > 31)
              error(i, "un registro de datos tiene los bits 0 a 31: se usará el bit " + std::to_string(n & 31),
                    Gravedad::Aviso);
            break;
          case Rango::BitMemoria:
            if (n < -128 || n > 255)
              error(i, "el número de bit no cabe en un byte");
            else if (n < 0 || n > 7)
              error(i, "en memoria solo hay bits 0 a 7: se usará el bit " + std::to_string(n & 7),
                    Gravedad::Aviso);
            break;
          case Rango::Palabra:
            if (n < -32768 || n > 65535) error(i, "no cabe en una palabra (va de -32768 a 65535)");
            break;
          case Rango::Link:
            if (n < -32768 || n > 32767) error(i, "el desplazamiento de LINK va de -32768 a 32767");
            break;
        }
        break;
      }
      default:
        break;
    }
  }
}

constexpr size_t kOperandosMaximo = 4;

}  // namespace

unsigned TamanosDe(std::string_view mnemonico) {
  const Instruccion* in = Buscar(mnemonico);
  if (!in) return 0;
  unsigned t = 0;
  for (const Forma& f : in->formas) t |= f.tamanos;
  return t;
}

bool OperandosDe(std::string_view mnemonico, int& minimo, int& maximo) {
  const Instruccion* in = Buscar(mnemonico);
  if (!in) return false;
  minimo = 2;
  maximo = 0;
  for (const Forma& f : in->formas) minimo = std::min(minimo, f.n), maximo = std::max(maximo, f.n);
  return true;
}

bool Revisar(std::string_view mnemonico, char tamano, std::span<const std::string_view> textos, const Contexto& ctx,
             std::vector<Hallazgo>& salida) {
  const Instruccion* in = Buscar(mnemonico);
  if (!in) return false;
  const std::string nombre = Nombre(mnemonico, tamano);
  const unsigned t = Tamano::DeLetra(tamano);
  unsigned todos = 0;
  int minimo = 2, maximo = 0;
  for (const Forma& f : in->formas) {
    todos |= f.tamanos;
    minimo = std::min(minimo, f.n);
    maximo = std::max(maximo, f.n);
  }
  if (!(t & todos)) {
    const std::string admite = ListaTamanos(todos);
    salida.push_back({Gravedad::Error, kOperacion,
                      admite.empty() ? Nombre(mnemonico, 0) + " no lleva tamaño"
                                     : Nombre(mnemonico, 0) + " no tiene tamaño ." +
                                           Nombre(std::string_view(&tamano, 1), 0) + "; admite " + admite});
    return true;
  }
  const int n = static_cast<int>(textos.size());
  if (n < minimo || n > maximo) {
    std::string m;
    if (maximo == 0) {
      salida.push_back({Gravedad::Error, 0, nombre + " no lleva operandos"});
    } else if (n > maximo) {
      salida.push_back({Gravedad::Error, maximo, Citado(textos[maximo]) + ": sobra; " + nombre +
                                                     (maximo == 1 ? " lleva un operando" : " lleva dos operandos")});
    } else {
      salida.push_back({Gravedad::Error, kOperacion,
                        nombre + (minimo == 1 ? " necesita un operando" : " necesita dos operandos") +
                            (n == 1 ? "; falta el segundo" : "")});
    }
    return true;
  }
  std::array<Operando, kOperandosMaximo> tabla{};
  const std::span<Operando> ops(tabla.data(), textos.size());
  for (int i = 0; i < n; ++i) {
    ops[i] = Clasificar(textos[i], ctx.alias, ctx.datosAlias);
    if (ops[i].modo == Modo::Invalido) {
      salida.push_back({Gravedad::Error, i, Citado(textos[i]) + ": " + ops[i].fallo});
      return true;
    }
  }
  // No 68000 instruction reads or writes an address register in bytes.
  if (t == kB) {
    for (int i = 0; i < n; ++i) {
      if (ops[i].modo == Modo::An) {
        salida.push_back({Gravedad::Error, i, Citado(textos[i]) + ": un registro de dirección no se usa en bytes (.B)"});
        return true;
      }
    }
  }
  for (const Forma& f : in->formas) {
    if ((f.tamanos & t) && Admite(f, ops)) {
      Rangos(f, t, ops, textos, mnemonico, ctx, salida);
      return true;
    }
  }
  // No form takes the line: say the most useful thing first.
  unsigned conModos = 0;
  for (const Forma& f : in->formas)
    if (Admite(f, ops)) conModos |= f.tamanos;
  if (conModos) {
    int i = n - 1;
    while (i > 0 && ops[i].modo == Modo::Inmediato) --i;
    salida.push_back({Gravedad::Error, i,
                      "con " + Citado(textos[i]) + ", " + Nombre(mnemonico, 0) + " solo admite " +
                          ListaTamanos(conModos & ~kNinguno)});
    return true;
  }
  if (n == 2) {
    const std::array<Operando, 2> alReves = {ops[1], ops[0]};
    for (const Forma& f : in->formas) {
      if ((f.tamanos & t) && Admite(f, alReves)) {
        salida.push_back({Gravedad::Error, kOperandos,
                          "los operandos están al revés: " + nombre + " " + Texto::AnsiAUtf8(textos[1]) + "," +
                              Texto::AnsiAUtf8(textos[0])});
        return true;
      }
    }
  }
  // The operand where the forms that get furthest stop.
  int peor = -1;
  Modos permitidos = 0;
  for (const Forma& f : in->formas) {
    if (!(f.tamanos & t) || f.n != n) continue;
    int k = 0;
    while (k < n && (ops[k].modo == Modo::Cualquiera || (f.modos[k] & Bit(ops[k].modo)))) ++k;
    if (k > peor) peor = k, permitidos = 0;
    if (k == peor) permitidos |= f.modos[k];
  }
  if (peor < 0 || peor >= n) peor = 0;
  std::string m = Citado(textos[peor]) + ": " + nombre + " no admite " + NombreModo(ops[peor].modo) + " como " +
                  Posicion(peor, n);
  const std::string pista = Pista(permitidos);
  if (!pista.empty()) m += "; " + pista;
  salida.push_back({Gravedad::Error, peor, std::move(m)});
  return true;
}

}  // namespace Lector68k
