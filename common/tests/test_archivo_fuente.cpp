#include "ArchivoFuente.h"

#include <gtest/gtest.h>

namespace {

struct CasoLineas {
  const char* nombre;
  std::string bytes;
  std::vector<std::string> lineas;
};

class Lineas : public ::testing::TestWithParam<CasoLineas> {};

TEST_P(Lineas, SplitsOnEveryKindOfLineBreak) {
  EXPECT_EQ(ArchivoFuente::SepararLineas(GetParam().bytes), GetParam().lineas);
}

INSTANTIATE_TEST_SUITE_P(
    ArchivoFuente, Lineas,
    ::testing::Values(
        CasoLineas{"empty", "", {""}},
        CasoLineas{"one_line", "RTS", {"RTS"}},
        CasoLineas{"crlf", "A\r\nB", {"A", "B"}},
        CasoLineas{"trailing_break", "A\r\n", {"A", ""}},
        CasoLineas{"lone_lf", "A\nB\n", {"A", "B", ""}},
        CasoLineas{"lone_cr", "A\rB", {"A", "B"}},
        CasoLineas{"cr_solo_al_final", "A\r", {"A", ""}},
        CasoLineas{"dos_cr_al_final", "A\r\r", {"A", "", ""}},
        CasoLineas{"lf_then_cr_is_two", "A\n\rB", {"A", "", "B"}},
        CasoLineas{"cr_cr_lf", "A\r\r\nB", {"A", "", "B"}},
        CasoLineas{"other_bytes_kept", std::string("\0\x0C\xA0\t ", 5), {std::string("\0\x0C\xA0\t ", 5)}}),
    [](const auto& info) { return info.param.nombre; });

TEST(ArchivoFuente, NormalisingWritesCrLfAndNothingElse) {
  EXPECT_EQ(ArchivoFuente::NormalizarSaltos("a\nb\rc\r\nd\n\re"), "a\r\nb\r\nc\r\nd\r\n\r\ne");
  EXPECT_EQ(ArchivoFuente::NormalizarSaltos(""), "");
  EXPECT_EQ(ArchivoFuente::NormalizarSaltos("\n"), "\r\n");
  EXPECT_EQ(ArchivoFuente::NormalizarSaltos("A\r"), "A\r\n");
}

TEST(ArchivoFuente, JoiningTheLinesGivesTheNormalisedBytes) {
  const std::string bytes = "L1\nL2\r\n\rL4\r\n";
  EXPECT_EQ(ArchivoFuente::UnirLineas(ArchivoFuente::SepararLineas(bytes)),
            ArchivoFuente::NormalizarSaltos(bytes));
}

}  // namespace
