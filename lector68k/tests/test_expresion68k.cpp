// Constant expressions: every number form, the operators, names from the
// document, and the values that must stay unknown.

#include <Expresion68k.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Lector68k::Evaluacion;
using Lector68k::Evaluar;

class Tabla : public Lector68k::Simbolos {
 public:
  std::map<std::string, int64_t> valores;
  std::optional<int64_t> Valor(std::string_view n) const override {
    // The map's default comparison cannot search by string_view, hence the temporary string.
    auto it = valores.find(std::string(n));
    if (it == valores.end()) return std::nullopt;
    return it->second;
  }
};

// `valor` counts only when the state is Conocido; the 0 in the other entries is filler.
struct Caso {
  const char* texto;
  Evaluacion estado;
  int64_t valor;
};

class Expresiones : public ::testing::TestWithParam<Caso> {};

TEST_P(Expresiones, ValorOEstado) {
  Tabla t;
  t.valores = {{"TAM", 10}, {"UNO", 1}, {"Letra", 'A'}};
  const Caso& c = GetParam();
  const auto v = Evaluar(c.texto, &t);
  EXPECT_EQ(v.estado, c.estado) << c.texto;
  // The number is compared only for known results; for the others the state alone is the
  // expectation.
  if (c.estado == Evaluacion::Conocido) {
    EXPECT_EQ(v.numero, c.valor) << c.texto;
  }
}

constexpr auto K = Evaluacion::Conocido;
constexpr auto D = Evaluacion::Desconocido;
constexpr auto M = Evaluacion::Malformada;

// Characters pack with the first one highest: 'AB' is $41 * 256 + $42 = $4142. A doubled quote
// inside quotes stands for one quote. Values wider than 32 bits, such as $100000000 or five
// characters, are unknown, not malformed.
INSTANTIATE_TEST_SUITE_P(
    Numeros, Expresiones,
    ::testing::Values(Caso{"42", K, 42}, Caso{"$FF", K, 255}, Caso{"$ff", K, 255}, Caso{"%1010", K, 10},
                      Caso{"@17", K, 15}, Caso{"0x10", K, 16}, Caso{"'A'", K, 65}, Caso{"'AB'", K, 0x4142},
                      Caso{"''''", K, '\''}, Caso{"0", K, 0},
                      // Dialects: a leading zero is octal to some assemblers, "1Fh" hex to others.
                      Caso{"010", D, 0}, Caso{"1Fh", D, 0}, Caso{"$100000000", D, 0}, Caso{"'ABCDE'", D, 0}));

// Results are signed and not cut to 32 bits: ~$FF is -256. Division truncates toward zero, so -7/2
// is -3. 2*3+1 is known because both reading orders give 7, whereas 1+1<<2 could be 8 or 5.
INSTANTIATE_TEST_SUITE_P(
    Operadores, Expresiones,
    ::testing::Values(Caso{"-1", K, -1}, Caso{"+5", K, 5}, Caso{"~0", K, -1}, Caso{"~2", K, -3}, Caso{"~$FF", K, -256}, Caso{"2+3", K, 5},
                      Caso{"10-4", K, 6}, Caso{"6*7", K, 42}, Caso{"7/2", K, 3}, Caso{"-7/2", K, -3},
                      Caso{"$F0&$3C", K, 0x30}, Caso{"$F0|$0F", K, 0xFF}, Caso{"$F0!$0F", K, 0xFF},
                      Caso{"1<<4", K, 16}, Caso{"256>>4", K, 16}, Caso{"(2+3)*4", K, 20},
                      Caso{" ( 1 + 2 ) ", K, 3}, Caso{"2*3+1", K, 7},
                      // Precedence differs between assemblers: 2+3*4 is 14 or 20.
                      Caso{"2+3*4", D, 0}, Caso{"1+1<<2", D, 0}, Caso{"2+(3*4)", K, 14},
                      Caso{"1/0", D, 0}, Caso{"!1", D, 0}));

// TAM*2+UNO is 10*2+1 = 21. One unknown operand makes the whole sum unknown. In "2**" the second
// asterisk is an operand, the current address, so the expression is complete but unknown.
INSTANTIATE_TEST_SUITE_P(
    Nombres, Expresiones,
    ::testing::Values(Caso{"TAM", K, 10}, Caso{"TAM*2+UNO", K, 21}, Caso{"Letra+1", K, 66},
                      Caso{"ETIQUETA", D, 0}, Caso{"TAM+ETIQUETA", D, 0}, Caso{"*", D, 0}, Caso{"*+4", D, 0},
                      Caso{"2**", D, 0}, Caso{"\\1", D, 0}, Caso{".local", D, 0}));

// These can be read as an expression in no way: nothing to evaluate, a missing operand, an
// unclosed or stray parenthesis, an open quote, or leftover text.
INSTANTIATE_TEST_SUITE_P(Malformadas, Expresiones,
                         ::testing::Values(Caso{"", M, 0}, Caso{"1+", M, 0}, Caso{"(1+2", M, 0}, Caso{"1)", M, 0},
                                           Caso{"1 2", M, 0}, Caso{"'abc", M, 0}, Caso{"1#2", M, 0}));

// A null table is allowed: names become unknown while plain numbers still evaluate.
TEST(Expresion, SinTablaTodoNombreEsDesconocido) {
  EXPECT_EQ(Evaluar("TAM", nullptr).estado, Evaluacion::Desconocido);
  EXPECT_EQ(Evaluar("3", nullptr).numero, 3);
}

}  // namespace
