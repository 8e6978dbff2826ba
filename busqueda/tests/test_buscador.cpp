// The search box's criterion on one line: plain text and regular
// expressions, case, whole words, empty matches, the backward look, replacing
// every match, and the replacement's references.

#include "Buscador.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Busqueda::Buscador;
using Busqueda::Coincidencia;
using Busqueda::Opciones;

// Checks Buscador through tables of cases: each row gives a pattern, how to read it and one line,
// and a parameterized test builds a Buscador from the row and calls one method. Matches are turned
// into short text such as "7+2" (column 7, length 2), so rows hold their expected result as a
// string and a failure prints readable columns. Two plain tests stand apart from the tables, for
// the error message and for the exact-match check. No state passes from one case to another.
constexpr Opciones kCiega{false, false};
// The values are given by position: case first, whole words second. Swapping the fields of
// Opciones would still compile and would exchange the meaning of this constant and kPalabra.
constexpr Opciones kDistingue{true, false};
constexpr Opciones kPalabra{false, true};
constexpr bool kExpresion = true;
constexpr bool kTexto = false;

// Reads up to the terminating null, so a pattern or line in the tables cannot hold a null
// character.
QString Q(const char16_t* s) { return QString::fromUtf16(s); }

// Keeps an empty match apart from no match: an empty one at column 0 gives "0+0", none gives
// "ninguna".
std::string Mostrar(const std::optional<Coincidencia>& c) {
  return c ? std::to_string(c->inicio) + "+" + std::to_string(c->largo) : "ninguna";
}

struct CasoPrimera {
  const char* nombre;
  const char16_t* patron;
  bool expresion;
  Opciones opciones;
  const char16_t* linea;
  qsizetype desde;
  const char* esperado;  // "inicio+largo" or "ninguna"
};

// In "MOVE.L D0,D1" the registers stand at columns 7 and 10, so a search from 8 must give "10+2".
// With whole words, "A+" on "BAA A" meets a run at column 1 that touches the B, and the A at 2
// touches another A; the search has to go on past both to column 4. A start equal to the line's
// length is still a place for an empty match ("$" on "ab" gives "2+0"), while a start beyond it
// finds nothing.
const CasoPrimera kPrimera[] = {
    {"registro_de_datos", u"D[0-7]", kExpresion, kCiega, u"MOVE.L D0,D1", 0, "7+2"},
    {"sin_distinguir_mayusculas", u"d[0-7]", kExpresion, kCiega, u"MOVE.L D0,D1", 0, "7+2"},
    {"distinguiendo_mayusculas", u"d[0-7]", kExpresion, kDistingue, u"MOVE.L D0,D1", 0, "ninguna"},
    {"desde_despues_del_primero", u"D[0-7]", kExpresion, kCiega, u"MOVE.L D0,D1", 8, "10+2"},
    {"palabra_completa", u"D\\d", kExpresion, kPalabra, u"AD0 D1", 0, "4+2"},
    {"palabra_completa_reintenta_dentro", u"A+", kExpresion, kPalabra, u"BAA A", 0, "4+1"},
    {"inicio_de_linea", u"^\\s*MOVE", kExpresion, kCiega, u"  MOVE D0", 0, "0+6"},
    {"inicio_de_linea_no_a_media_linea", u"^MOVE", kExpresion, kCiega, u"  MOVE D0", 1, "ninguna"},
    {"fin_de_linea", u"\\w+$", kExpresion, kCiega, u"BRA FIN", 0, "4+3"},
    {"mira_atras_ve_la_linea", u"(?<=#)\\$\\w+", kExpresion, kCiega, u"MOVE #$FF,D0", 0, "6+3"},
    {"letras_acentuadas_sin_distinguir", u"árbol", kExpresion, kCiega, u"; ÁRBOL", 0, "2+5"},
    {"w_sabe_de_acentos", u"\\w+", kExpresion, kCiega, u"; añO", 0, "2+3"},
    {"vacia_al_principio", u"x*", kExpresion, kCiega, u"ab", 0, "0+0"},
    {"vacia_al_final_de_la_linea", u"$", kExpresion, kCiega, u"ab", 0, "2+0"},
    {"no_valida_no_encuentra", u"(D0", kExpresion, kCiega, u"(D0", 0, "ninguna"},
    {"vacia_no_encuentra", u"", kExpresion, kCiega, u"ab", 0, "ninguna"},
    {"desde_fuera_de_la_linea", u"a", kExpresion, kCiega, u"ab", 3, "ninguna"},
    // The same patterns as plain text are taken literally.
    {"texto_con_corchetes", u"D[0-7]", kTexto, kCiega, u"D0 D[0-7]", 0, "3+6"},
    {"texto_con_punto", u"E.L", kTexto, kCiega, u"MOVEXL MOVE.L", 0, "10+3"},
    {"texto_palabra", u"D1", kTexto, kPalabra, u"D10 D1", 0, "4+2"},
};

class Primera : public ::testing::TestWithParam<CasoPrimera> {};

TEST_P(Primera, EncuentraLaPrimeraDeLaLinea) {
  const CasoPrimera& c = GetParam();
  const Buscador b(Q(c.patron), c.opciones, c.expresion);
  // The QString made from the line is a temporary that lives until the end of this statement, long
  // enough for the view Primera takes.
  EXPECT_EQ(Mostrar(b.Primera(Q(c.linea), c.desde)), c.esperado);
}

// The row's name becomes part of the test's name, so it must be unique in its table and use only
// ASCII letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Buscador, Primera, ::testing::ValuesIn(kPrimera),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(Buscador, ExpresionNoValidaLoDiceEnCastellano) {
  const Buscador b(QStringLiteral("MOVE (D0"), kCiega, kExpresion);
  EXPECT_FALSE(b.Valido());
  // The pattern has 8 characters, so position 9, counted from 1, is just past its end, where the
  // closing parenthesis is missing.
  EXPECT_EQ(b.Error(), QStringLiteral("Expresión regular no válida (posición 9)."));
  const Buscador bien(QStringLiteral("MOVE (D0)"), kCiega, kExpresion);
  EXPECT_TRUE(bien.Valido());
  EXPECT_TRUE(bien.Error().isEmpty());
  // The same text, searched as typed, is no error.
  const Buscador texto(QStringLiteral("MOVE (D0"), kCiega, kTexto);
  EXPECT_TRUE(texto.Valido());
  EXPECT_TRUE(texto.Error().isEmpty());
  // A default Buscador has no pattern, which counts as not valid though there is no expression to
  // blame.
  EXPECT_FALSE(Buscador().Valido());
}

struct CasoUltima {
  const char* nombre;
  const char16_t* patron;
  bool expresion;
  const char16_t* linea;
  // Limits the end of the match, not its start: in "D0,D1,D2" a limit of 5 admits D1 (3 + 2 = 5)
  // and leaves out D2, which ends at 8.
  qsizetype hasta;
  // -1 excludes nothing, since no match starts at that column.
  qsizetype excluirVacia;
  const char* esperado;
};

// "aa" on "aaa" must give column 1, the last start, although a left-to-right walk without overlaps
// would only take column 0. "\b" on "AB CD" matches at 0, 2, 3 and 5, so with a limit of 4 the
// answer is 3.
const CasoUltima kUltima[] = {
    {"la_ultima", u"D\\d", kExpresion, u"D0,D1,D2", 8, -1, "6+2"},
    {"la_que_acaba_a_tiempo", u"D\\d", kExpresion, u"D0,D1,D2", 5, -1, "3+2"},
    {"acaba_justo_en_el_limite", u"D\\d", kExpresion, u"D0,D1,D2", 2, -1, "0+2"},
    {"ninguna_antes", u"D\\d", kExpresion, u"D0,D1,D2", 1, -1, "ninguna"},
    {"vacia_en_el_caret_no_cuenta", u"^", kExpresion, u"NOP", 0, 0, "ninguna"},
    {"vacia_antes_del_caret", u"\\b", kExpresion, u"AB CD", 4, 4, "3+0"},
    {"texto_solapado", u"aa", kTexto, u"aaa", 3, -1, "1+2"},
    {"expresion_solapada", u"aa", kExpresion, u"aaa", 3, -1, "1+2"},
};

class Ultima : public ::testing::TestWithParam<CasoUltima> {};

TEST_P(Ultima, EncuentraLaUltimaQueAcabaAntes) {
  const CasoUltima& c = GetParam();
  const Buscador b(Q(c.patron), kCiega, c.expresion);
  EXPECT_EQ(Mostrar(b.Ultima(Q(c.linea), c.hasta, c.excluirVacia)), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(Buscador, Ultima, ::testing::ValuesIn(kUltima),
                         [](const auto& info) { return std::string(info.param.nombre); });

struct CasoTodas {
  const char* nombre;
  const char16_t* patron;
  bool expresion;
  Opciones opciones;
  const char16_t* linea;
  size_t limite;
  const char* esperado;  // "inicio+largo" joined by blanks
};

// "x*" on "axb" gives an empty match before the a, the x itself, an empty one right after it at
// column 2 and another at the end of the line. "aa" on "aaaaa" takes 0 and 2 and leaves the fifth
// letter, as matches may not overlap here.
const CasoTodas kTodas[] = {
    {"registros", u"D\\d", kExpresion, kCiega, u"MOVE D0,D1", SIZE_MAX, "5+2 8+2"},
    {"texto_sin_solapar", u"aa", kTexto, kCiega, u"aaaaa", SIZE_MAX, "0+2 2+2"},
    {"vacias_como_perl", u"x*", kExpresion, kCiega, u"axb", SIZE_MAX, "0+0 1+1 2+0 3+0"},
    {"principio_de_linea", u"^", kExpresion, kCiega, u"NOP", SIZE_MAX, "0+0"},
    {"linea_vacia", u"^$", kExpresion, kCiega, u"", SIZE_MAX, "0+0"},
    {"palabras_completas", u"d0", kTexto, kPalabra, u"D0 AD0 D0", SIZE_MAX, "0+2 7+2"},
    {"hasta_el_limite", u"N", kTexto, kCiega, u"NNNN", 3, "0+1 1+1 2+1"},
    {"ninguna", u"RTS", kTexto, kCiega, u"NOP", SIZE_MAX, ""},
};

class Todas : public ::testing::TestWithParam<CasoTodas> {};

TEST_P(Todas, TomaLasQueReemplazarTodoReemplaza) {
  const CasoTodas& c = GetParam();
  const Buscador b(Q(c.patron), c.opciones, c.expresion);
  // Todas appends to what the vector holds, so it starts empty for each row.
  std::vector<Coincidencia> v;
  b.Todas(Q(c.linea), v, c.limite);
  std::string r;
  for (const Coincidencia& m : v) {
    if (!r.empty()) r += ' ';
    r += Mostrar(m);
  }
  EXPECT_EQ(r, c.esperado);
}

INSTANTIATE_TEST_SUITE_P(Buscador, Todas, ::testing::ValuesIn(kTodas),
                         [](const auto& info) { return std::string(info.param.nombre); });

struct CasoReemplazo {
  const char* nombre;
  const char16_t* patron;
  bool expresion;
  const char16_t* linea;
  const char16_t* por;
  const char16_t* esperado;
};

// The expected text is what replaces the match, not the whole line: "D0,D1" with "\2,\1" gives
// "D1,D0" and MOVE does not appear. Backslashes are doubled for C++. In "\$10" the backslash only
// covers the dollar, so the digits stay as text; a backslash with nothing after it is kept.
const CasoReemplazo kReemplazos[] = {
    {"grupos_al_reves", u"(D\\d),(D\\d)", kExpresion, u"MOVE D0,D1", u"\\2,\\1", u"D1,D0"},
    {"toda_la_coincidencia", u"D\\d", kExpresion, u"D0", u"<\\0>", u"<D0>"},
    {"tabulador", u"\\s+", kExpresion, u"A  B", u"\\t", u"\t"},
    {"barra_invertida", u"D0", kExpresion, u"D0", u"\\\\", u"\\"},
    {"grupo_que_no_existe", u"(D)0", kExpresion, u"D0", u"x\\7y", u"xy"},
    {"grupo_que_no_participa", u"(A)|(B)", kExpresion, u"B", u"[\\1]", u"[]"},
    {"otro_caracter_escapado", u"D0", kExpresion, u"D0", u"\\$10", u"$10"},
    {"barra_al_final", u"D0", kExpresion, u"D0", u"x\\", u"x\\"},
    // Plain text replaces with the text as typed.
    {"texto_sin_referencias", u"D0", kTexto, u"D0", u"\\1\\t", u"\\1\\t"},
};

class Reemplazo : public ::testing::TestWithParam<CasoReemplazo> {};

TEST_P(Reemplazo, LeeLasReferencias) {
  const CasoReemplazo& c = GetParam();
  const Buscador b(Q(c.patron), kCiega, c.expresion);
  const QString linea = Q(c.linea);
  const std::optional<Coincidencia> m = b.Primera(linea);
  // Stops the case here when nothing matches, because the next line dereferences the match.
  ASSERT_TRUE(m);
  EXPECT_EQ(b.Reemplazo(linea, *m, Q(c.por)), Q(c.esperado));
}

INSTANTIATE_TEST_SUITE_P(Buscador, Reemplazo, ::testing::ValuesIn(kReemplazos),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(Buscador, EsUnaCoincidenciaExacta) {
  const Buscador b(QStringLiteral("D\\d+"), kCiega, kExpresion);
  // D12 fills columns 5 to 7 of an 8-character line. Below, {4, 3} starts on the blank, and {6, 3}
  // would end at 9, past the line, and must give false.
  EXPECT_TRUE(b.Es(u"MOVE D12", {5, 3}));
  // Shorter than what the expression takes there.
  EXPECT_FALSE(b.Es(u"MOVE D12", {5, 2}));
  EXPECT_FALSE(b.Es(u"MOVE D12", {4, 3}));
  EXPECT_FALSE(b.Es(u"MOVE D12", {6, 3}));
  const Buscador palabra(QStringLiteral("D1"), kPalabra, kExpresion);
  // The 2 after the match is a word character, so D1 is not a whole word here; the comma in the
  // next line does end it.
  EXPECT_FALSE(palabra.Es(u"D12", {0, 2}));
  EXPECT_TRUE(palabra.Es(u"D1,D2", {0, 2}));
  const Buscador texto(QStringLiteral("d1"), kCiega, kTexto);
  EXPECT_TRUE(texto.Es(u"D1", {0, 2}));
  EXPECT_FALSE(texto.Es(u"D1", {0, 1}));
}

}  // namespace
