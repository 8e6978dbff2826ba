/*
 * Checks how a source text is cut into lines and joined again, through helpers built on
 * ArchivoFuente::ParaCadaLinea. A table of cases covers the cutting, and two plain tests cover
 * rewriting breaks as CR LF.
 */
#include <LineasFuente.h>

#include <gtest/gtest.h>

namespace {

struct CasoLineas {
  const char* nombre;
  std::string bytes;
  std::vector<std::string> lineas;
};

class Lineas : public ::testing::TestWithParam<CasoLineas> {};

TEST_P(Lineas, SeCortanEnCadaTipoDeSalto) {
  EXPECT_EQ(pruebas::SepararLineas(GetParam().bytes), GetParam().lineas);
}

// CR followed by LF is one break; any other CR or LF is a break by itself, so "A\r\r\nB" has two
// breaks and three lines. There is always one line more than breaks, hence one empty line for
// empty input.
INSTANTIATE_TEST_SUITE_P(
    ArchivoFuente, Lineas,
    ::testing::Values(
        CasoLineas{"vacio", "", {""}},
        CasoLineas{"una_linea", "RTS", {"RTS"}},
        CasoLineas{"crlf", "A\r\nB", {"A", "B"}},
        CasoLineas{"salto_final", "A\r\n", {"A", ""}},
        CasoLineas{"lf_solo", "A\nB\n", {"A", "B", ""}},
        CasoLineas{"cr_solo", "A\rB", {"A", "B"}},
        CasoLineas{"cr_solo_al_final", "A\r", {"A", ""}},
        CasoLineas{"dos_cr_al_final", "A\r\r", {"A", "", ""}},
        CasoLineas{"lf_y_cr_son_dos", "A\n\rB", {"A", "", "B"}},
        CasoLineas{"cr_cr_lf", "A\r\r\nB", {"A", "", "B"}},
        CasoLineas{"otros_bytes_intactos", std::string("\0\x0C\xA0\t ", 5), {std::string("\0\x0C\xA0\t ", 5)}}),
    [](const auto& info) { return info.param.nombre; });

TEST(ArchivoFuente, NormalizarEscribeCrLfYNadaMas) {
  EXPECT_EQ(pruebas::NormalizarSaltos("a\nb\rc\r\nd\n\re"), "a\r\nb\r\nc\r\nd\r\n\r\ne");
  EXPECT_EQ(pruebas::NormalizarSaltos(""), "");
  EXPECT_EQ(pruebas::NormalizarSaltos("\n"), "\r\n");
  EXPECT_EQ(pruebas::NormalizarSaltos("A\r"), "A\r\n");
}

TEST(ArchivoFuente, UnirLasLineasDaLosBytesNormalizados) {
  const std::string bytes = "L1\nL2\r\n\rL4\r\n";
  EXPECT_EQ(pruebas::UnirLineas(pruebas::SepararLineas(bytes)), "L1\r\nL2\r\n\r\nL4\r\n");
}

}  // namespace
