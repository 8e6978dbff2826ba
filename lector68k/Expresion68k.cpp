/*
 * Works out constant expressions in two stages. Tokenizar cuts the text into a fixed array of
 * tokens, with numbers, character constants and names already turned into values, and Analisis
 * walks that array by recursive descent, computing as it goes. A value that cannot be known does
 * not stop the walk: it travels as a Parcial with conocido false, so a badly formed expression is
 * still told from an unknown one. Evaluar parses with C's precedences first and, when there are
 * several binary operators, again with the other two readings to see whether the number holds.
 */
#include "Expresion68k.h"

#include <array>

namespace Lector68k {

bool EmpiezaNombre(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '.' || c == '@';
}

// '$' continues a name but does not start one, so "A$1" is one name while "$1" is a hexadecimal
// number.
bool SigueNombre(char c) { return EmpiezaNombre(c) || (c >= '0' && c <= '9') || c == '$'; }

namespace {

// Values beyond 32 bits are no assembler's: they are left unknown.
constexpr int64_t kMaximo = 0xFFFFFFFFLL;

// When conocido is false, v means nothing and must not be used for a result.
struct Parcial {
  bool conocido = false;
  int64_t v = 0;
};

enum class Tipo : unsigned char { Valor, Operador, Abre, Cierra };

struct Ficha {
  Tipo tipo;
  // Operators: '+', '-', '*', '/', '&', '|', '^', '<' (<<), '>' (>>), '~',
  // '!'.
  char op = 0;
  Parcial valor;
};

// Longer expressions are not worth a value: the checks that need one read
// short numbers.
constexpr size_t kFichasMaximo = 64;

struct Fichas {
  std::array<Ficha, kFichasMaximo> f;
  size_t n = 0;
};

bool Digito(char c, int base) {
  if (base == 16) return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
  return c >= '0' && c < '0' + base;
}

// Needs a character that Digito accepted. Setting bit 0x20 folds capitals: 'F' becomes 'f', which
// gives 15.
int ValorDigito(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// Reads the digits of `base` at `i`; false when there is none. A number that
// runs on into name characters ("1Fh", "2$") is some dialect's own form and
// its value stays unknown.
bool LeerNumero(std::string_view s, size_t& i, int base, Parcial& salida) {
  const size_t inicio = i;
  int64_t v = 0;
  bool ancho = false;
  while (i < s.size() && Digito(s[i], base)) {
    v = v * base + ValorDigito(s[i]);
    // Starting again from 0 keeps v from overflowing on a long run of digits; ancho remembers that
    // the value is lost. $100000000 gets here at its ninth digit.
    if (v > kMaximo) ancho = true, v = 0;
    ++i;
  }
  if (i == inicio) return false;
  bool raro = false;
  while (i < s.size() && SigueNombre(s[i])) ++i, raro = true;
  salida.conocido = !ancho && !raro;
  salida.v = v;
  return true;
}

// False means either a token that cannot stand where it is or a full array; Evaluar tells them
// apart by t.n. Values are checked for position here, while operators and parentheses are stored
// unchecked and left to Analisis.
bool Tokenizar(std::string_view s, Fichas& t, const Simbolos* simbolos) {
  size_t i = 0;
  auto poner = [&](Ficha f) {
    if (t.n == kFichasMaximo) return false;
    t.f[t.n++] = f;
    return true;
  };
  // Whether the next token stands where a value goes (so '*' is the
  // location counter and '-' is unary).
  auto esperaValor = [&] { return t.n == 0 || t.f[t.n - 1].tipo == Tipo::Operador || t.f[t.n - 1].tipo == Tipo::Abre; };
  while (i < s.size()) {
    const char c = s[i];
    if (c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    Parcial p;
    if (c >= '0' && c <= '9') {
      if (c == '0' && i + 1 < s.size() && (s[i + 1] | 0x20) == 'x') {
        i += 2;
        if (!LeerNumero(s, i, 16, p)) return false;
      } else {
        const size_t inicio = i;
        // The result can be ignored: c is a digit, so at least one is read. In the check that
        // follows, "010" (10 or 8) becomes unknown, while "0" and "00" stay known.
        LeerNumero(s, i, 10, p);
        // A leading zero reads as octal in some assemblers.
        if (s[inicio] == '0' && p.v != 0) p.conocido = false;
      }
      if (!esperaValor() || !poner({Tipo::Valor, 0, p})) return false;
      continue;
    }
    if (c == '$' || c == '%' || (c == '@' && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7')) {
      // Where an operator is due, these characters start no number and fall through to a failure
      // further down, so "7%2" is malformed and not a remainder.
      if (esperaValor()) {
        ++i;
        if (!LeerNumero(s, i, c == '$' ? 16 : c == '%' ? 2 : 8, p)) return false;
        if (!poner({Tipo::Valor, 0, p})) return false;
        continue;
      }
    }
    if (c == '\'' || c == '"') {
      if (!esperaValor()) return false;
      size_t j = i + 1;
      // Characters are packed with the first one highest: 'AB' gives $4142. A doubled quote counts
      // as one character, so '''' gives $27. An empty string or one of more than four characters
      // is well formed but unknown.
      int64_t v = 0;
      int cuenta = 0;
      for (;;) {
        if (j >= s.size()) return false;
        if (s[j] == c) {
          if (j + 1 < s.size() && s[j + 1] == c) {
            ++j;
          } else {
            break;
          }
        }
        v = (v << 8) | static_cast<unsigned char>(s[j]);
        ++cuenta;
        ++j;
        if (cuenta > 4) v = 0;
      }
      i = j + 1;
      p.conocido = cuenta >= 1 && cuenta <= 4;
      p.v = v;
      if (!poner({Tipo::Valor, 0, p})) return false;
      continue;
    }
    if (EmpiezaNombre(c) || c == '\\') {
      const size_t inicio = i;
      ++i;
      while (i < s.size() && (SigueNombre(s[i]) || s[i] == '\\')) ++i;
      const std::string_view nombre = s.substr(inicio, i - inicio);
      if (!esperaValor()) return false;
      // A name with a backslash holds a macro parameter, whose text is not known here, so it is
      // never looked up.
      if (simbolos && nombre.find('\\') == std::string_view::npos) {
        if (auto v = simbolos->Valor(nombre)) p.conocido = true, p.v = *v;
      }
      if (!poner({Tipo::Valor, 0, p})) return false;
      continue;
    }
    // The location counter: p is still at its default, so the value is unknown. After a value, '*'
    // falls through to the operators.
    if (c == '*' && esperaValor()) {
      ++i;
      if (!poner({Tipo::Valor, 0, p})) return false;
      continue;
    }
    if (c == '(' || c == ')') {
      ++i;
      if (!poner({c == '(' ? Tipo::Abre : Tipo::Cierra, 0, {}})) return false;
      continue;
    }
    if ((c == '<' || c == '>') && i + 1 < s.size() && s[i + 1] == c) {
      i += 2;
      if (!poner({Tipo::Operador, c, {}})) return false;
      continue;
    }
    if (c == '+' || c == '-' || c == '*' || c == '/' || c == '&' || c == '|' || c == '^' || c == '~' || c == '!') {
      ++i;
      if (!poner({Tipo::Operador, c, {}})) return false;
      continue;
    }
    return false;
  }
  return true;
}

// The precedences of the binary operators in one reading (higher binds
// tighter); 0: not binary.
enum class Lectura { C, Gnu, Izquierda };

// The readings part on "2+3*4": C and Gnu give 14, Izquierda gives 20. On "2*3+4" all three give
// 10.
int Precedencia(char op, Lectura l) {
  switch (l) {
    case Lectura::Izquierda:
      return 1;
    case Lectura::Gnu:
      switch (op) {
        case '*': case '/': case '<': case '>': return 3;
        case '&': case '|': case '^': case '!': return 2;
        default: return 1;
      }
    case Lectura::C:
      switch (op) {
        case '*': case '/': return 6;
        case '+': case '-': return 5;
        case '<': case '>': return 4;
        case '&': return 3;
        case '^': return 2;
        default: return 1;
      }
  }
  return 1;
}

bool Binario(char op) { return op != '~'; }

// Good for one parse, since i_ only moves forward; it keeps a reference to the tokens, which must
// outlive it.
class Analisis {
 public:
  Analisis(const Fichas& t, Lectura l) : t_(t), l_(l) {}

  // false: malformed.
  bool Todo(Parcial& r) {
    if (!Expresion(1, r)) return false;
    return i_ == t_.n;
  }

 private:
  bool Primario(Parcial& r) {
    if (i_ >= t_.n) return false;
    const Ficha& f = t_.f[i_];
    if (f.tipo == Tipo::Valor) {
      r = f.valor;
      ++i_;
      return true;
    }
    if (f.tipo == Tipo::Abre) {
      ++i_;
      if (!Expresion(1, r)) return false;
      if (i_ >= t_.n || t_.f[i_].tipo != Tipo::Cierra) return false;
      ++i_;
      return true;
    }
    // The operand is read by Primario and not by Expresion, so a unary operator binds tighter than
    // any binary one: "-2+5" is 3.
    if (f.tipo == Tipo::Operador && (f.op == '-' || f.op == '+' || f.op == '~' || f.op == '!')) {
      ++i_;
      if (!Primario(r)) return false;
      if (f.op == '-') r.v = -r.v;
      // A complement is a negative number, as in assemblers that compute in
      // 32 bits with a sign: #~2 fits a byte.
      if (f.op == '~') r.v = ~r.v;
      // Logical in some assemblers, bitwise in others.
      if (f.op == '!') r.conocido = false;
      return true;
    }
    return false;
  }

  // Precedence climbing: takes operators that bind at least as tightly as `minimo`. Asking for p +
  // 1 on the right makes equal precedences group from the left, so "8-3-2" is 3 and not 7.
  bool Expresion(int minimo, Parcial& r) {
    if (!Primario(r)) return false;
    while (i_ < t_.n && t_.f[i_].tipo == Tipo::Operador && Binario(t_.f[i_].op)) {
      const char op = t_.f[i_].op;
      const int p = Precedencia(op, l_);
      if (p < minimo) break;
      ++i_;
      Parcial d;
      if (!Expresion(p + 1, d)) return false;
      Aplicar(op, r, d);
    }
    return true;
  }

  static void Aplicar(char op, Parcial& a, const Parcial& b) {
    if (!a.conocido || !b.conocido) {
      a.conocido = false;
      return;
    }
    const int64_t x = a.v, y = b.v;
    switch (op) {
      case '+': a.v = x + y; break;
      case '-': a.v = x - y; break;
      case '*': a.v = x * y; break;
      case '/':
        if (y == 0) a.conocido = false;
        else a.v = x / y;
        break;
      case '&': a.v = x & y; break;
      case '|': case '!': a.v = x | y; break;
      case '^': a.v = x ^ y; break;
      case '<':
        // A shift by a negative count or by the full width of the type would be undefined. The
        // move through uint64_t lets a negative x be shifted left by its bits.
        if (y < 0 || y > 32) a.conocido = false;
        else a.v = static_cast<int64_t>(static_cast<uint64_t>(x) << y);
        break;
      case '>':
        if (y < 0 || y > 32) a.conocido = false;
        else a.v = x >> y;
        break;
      default: a.conocido = false;
    }
    // Intermediate results are checked as well, so "$FFFFFFFF+1-1" is unknown even though its end
    // value would fit.
    if (a.v > kMaximo || a.v < -kMaximo) a.conocido = false;
  }

  const Fichas& t_;
  Lectura l_;
  size_t i_ = 0;
};

}  // namespace

Valor Evaluar(std::string_view expresion, const Simbolos* simbolos) {
  Fichas t;
  // Empty text, or blanks alone, gives no tokens and counts as malformed.
  if (!Tokenizar(expresion, t, simbolos) || t.n == 0) {
    // Too long to read is not malformed.
    return {t.n == kFichasMaximo ? Evaluacion::Desconocido : Evaluacion::Malformada, 0};
  }
  Parcial r;
  if (!Analisis(t, Lectura::C).Todo(r)) return {Evaluacion::Malformada, 0};
  if (!r.conocido) return {Evaluacion::Desconocido, 0};
  // Only when more than one binary operator stands outside of parentheses
  // can the readings differ.
  int binarios = 0;
  // An operator right after a value or a closing parenthesis is binary; any other is unary. Those
  // inside parentheses are counted too, which only costs extra parses: "(1+2)*3" counts two and
  // still comes out as 9.
  for (size_t i = 0; i < t.n; ++i) {
    if (t.f[i].tipo == Tipo::Operador && i > 0 && (t.f[i - 1].tipo == Tipo::Valor || t.f[i - 1].tipo == Tipo::Cierra))
      ++binarios;
  }
  if (binarios > 1) {
    for (Lectura l : {Lectura::Gnu, Lectura::Izquierda}) {
      Parcial otro;
      if (!Analisis(t, l).Todo(otro) || !otro.conocido || otro.v != r.v) return {Evaluacion::Desconocido, 0};
    }
  }
  return {Evaluacion::Conocido, r.v};
}

}  // namespace Lector68k
