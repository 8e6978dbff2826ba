/*
 * Checks the plain-text block builder from its smallest pieces up to whole blocks. Ejemplo is the
 * base record and the functions after it vary it: one author, three, a third without a second, a
 * very long name. Fixed texts and hand-counted lengths cover the pieces, and reference files
 * compared byte for byte cover the complete blocks. The last test passes finished blocks through
 * the tabulator, which must leave them as they are.
 */
#include "BloqueEncabezado.h"

#include <LineasFuente.h>
#include <ProcesoArchivo.h>
#include <Tabulator.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

using namespace Cabecera;

namespace {

// Exactly n blanks, unlike Rellenar, which adds n + 1.
std::string B(std::size_t n) { return std::string(n, ' '); }

// The record of the worked example: two authors.
DatosEncabezado Ejemplo() {
  DatosEncabezado d;
  d.ASIGNATURA = "Sistemas Digitales";
  d.CUATRIMESTRE = " Segundo";
  d.UNIVERSIDAD = " OZR";
  d.TITULO = "Practica 3";
  d.EJERCICIO = "2";
  d.AUTOR = "Alumno Uno";
  d.NP = "481";
  d.GRUPO = "A1";
  d.autor_1 = "Alumna Dos Apellidos";
  d.NP_1 = "97";
  d.grupo_1 = "B2";
  d.FECHA = "14/03/2024";
  d.PROFESOR = "Docente";
  return d;
}

// NP and group are cleared too, since the widths of DatosAutores also count rows that are not
// written.
DatosEncabezado UnAutor() {
  auto d = Ejemplo();
  d.autor_1 = d.NP_1 = d.grupo_1 = "";
  return d;
}

// The third author has no NP, to show that an empty text stays empty in its column.
DatosEncabezado TresAutores() {
  auto d = Ejemplo();
  d.autor_2 = "Tercero";
  d.grupo_2 = "C3";
  return d;
}

// The third name must not be written, yet its 20 characters and its five-digit NP still widen the
// columns of the first author.
DatosEncabezado TerceroSinSegundo() {
  auto d = UnAutor();
  d.autor_2 = "Alumna Dos Apellidos";
  d.NP_2 = "12345";
  d.grupo_2 = "C3";
  return d;
}

DatosEncabezado AutorMasLargo() {
  auto d = Ejemplo();
  d.AUTOR = "Maria de las Mercedes Fernandez Ortega R";  // 40, the edit's limit
  d.GRUPO = "";
  d.autor_1 = "Alumna Dos";
  return d;
}

// Binary mode keeps the line breaks and 8-bit characters as stored. A missing file is only noted
// here; the line count check in the caller then stops the test.
std::vector<std::string> LeerDorado(const std::string& nombre) {
  std::ifstream f(std::string(ZORVEN_DORADOS_ENCABEZADO) + "/" + nombre, std::ios::binary);
  EXPECT_TRUE(f.good()) << nombre;
  const std::string bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  return pruebas::SepararLineas(bytes);
}

TEST(Rellenar, AnnadeUnBlancoMasDeLosPedidos) {
  struct Caso {
    std::string s;
    std::ptrdiff_t n;
    std::string esperado;
  } const casos[] = {
      {"abc", 0, "abc "},
      {"abc", 2, "abc   "},
      {"abc", -1, "abc"},
      {"abc", -7, "abc"},
      {"", 0, ""},       // an empty text is never filled
      {"", 5, ""},
      {" ", 1, "   "},    // blanks are text like any other
      {"\t", 0, "\t "},
      {"T\xCD", 1, "T\xCD  "},
  };
  for (const auto& c : casos) EXPECT_EQ(Rellenar(c.s, c.n), c.esperado) << '"' << c.s << "\" " << c.n;
}

TEST(LineaAsteriscos, TieneUnAsteriscoMasDeLosPedidos) {
  EXPECT_EQ(LineaAsteriscos(0), "*");
  EXPECT_EQ(LineaAsteriscos(4), "*****");
  EXPECT_EQ(LineaAsteriscos(69), std::string(70, '*'));
  EXPECT_EQ(LineaAsteriscos(-1), "");
}

TEST(LineasFijas, TrozosDelEjemploResuelto) {
  const auto d = Ejemplo();
  EXPECT_EQ(LineaAsignatura(d),
            "ASIGNATURA: Sistemas Digitales" + B(5) + "CUATRIM.:  Segundo" + B(9) + "OZR");
  // 12 + 18 for the subject, a gap of 5, 10 + 8 for the term, a gap of 8 and 4 for " OZR".
  EXPECT_EQ(LineaAsignatura(d).size(), 65u);
  EXPECT_EQ(LineaTitulo(d), "T\xCDTULO: Practica 3" + B(10) + "EJERCICIO: 2");
  EXPECT_EQ(LineaTitulo(d).size(), 40u);  // the accented capital is one byte
  EXPECT_EQ(LineaFecha(d), "FECHA: 14/03/2024" + B(9) + "PROFESOR: Docente");
  EXPECT_EQ(LineaFecha(d).size(), 43u);
}

// The gaps do not depend on the texts: with empty fields the 5, 8, 10 and 9 blanks remain after
// the captions.
TEST(LineasFijas, LosCamposVaciosConservanRotulosYHuecos) {
  const DatosEncabezado d;
  EXPECT_EQ(LineaAsignatura(d), "ASIGNATURA: " + B(5) + "CUATRIM.: " + B(8));
  EXPECT_EQ(LineaTitulo(d), "T\xCDTULO: " + B(10) + "EJERCICIO: ");
  EXPECT_EQ(LineaFecha(d), "FECHA: " + B(9) + "PROFESOR: ");
}

// Each filled column is as wide as its longest text plus one: 20 + 1 = 21 for the names of
// Ejemplo, so "Alumno Uno" gets 11 blanks.
TEST(DatosAutores, ColumnasYQueAutoresSeEscriben) {
  struct Caso {
    const char* nombre;
    DatosEncabezado d;
    std::vector<std::string> esperado;
  };
  const Caso casos[] = {
      {"one author: widths are its own", UnAutor(), {"Alumno Uno ", "481 ", "A1"}},
      {"two authors", Ejemplo(),
       {"Alumno Uno" + B(11), "481 ", "A1", "Alumna Dos Apellidos ", "97  ", "B2"}},
      {"third without NP: empty NP stays empty", TresAutores(),
       {"Alumno Uno" + B(11), "481 ", "A1", "Alumna Dos Apellidos ", "97  ", "B2", "Tercero" + B(14), "",
        "C3"}},
      {"third under an empty second: not written, still widens", TerceroSinSegundo(),
       {"Alumno Uno" + B(11), "481   ", "A1"}},
      {"empty group is never filled", AutorMasLargo(),
       {"Maria de las Mercedes Fernandez Ortega R ", "481 ", "", "Alumna Dos" + B(31), "97  ", "B2"}},
  };
  for (const auto& c : casos) EXPECT_EQ(DatosAutores(c.d), c.esperado) << c.nombre;
}

TEST(LineasAutores, UnTextoPorAutorIgualadosSiHayVarios) {
  EXPECT_EQ(LineasAutores({"Alumno Uno ", "481 ", "A1"}),
            (std::vector<std::string>{"AUTOR: Alumno Uno " + B(9) + "NP: 481 " + B(5) + "GRUPO: A1"}));
  const auto dos = LineasAutores(DatosAutores(Ejemplo()));
  ASSERT_EQ(dos.size(), 2u);
  EXPECT_EQ(dos[0], "AUTOR: Alumno Uno" + B(20) + "NP: 481" + B(6) + "GRUPO: A1 ");
  EXPECT_EQ(dos[1], "AUTOR: Alumna Dos Apellidos" + B(10) + "NP: 97" + B(7) + "GRUPO: B2 ");
  EXPECT_EQ(dos[0].size(), 60u);
  const auto tres = LineasAutores(DatosAutores(TresAutores()));
  ASSERT_EQ(tres.size(), 3u);
  // The empty NP is not filled, so GRUPO moves 4 to the left and the row makes it up with blanks
  // at its end: 55 + 5 = 60.
  EXPECT_EQ(tres[2], "AUTOR: Tercero" + B(23) + "NP:" + B(6) + "GRUPO: C3" + B(5));
  for (const auto& t : tres) EXPECT_EQ(t.size(), 60u);
  // An empty group leaves the caption and its blank.
  EXPECT_EQ(LineasAutores({"X ", "", ""}), (std::vector<std::string>{"AUTOR: X " + B(9) + "NP: " + B(5) + "GRUPO: "}));
}

// One reference file with the function that builds its record, and the line count and width
// expected of the block.
struct CasoDorado {
  const char* archivo;
  DatosEncabezado (*datos)();
  std::size_t lineas;
  std::size_t ancho;
};

// GoogleTest finds this by its name and prints the file instead of the struct's bytes.
void PrintTo(const CasoDorado& c, std::ostream* os) { *os << c.archivo; }

class BloqueDorado : public ::testing::TestWithParam<CasoDorado> {};

TEST_P(BloqueDorado, CoincideByteAByte) {
  const auto& c = GetParam();
  const auto bloque = CrearEncabezado(c.datos());
  const auto esperado = LeerDorado(c.archivo);
  ASSERT_EQ(esperado.size(), c.lineas);
  EXPECT_EQ(bloque, esperado);
  for (const auto& l : bloque) {
    EXPECT_EQ(l.size(), c.ancho) << l;
    EXPECT_EQ(l.front(), '*');
    EXPECT_EQ(l.back(), '*');
  }
  EXPECT_EQ(bloque[2].substr(0, 9), "* T\xCDTULO:");
}

// The lines are 5 plus the authors written. The width is the longest content plus 5, for "* "
// before it and "  *" after it: 65 + 5 = 70, or 80 + 5 = 85 with the long name.
INSTANTIATE_TEST_SUITE_P(
    Cabecera, BloqueDorado,
    ::testing::Values(CasoDorado{"un_autor.asm", UnAutor, 6, 70}, CasoDorado{"dos_autores.asm", Ejemplo, 7, 70},
                      CasoDorado{"tres_autores.asm", TresAutores, 8, 70},
                      CasoDorado{"tercero_sin_segundo.asm", TerceroSinSegundo, 6, 70},
                      CasoDorado{"autor_mas_largo.asm", AutorMasLargo, 7, 85}),
    [](const auto& info) {
      // A test name cannot contain the dot, so the extension is dropped.
      std::string n = info.param.archivo;
      return n.substr(0, n.find('.'));
    });

TEST(CrearEncabezado, TrozosDeLasLineasDelEjemploResuelto) {
  const auto b = CrearEncabezado(Ejemplo());
  ASSERT_EQ(b.size(), 7u);
  EXPECT_EQ(b[1], "* ASIGNATURA: Sistemas Digitales" + B(5) + "CUATRIM.:" + B(2) + "Segundo" + B(9) + "OZR" + B(2) + "*");
  EXPECT_EQ(b[2], "* T\xCDTULO: Practica 3" + B(10) + "EJERCICIO: 2" + B(27) + "*");
  // The 8 blanks are the one LineasAutores adds, 5 to reach the 65 of the subject line and 2
  // before the asterisk.
  EXPECT_EQ(b[3], "* AUTOR: Alumno Uno" + B(20) + "NP: 481" + B(6) + "GRUPO: A1" + B(8) + "*");
  EXPECT_EQ(b[4], "* AUTOR: Alumna Dos Apellidos" + B(10) + "NP: 97" + B(7) + "GRUPO: B2" + B(8) + "*");
  EXPECT_EQ(b[5], "* FECHA: 14/03/2024" + B(9) + "PROFESOR: Docente" + B(24) + "*");
  EXPECT_EQ(b[0], std::string(70, '*'));
  EXPECT_EQ(b[6], b[0]);
}

TEST(CrearEncabezado, ElTextoDeAutorMasLargoAcabaEnTresBlancos) {
  const auto b = CrearEncabezado(AutorMasLargo());
  ASSERT_EQ(b.size(), 7u);
  EXPECT_EQ(b[4].substr(b[4].size() - 4), "   *");
  EXPECT_NE(b[4][b[4].size() - 5], ' ');
}

// The caption's blank of an empty group, then the fill and the closing " *".
TEST(CrearEncabezado, UnSoloAutorMasLargoNoSeIguala) {
  auto d = AutorMasLargo();
  d.autor_1 = "";
  const auto b = CrearEncabezado(d);
  ASSERT_EQ(b.size(), 6u);
  EXPECT_EQ(b[3], "* AUTOR: Maria de las Mercedes Fernandez Ortega R" + B(10) + "NP: 481" + B(6) + "GRUPO:" + B(3) + "*");
  EXPECT_EQ(b[0].size(), b[3].size());
}

TEST(CrearEncabezado, ElBloqueMasEstrecho) {
  DatosEncabezado d;
  d.ASIGNATURA = d.CUATRIMESTRE = d.UNIVERSIDAD = "a";
  d.TITULO = d.EJERCICIO = d.FECHA = d.PROFESOR = "a";
  d.AUTOR = "a";
  const auto b = CrearEncabezado(d);
  ASSERT_EQ(b.size(), 6u);
  // The subject line is the longest: 12 + 1 + 5 + 10 + 1 + 8 + 1 = 38, plus 5 for the borders.
  for (const auto& l : b) EXPECT_EQ(l.size(), 43u);
}

TEST(CrearEncabezado, LosTextosSeTomanTalCualSeEscribieron) {
  auto d = UnAutor();
  d.ASIGNATURA = "  Sistemas\t";  // a tab counts as one character
  // The literal is split because the a would be read as part of the hexadecimal escape.
  d.PROFESOR = "Do\xF1" "a Pilar ";
  const auto b = CrearEncabezado(d);
  EXPECT_EQ(b[1].substr(0, 26), "* ASIGNATURA:   Sistemas\t ");
  EXPECT_NE(b[b.size() - 2].find("PROFESOR: Do\xF1" "a Pilar "), std::string::npos);
  for (const auto& l : b) EXPECT_EQ(l.size(), b[0].size());
}

TEST(CrearEncabezado, TabularElDocumentoNoTocaElBloque) {
  for (auto datos : {UnAutor, Ejemplo, TresAutores, AutorMasLargo}) {
    const auto bloque = CrearEncabezado(datos());
    for (const auto& l : bloque) {
      EXPECT_TRUE(Tabulator::EsEncabezado(l));
      EXPECT_EQ(Tabulator::TabularLineaAnsi(l), l);
    }
    const std::string texto = pruebas::UnirLineas(bloque) + "\r\nLOOP MOVE D0,D1";
    const std::string tabulado = ProcesoArchivo::TabularTexto(texto);
    // The last 15 characters are the code line, which the tabulator may change; only the block and
    // its line break are compared.
    EXPECT_EQ(tabulado.substr(0, texto.size() - 15), texto.substr(0, texto.size() - 15));
  }
}

}  // namespace
