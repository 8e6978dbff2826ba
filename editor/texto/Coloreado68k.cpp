#include "Coloreado68k.h"

#include <algorithm>
#include <array>

namespace Coloreado68k {
namespace {

using Tabulator::Columna;

// Longest name in the tables below, suffix aside.
constexpr size_t kNombreMaximo = 8;

constexpr std::string_view kInstrucciones[] = {
    "ABCD", "ADD", "ADDA", "ADDI", "ADDQ", "ADDX", "AND", "ANDI", "ASL", "ASR", "BCHG", "BCLR", "BSET",
    "BTST", "CHK", "CLR", "CMP", "CMPA", "CMPI", "CMPM", "DIVS", "DIVU", "EOR", "EORI", "EXG", "EXT",
    "ILLEGAL", "JMP", "JSR", "LEA", "LINK", "LSL", "LSR", "MOVE", "MOVEA", "MOVEM", "MOVEP", "MOVEQ",
    "MULS", "MULU", "NBCD", "NEG", "NEGX", "NOP", "NOT", "OR", "ORI", "PEA", "RESET", "ROL", "ROR",
    "ROXL", "ROXR", "RTE", "RTR", "RTS", "SBCD", "STOP", "SUB", "SUBA", "SUBI", "SUBQ", "SUBX", "SWAP",
    "TAS", "TRAP", "TRAPV", "TST", "UNLK",
    // Branches, decrement-and-branch and set-on-condition, with every
    // condition and its usual synonyms (HS for CC, LO for CS).
    "BRA", "BSR", "BCC", "BCS", "BEQ", "BGE", "BGT", "BHI", "BHS", "BLE", "BLO", "BLS", "BLT", "BMI",
    "BNE", "BPL", "BVC", "BVS", "DBRA", "DBT", "DBF", "DBCC", "DBCS", "DBEQ", "DBGE", "DBGT", "DBHI",
    "DBHS", "DBLE", "DBLO", "DBLS", "DBLT", "DBMI", "DBNE", "DBPL", "DBVC", "DBVS", "ST", "SF", "SCC",
    "SCS", "SEQ", "SGE", "SGT", "SHI", "SHS", "SLE", "SLO", "SLS", "SLT", "SMI", "SNE", "SPL", "SVC",
    "SVS",
};

constexpr std::string_view kDirectivas[] = {
    "ORG", "EQU", "SET", "DC", "DS", "DCB", "END", "SECTION", "INCLUDE", "MACRO", "ENDM", "MEXIT",
    "XDEF", "XREF", "OPT", "EVEN", "ALIGN", "CNOP", "REG", "RORG", "OFFSET", "RS", "RSRESET", "RSSET",
    "IFEQ", "IFNE", "IFGT", "IFGE", "IFLT", "IFLE", "IFD", "IFND", "IFC", "IFNC", "ELSE", "ENDC",
    "INCBIN", "TTL", "IDNT", "LIST", "NOLIST", "PAGE", "SPC", "FAIL",
};

template <size_t N>
std::array<std::string_view, N> Ordenada(const std::string_view (&tabla)[N]) {
  std::array<std::string_view, N> t;
  std::copy(std::begin(tabla), std::end(tabla), t.begin());
  std::sort(t.begin(), t.end());
  return t;
}

const auto& TablaInstrucciones() {
  static const auto t = Ordenada(kInstrucciones);
  return t;
}
const auto& TablaDirectivas() {
  static const auto t = Ordenada(kDirectivas);
  return t;
}

char Mayuscula(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string EnMayusculas(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = Mayuscula(c);
  return r;
}

// An operation split at its last '.': the name in capitals (empty when too
// long for any table) and the suffix letter in capitals (0: none; '?': a
// suffix that is not one letter).
struct Operacion {
  std::array<char, kNombreMaximo> nombre{};
  size_t largo = 0;
  char sufijo = 0;
  std::string_view Nombre() const { return {nombre.data(), largo}; }
};

Operacion Partir(std::string_view op) {
  Operacion r;
  const size_t punto = op.rfind('.');
  std::string_view base = op;
  if (punto != std::string_view::npos) {
    base = op.substr(0, punto);
    const std::string_view s = op.substr(punto + 1);
    r.sufijo = s.size() == 1 ? Mayuscula(s[0]) : '?';
  }
  if (base.empty() || base.size() > kNombreMaximo) return r;
  for (size_t i = 0; i < base.size(); ++i) r.nombre[i] = Mayuscula(base[i]);
  r.largo = base.size();
  return r;
}

bool EsRamificacion(std::string_view nombre) {
  // Bcc, BRA and BSR take the short form .S; the bit instructions (BCHG,
  // BCLR, BSET, BTST) also begin with B but do not.
  return nombre.size() == 3 && nombre[0] == 'B';
}

bool EnTabla(const auto& tabla, std::string_view nombre) {
  return std::binary_search(tabla.begin(), tabla.end(), nombre);
}

bool EsLetra(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool EsDigito(char c) { return c >= '0' && c <= '9'; }
bool EsHex(char c) { return EsDigito(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool EsSeparador(char c) { return c == ' ' || c == '\t'; }

bool EsRegistro(std::string_view p) {
  if (p.size() == 2) {
    const char a = Mayuscula(p[0]), b = p[1];
    if ((a == 'D' || a == 'A') && b >= '0' && b <= '7') return true;
  }
  const std::string m = EnMayusculas(p);
  return m == "SP" || m == "USP" || m == "PC" || m == "SR" || m == "CCR";
}

// The end of a quoted string that starts at `i` (a doubled quote stands for
// the quote itself); the string runs to `fin` when it is never closed.
size_t FinCadena(std::string_view s, size_t i, size_t fin) {
  const char comilla = s[i];
  size_t j = i + 1;
  while (j < fin) {
    if (s[j] == comilla) {
      if (j + 1 < fin && s[j + 1] == comilla) {
        j += 2;
        continue;
      }
      return j + 1;
    }
    ++j;
  }
  return fin;
}

void Anotar(std::vector<Marca>& salida, size_t inicio, size_t fin, Categoria c) {
  if (fin > inicio) salida.push_back({inicio, fin - inicio, c});
}

// The operands: from the first operand field to the end of the last one
// (strings may hold blanks, which the split takes as separators).
void ColorearOperandos(std::string_view s, size_t i, size_t fin, std::vector<Marca>& salida) {
  while (i < fin) {
    const char c = s[i];
    if (c == '\'' || c == '"') {
      const size_t j = FinCadena(s, i, fin);
      Anotar(salida, i, j, Categoria::Cadena);
      i = j;
    } else if (c == '#') {
      // An immediate value runs to the comma or blank that ends its operand,
      // outside brackets and quotes.
      size_t j = i + 1;
      int hondo = 0;
      while (j < fin) {
        const char d = s[j];
        if (d == '\'' || d == '"') {
          j = FinCadena(s, j, fin);
          continue;
        }
        if (d == '(') ++hondo;
        if (d == ')' && hondo > 0) --hondo;
        if (hondo == 0 && (d == ',' || EsSeparador(d))) break;
        ++j;
      }
      Anotar(salida, i, j, Categoria::Inmediato);
      i = j;
    } else if (c == '\\') {
      // A macro's parameter (\1, \@): neither a number nor a name.
      i += 2;
    } else if (EsLetra(c)) {
      size_t j = i + 1;
      while (j < fin && (EsLetra(s[j]) || EsDigito(s[j]))) ++j;
      if (EsRegistro(s.substr(i, j - i))) Anotar(salida, i, j, Categoria::Registro);
      i = j;
    } else if (EsDigito(c) || c == '$' || c == '%' || c == '@') {
      size_t j = i + 1;
      const auto cifra = [c](char d) {
        if (c == '$') return EsHex(d);
        if (c == '%') return d == '0' || d == '1';
        if (c == '@') return d >= '0' && d <= '7';
        return EsDigito(d);
      };
      while (j < fin && cifra(s[j])) ++j;
      // A prefix without a digit after it ("%" as an operator) is no number.
      if (EsDigito(c) || j > i + 1) Anotar(salida, i, j, Categoria::Numero);
      i = j;
    } else {
      ++i;
    }
  }
}

Categoria CategoriaOperacion(std::string_view op, const Macros& macros) {
  if (EsInstruccion(op)) return Categoria::Instruccion;
  if (EsDirectiva(op)) return Categoria::Directiva;
  if (macros.Contiene(op)) return Categoria::Macro;
  return Categoria::Desconocida;
}

std::string_view SinDosPuntos(std::string_view s) {
  return !s.empty() && s.back() == ':' ? s.substr(0, s.size() - 1) : s;
}

// The name that a divided line defines as a macro, or an empty view.
std::string_view NombreMacro(std::string_view linea, const Tabulator::Division& d) {
  const auto& t = d.tramos;
  if (d.encabezado || t.size() < 2 || t[0].columna == Columna::Comentario || t[1].columna == Columna::Comentario)
    return {};
  if (EnMayusculas(linea.substr(t[1].inicio, t[1].largo)) != "MACRO") return {};
  return SinDosPuntos(linea.substr(t[0].inicio, t[0].largo));
}

}  // namespace

bool EsInstruccion(std::string_view operacion) {
  const Operacion o = Partir(operacion);
  if (o.largo == 0 || !EnTabla(TablaInstrucciones(), o.Nombre())) return false;
  switch (o.sufijo) {
    case 0:
    case 'B':
    case 'W':
    case 'L':
      return true;
    case 'S':
      return EsRamificacion(o.Nombre());
    default:
      return false;
  }
}

bool EsDirectiva(std::string_view operacion) {
  const Operacion o = Partir(operacion);
  if (o.largo == 0 || !EnTabla(TablaDirectivas(), o.Nombre())) return false;
  if (o.sufijo == 0) return true;
  const std::string_view n = o.Nombre();
  const bool conTamano = n == "DC" || n == "DS" || n == "DCB";
  return conTamano && (o.sufijo == 'B' || o.sufijo == 'W' || o.sufijo == 'L');
}

void Macros::Agregar(std::string_view nombre) { ++cuenta_[EnMayusculas(nombre)]; }

void Macros::Quitar(std::string_view nombre) {
  const auto it = cuenta_.find(EnMayusculas(nombre));
  if (it != cuenta_.end() && --it->second <= 0) cuenta_.erase(it);
}

bool Macros::Contiene(std::string_view operacion) const {
  if (cuenta_.empty()) return false;
  if (cuenta_.count(EnMayusculas(operacion))) return true;
  const size_t punto = operacion.rfind('.');
  return punto != std::string_view::npos && punto > 0 && cuenta_.count(EnMayusculas(operacion.substr(0, punto)));
}

std::string_view MacroDefinida(std::string_view linea, Tabulator::Division& division) {
  Tabulator::DividirLinea(linea, division);
  return NombreMacro(linea, division);
}

void Colorear(std::string_view linea, const Macros& macros, Tabulator::Division& division,
              std::vector<Marca>& salida) {
  salida.clear();
  Tabulator::DividirLinea(linea, division);
  if (division.encabezado) {
    Anotar(salida, 0, linea.size(), Categoria::Comentario);
    return;
  }
  const auto& t = division.tramos;
  const auto texto = [&](size_t i) { return linea.substr(t[i].inicio, t[i].largo); };
  const auto fin = [&](size_t i) { return t[i].inicio + t[i].largo; };
  const size_t campos = !t.empty() && t.back().columna == Columna::Comentario ? t.size() - 1 : t.size();

  // Each field's column, read again where the layout's column would show a
  // plain mistake in colour: a macro's own definition line ("SUMA MACRO",
  // which the layout takes as an operation and its operand), a lone label
  // with its colon, and a line of six entries or more, which the layout
  // keeps in no column.
  size_t primerOperando = campos;
  for (size_t i = 0; i < campos; ++i)
    if (t[i].columna == Columna::Operandos || t[i].columna == Columna::Suelto) {
      primerOperando = i;
      break;
    }

  const bool defineMacro = !NombreMacro(linea, division).empty();
  if (defineMacro) {
    Anotar(salida, t[0].inicio, fin(0), Categoria::Macro);
    Anotar(salida, t[1].inicio, fin(1), Categoria::Directiva);
    primerOperando = 2;
  } else if (campos >= 1 && t[0].columna == Columna::Suelto) {
    // No columns: an operation known at the start, or after a label.
    size_t op = campos;
    Categoria c = CategoriaOperacion(texto(0), macros);
    if (c != Categoria::Desconocida) {
      op = 0;
    } else if (campos >= 2 && (c = CategoriaOperacion(texto(1), macros)) != Categoria::Desconocida) {
      Anotar(salida, t[0].inicio, fin(0), Categoria::Etiqueta);
      op = 1;
    }
    if (op < campos) Anotar(salida, t[op].inicio, fin(op), c);
    primerOperando = op < campos ? op + 1 : 0;
  } else {
    for (size_t i = 0; i < campos && i < primerOperando; ++i) {
      if (t[i].columna == Columna::Etiqueta) {
        Anotar(salida, t[i].inicio, fin(i), Categoria::Etiqueta);
      } else if (t[i].columna == Columna::Operacion) {
        Categoria c = CategoriaOperacion(texto(i), macros);
        const bool solo = campos == 1;
        if (c == Categoria::Desconocida && solo && texto(i).size() > 1 && texto(i).back() == ':')
          c = Categoria::Etiqueta;
        Anotar(salida, t[i].inicio, fin(i), c);
      }
    }
  }
  if (primerOperando < campos) ColorearOperandos(linea, t[primerOperando].inicio, fin(campos - 1), salida);
  if (campos < t.size()) Anotar(salida, t.back().inicio, fin(t.size() - 1), Categoria::Comentario);
}

}  // namespace Coloreado68k
