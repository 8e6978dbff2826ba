// Each addressing mode as written, and the operands that name registers in a
// way no 68000 mode has.

#include <Operandos68k.h>
#include <gtest/gtest.h>

namespace {

using Lector68k::ClasificarOperando;
using Lector68k::Modo;

// One operand and what its classification must give. registro is 0 both for register 0 and for
// modes that carry no register, so a row such as SR or a list still has to state it; expresion is
// empty when nothing is left once the registers are taken out.
struct Caso {
  const char* texto;
  Modo modo;
  int registro;
  const char* expresion;
};

class Modos : public ::testing::TestWithParam<Caso> {};

// The checks are EXPECT, so one wrong row reports its mode, register and expression together, each
// with the operand's text.
TEST_P(Modos, Clasificado) {
  const Caso& c = GetParam();
  const auto o = ClasificarOperando(c.texto);
  EXPECT_EQ(o.modo, c.modo) << c.texto;
  EXPECT_EQ(o.registro, c.registro) << c.texto;
  EXPECT_EQ(o.expresion, c.expresion) << c.texto;
}

// Old and new spellings must agree: 8(A1) and (8,A1) both give register 1 and expression 8. An
// absolute operand loses its size suffix but keeps its parentheses, so ($4000).W leaves ($4000).
INSTANTIATE_TEST_SUITE_P(
    Todos, Modos,
    ::testing::Values(
        Caso{"D0", Modo::Dn, 0, ""}, Caso{"d7", Modo::Dn, 7, ""}, Caso{"A3", Modo::An, 3, ""},
        Caso{"SP", Modo::An, 7, ""}, Caso{"sp", Modo::An, 7, ""}, Caso{"(A0)", Modo::Indirecto, 0, ""},
        Caso{"(SP)+", Modo::Postincremento, 7, ""}, Caso{"-(a6)", Modo::Predecremento, 6, ""},
        Caso{"8(A1)", Modo::Desplazamiento, 1, "8"}, Caso{"-4(A5)", Modo::Desplazamiento, 5, "-4"},
        Caso{"(8,A1)", Modo::Desplazamiento, 1, "8"}, Caso{"(TAB+2)(A0)", Modo::Desplazamiento, 0, "(TAB+2)"},
        Caso{"2(A0,D1.W)", Modo::Indice, 0, "2"}, Caso{"(A0,D1)", Modo::Indice, 0, ""},
        Caso{"(2,A0,A1.L)", Modo::Indice, 0, "2"}, Caso{"4(A0,D1.L*1)", Modo::Indice, 0, "4"}, Caso{"TABLA(PC)", Modo::PcDesplazamiento, 0, "TABLA"},
        Caso{"(TABLA,PC)", Modo::PcDesplazamiento, 0, "TABLA"},
        Caso{"TABLA(PC,D0.W)", Modo::PcIndice, 0, "TABLA"}, Caso{"#5", Modo::Inmediato, 0, "5"},
        Caso{"#'A'", Modo::Inmediato, 0, "'A'"}, Caso{"#')'", Modo::Inmediato, 0, "')'"},
        Caso{"SR", Modo::SR, 0, ""}, Caso{"ccr", Modo::CCR, 0, ""}, Caso{"USP", Modo::USP, 0, ""},
        Caso{"$4000", Modo::Absoluto, 0, "$4000"}, Caso{"ETIQ", Modo::Absoluto, 0, "ETIQ"},
        Caso{"($4000).W", Modo::Absoluto, 0, "($4000)"}, Caso{"$4000.L", Modo::Absoluto, 0, "$4000"},
        Caso{"(ETIQ)", Modo::Absoluto, 0, "(ETIQ)"}, Caso{"D0-D3/A0", Modo::Lista, 0, ""},
        Caso{"A0/D1", Modo::Lista, 0, ""}, Caso{"\\1", Modo::Cualquiera, 0, ""},
        Caso{"(\\1)+", Modo::Cualquiera, 0, ""},
        // Names that merely start like registers are expressions.
        Caso{"D0X", Modo::Absoluto, 0, "D0X"}, Caso{"A8", Modo::Absoluto, 0, "A8"},
        Caso{"-(X)", Modo::Absoluto, 0, "-(X)"},
        // A register's name in quotes or as hex digits is no register.
        Caso{"$D0+2", Modo::Absoluto, 0, "$D0+2"}, Caso{"'D0'+1", Modo::Absoluto, 0, "'D0'+1"},
        Caso{"('A0')(A1)", Modo::Desplazamiento, 1, "('A0')"}));

TEST(Operandos, ListasDeRegistros) {
  // Bit 0 is D0 and bit 8 is A0: D0-D3 gives 0x000F and A0 adds 0x0100.
  EXPECT_EQ(ClasificarOperando("D0-D3/A0").lista, 0x010F);
  EXPECT_EQ(ClasificarOperando("d0-d7/a0-a6").lista, 0x7FFF);
  // SP counts as A7, bit 15, beside A6 in bit 14.
  EXPECT_EQ(ClasificarOperando("A6/SP").lista, 0xC000);
  // The end of a range may leave out the letter and takes that of its start.
  EXPECT_EQ(ClasificarOperando("D0-7/A0-6").lista, 0x7FFF);
  EXPECT_TRUE(ClasificarOperando("($10).W").corto);
  EXPECT_FALSE(ClasificarOperando("$10.L").corto);
}

TEST(Operandos, SinModoDel68000) {
  // Data registers cannot be indirect, and an index must be a register sized .W or .L with no
  // scale above 1, so D1*2 fails where D1.L*1 passes.
  for (const char* t : {"(D0)", "(D1)+", "-(D2)", "4(D0)", "4(A0,D1*2)", "4(A0,D1.B)", "4(A0,X)", "", "#",
                        "(A4)-", "D0+1", "2*A1", "D0-D3/A8", "-(SP)+",
                        "(A0)+(A1)", "D0+4(A1)"}) {
    const auto o = ClasificarOperando(t);
    EXPECT_EQ(o.modo, Modo::Invalido) << t;
    // An invalid operand must also carry a reason; its wording is not checked here.
    EXPECT_NE(o.fallo, nullptr) << t;
  }
}

TEST(Operandos, NombreQueElDocumentoHaceRegistro) {
  // The predicate tells that a name is a register but not which one, so CONT fits any mode while
  // OTRO stays an absolute expression.
  auto alias = [](const void*, std::string_view n) { return n == "CONT"; };
  EXPECT_EQ(ClasificarOperando("CONT", alias, nullptr).modo, Modo::Cualquiera);
  EXPECT_EQ(ClasificarOperando("OTRO", alias, nullptr).modo, Modo::Absoluto);
}

}  // namespace
