/*
 * Checks how text is cut into lines and put back together with CR LF breaks. A table of small
 * cases pins the cutting rule, two tests follow the bytes through normalising and through cutting
 * and joining, and the last compares the cutter with a simple reference on random texts. The tests
 * share no state, so their order does not matter.
 */
#include <LineasFuente.h>

#include <gtest/gtest.h>

#include <random>

namespace {

struct CasoLineas {
  // Becomes the suffix of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* nombre;
  std::string bytes;
  std::vector<std::string> lineas;
};

class Lineas : public ::testing::TestWithParam<CasoLineas> {};

TEST_P(Lineas, SeCortanEnCadaTipoDeSalto) {
  EXPECT_EQ(pruebas::SepararLineas(GetParam().bytes), GetParam().lineas);
}

// The last case gives its length, 5, because the leading NUL would otherwise end the literal at
// once.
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
  // Four breaks give five lines, L1, L2, an empty one, L4 and an empty one; that last empty line
  // is what restores the final CR LF when joining.
  const std::string bytes = "L1\nL2\r\n\rL4\r\n";
  EXPECT_EQ(pruebas::UnirLineas(pruebas::SepararLineas(bytes)), "L1\r\nL2\r\n\r\nL4\r\n");
}

// Texts of every mix of breaks, long runs of lone CRs among them, against
// a byte-by-byte reading of the rule.
TEST(ArchivoFuente, MezclasDeSaltosComoLaRegla) {
  const auto regla = [](std::string_view b) {
    // Starting with one empty line makes n breaks give n + 1 lines, so empty text is one line.
    std::vector<std::string> lineas{""};
    for (size_t i = 0; i < b.size(); ++i) {
      if (b[i] == '\r' || b[i] == '\n') {
        // Skipping the LF makes CR LF one break: in "A\r\r\nB" the first CR breaks alone and the
        // second takes the LF, giving A, an empty line and B.
        if (b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n') ++i;
        lineas.emplace_back();
      } else {
        lineas.back().push_back(b[i]);
      }
    }
    return lineas;
  };
  std::mt19937 rng(17);
  // Three of the six entries are CR, so about half the bytes are, which makes runs of them common.
  // With no terminator in the array, sizeof counts just the choices.
  const char piezas[] = {'\r', '\n', 'a', ' ', '\r', '\r'};
  std::uniform_int_distribution<size_t> cual(0, sizeof piezas - 1);
  std::uniform_int_distribution<int> largo(0, 300);
  for (int vuelta = 0; vuelta < 2000; ++vuelta) {
    std::string texto;
    for (int k = largo(rng); k > 0; --k) texto.push_back(piezas[cual(rng)]);
    ASSERT_EQ(pruebas::SepararLineas(texto), regla(texto)) << ::testing::PrintToString(texto);
  }
}

}  // namespace
