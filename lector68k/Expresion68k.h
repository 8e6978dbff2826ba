#pragma once
// The value of a constant expression of 68000 source, as far as it can be
// known without assembling: numbers ($ hex, % binary, @ octal, decimal, 'c'),
// names whose value the document gives (EQU, =, SET), unary - + ~ !, binary
// + - * / & | ! ^ << >> and parentheses. Course assemblers do not agree on
// the precedence of the binary operators, so a value is known only when every
// usual reading gives the same number; anything else (a label, the location
// counter, a name defined elsewhere, a division by zero, a number wider than
// 32 bits) is unknown, never wrong. Plain C++.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Lector68k {

// Where the names of an expression get their value.
class Simbolos {
 public:
  virtual ~Simbolos() = default;
  // nullopt: the value cannot be known here.
  virtual std::optional<int64_t> Valor(std::string_view nombre) const = 0;
};

enum class Evaluacion : unsigned char {
  Conocido,
  Desconocido,
  // Not an expression at all (an operator with nothing after it, a
  // parenthesis left open, a character that no expression has).
  Malformada,
};

struct Valor {
  Evaluacion estado = Evaluacion::Desconocido;
  int64_t numero = 0;
  bool Conocido() const { return estado == Evaluacion::Conocido; }
};

// `simbolos` may be null: every name is then unknown.
Valor Evaluar(std::string_view expresion, const Simbolos* simbolos);

// Whether `c` may start or continue a name (labels, EQU names, local ".x"
// and "@x" forms are read by the caller).
bool EmpiezaNombre(char c);
bool SigueNombre(char c);

}  // namespace Lector68k
