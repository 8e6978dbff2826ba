// Properties of the tabulator over many generated lines: every byte value,
// runs of blanks and tabs, semicolons, periods and "*" lines.

#include "ProcesoArchivo.h"
#include "Tabulator.h"

#include <Texto.h>
#include <gtest/gtest.h>

#include <random>

namespace {

std::string LineaAleatoria(std::mt19937& rng) {
  static const std::vector<std::string> piezas = {
      " ", "  ", "\t", " \t ", ";", ".", "*", "LOOP", "MOVE.L", "D0,D1", "RTS", "nop",
      "COUNTER12", "(A0)+,D1", "#$FF", "'A B'", ",", ":", "LONGLABEL_1", "x"};
  std::uniform_int_distribution<int> cuantas(0, 12);
  std::uniform_int_distribution<size_t> cual(0, piezas.size());
  std::uniform_int_distribution<int> byte(0, 255);
  std::string linea;
  for (int k = cuantas(rng); k > 0; --k) {
    const size_t i = cual(rng);
    if (i == piezas.size()) {
      const int b = byte(rng);
      // lines never hold their own line break
      if (b != '\r' && b != '\n') linea.push_back(static_cast<char>(b));
    } else {
      linea += piezas[i];
    }
  }
  return linea;
}

struct Troceo {
  std::vector<std::string> campos;
  std::string comentario;
  bool conComentario;
};

Troceo Trocear(const std::string& linea) {
  const auto lista = Tabulator::SepararCampos(Texto::AWide(linea));
  Troceo t{lista.entradas, "", lista.conComentario};
  if (t.conComentario) {
    t.campos.pop_back();  // the marker
    t.comentario = t.campos.back();
    t.campos.pop_back();
  }
  return t;
}

// Six entries or more with a comment: the tab written after the comment
// becomes part of it when the result is split again.
bool GanaTab(const Troceo& t) { return t.conComentario && t.campos.size() + 2 >= 6; }

TEST(Propiedades, SeCumplenEnLineasGeneradas) {
  std::mt19937 rng(20261222);
  for (int vuelta = 0; vuelta < 200000; ++vuelta) {
    const std::string linea = LineaAleatoria(rng);
    const std::string r = Tabulator::TabularLineaAnsi(linea);
    SCOPED_TRACE(::testing::PrintToString(linea));

    // The wide entry point and the 8-bit one agree.
    ASSERT_EQ(Texto::AAnsi(Tabulator::TabularLinea(Texto::AWide(linea))), r);

    if (Tabulator::EsEncabezado(linea)) {
      ASSERT_EQ(r, linea);
      continue;
    }
    // The field list path gives the same line as the direct one.
    ASSERT_EQ(Texto::AAnsi(Tabulator::TabularCampos(Tabulator::SepararCampos(Texto::AWide(linea)))), r);

    // Nothing lost, nothing added but tabs.
    const Troceo antes = Trocear(linea);
    const Troceo despues = Trocear(r);
    ASSERT_EQ(despues.campos, antes.campos);
    ASSERT_EQ(despues.conComentario, antes.conComentario);
    ASSERT_EQ(despues.comentario, GanaTab(antes) ? antes.comentario + "\t" : antes.comentario);

    // A second pass changes nothing, but for that one tab.
    const std::string otra = Tabulator::TabularLineaAnsi(r);
    ASSERT_EQ(otra, GanaTab(antes) ? r + "\t" : r);
  }
}

// The command-line tool's form: the editor's layout, except that a comment
// that already ends in the tab the layout adds gets no other; laid out
// again, every line stays as it is.
TEST(Propiedades, LaFormaDePuntoFijoNoCambiaAlRepetirse) {
  std::mt19937 rng(20270101);
  const auto fijo = [](const std::string& texto) {
    return ProcesoArchivo::TabularTexto(texto, ProcesoArchivo::Forma::PuntoFijo);
  };
  int ganaban = 0, terminaban = 0;
  for (int vuelta = 0; vuelta < 200000; ++vuelta) {
    const std::string linea = LineaAleatoria(rng);
    SCOPED_TRACE(::testing::PrintToString(linea));
    const std::string editor = Tabulator::TabularLineaAnsi(linea);
    const std::string r = fijo(linea);
    const Troceo antes = Trocear(linea);
    const bool yaTermina = !Tabulator::EsEncabezado(linea) && GanaTab(antes) && antes.comentario.ends_with('\t');
    ASSERT_EQ(yaTermina ? r + "\t" : r, editor);
    ASSERT_EQ(fijo(r), r);
    ASSERT_FALSE(ProcesoArchivo::CambiariaAlTabular(r, ProcesoArchivo::Forma::PuntoFijo));
    if (!Tabulator::EsEncabezado(linea) && GanaTab(antes)) ++ganaban;
    terminaban += yaTermina;
  }
  // The lines that matter were among those generated.
  EXPECT_GT(ganaban, 500);
  EXPECT_GT(terminaban, 20);
  // A line of six entries, the kind a student writes: the editor adds a tab
  // at each pass, the tool's form only at the first.
  const std::string seis = "ET MOVE D0, D1 ;c";
  EXPECT_EQ(Tabulator::TabularLineaAnsi(seis), "ET\tMOVE\tD0,\tD1\t;c\t");
  EXPECT_EQ(Tabulator::TabularLineaAnsi(Tabulator::TabularLineaAnsi(seis)), "ET\tMOVE\tD0,\tD1\t;c\t\t");
  EXPECT_EQ(fijo(seis), "ET\tMOVE\tD0,\tD1\t;c\t");
  EXPECT_EQ(fijo(fijo(seis)), "ET\tMOVE\tD0,\tD1\t;c\t");
}

TEST(Propiedades, UnArchivoEnteroEsCadaLineaPorSeparado) {
  std::mt19937 rng(7);
  std::string archivo;
  std::vector<std::string> lineas;
  const char* saltos[] = {"\r\n", "\n", "\r"};
  for (int i = 0; i < 2000; ++i) {
    lineas.push_back(LineaAleatoria(rng));
    if (i) archivo += saltos[i % 3];
    archivo += lineas.back();
  }
  std::string esperado;
  for (size_t i = 0; i < lineas.size(); ++i) {
    if (i) esperado += "\r\n";
    esperado += Tabulator::TabularLineaAnsi(lineas[i]);
  }
  EXPECT_EQ(ProcesoArchivo::TabularTexto(archivo), esperado);
}

TEST(Propiedades, LasLineasMuyLargasYBinariasSonSoloBytes) {
  std::string larga;
  for (int i = 0; i < 200000; ++i) larga += (i % 7 == 0) ? " " : "A";
  const std::string r = Tabulator::TabularLineaAnsi(larga);
  EXPECT_EQ(Trocear(r).campos, Trocear(larga).campos);
  std::string binaria;
  for (int i = 0; i < 100000; ++i) binaria.push_back(static_cast<char>((i * 131) % 256));
  EXPECT_NO_FATAL_FAILURE(ProcesoArchivo::TabularTexto(binaria));
}

}  // namespace
