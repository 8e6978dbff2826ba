#include "ProcesoArchivo.h"
#include "Tabulator.h"

#include <Texto.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Tabulator::ListaCampos;

std::u16string W(std::string_view s) { return Texto::AWide(s); }
std::string A(std::u16string_view s) { return Texto::AAnsi(s); }

struct CasoSeparar {
  std::string linea;
  std::vector<std::string> entradas;
};

TEST(SepararCampos, SeparaLosCamposYDejaElComentarioTalCual) {
  const CasoSeparar casos[] = {
      {"", {}},
      {" \t  \t", {}},
      {"RTS", {"RTS"}},
      {"  MOVE.L \t D0,D1  ", {"MOVE.L", "D0,D1"}},
      {"LOOP\tMOVE D0,D1 ; copy it  ", {"LOOP", "MOVE", "D0,D1", "; copy it  ", "."}},
      {";only a comment", {";only a comment", "."}},
      {"   ;x;y", {";x;y", "."}},
      {"MOVE D0,D1;copy", {"MOVE", "D0,D1", ";copy", "."}},
      {"X ;", {"X", ";", "."}},
      {"MOVE D0, D1", {"MOVE", "D0,", "D1"}},
      {"DC.B 'A B'", {"DC.B", "'A", "B'"}},
      {"LOOP:", {"LOOP:"}},
      {"MoVe", {"MoVe"}},
      // only blank, tab and ';' separate
      {"A\rB\fC\xA0" "D,E:F", {"A\rB\fC\xA0" "D,E:F"}},
      {"X .", {"X", "."}},
  };
  for (const auto& c : casos) {
    const ListaCampos lista = Tabulator::SepararCampos(W(c.linea));
    EXPECT_EQ(lista.entradas, c.entradas) << c.linea;
    EXPECT_EQ(lista.conComentario, c.linea.find(';') != std::string::npos) << c.linea;
  }
}

TEST(SepararCampos, LasEntradasSonWindows1252) {
  const ListaCampos lista = Tabulator::SepararCampos(u"MOVE ñ€ ;año Ω");
  EXPECT_EQ(lista.entradas, (std::vector<std::string>{"MOVE", "\xF1\x80", ";a\xF1o ?", "."}));
}

struct CasoTabular {
  std::string linea;
  std::string resultado;
};

// Every layout row, the no-operand table, long and short entries, and the
// "*" lines that come back unchanged.
const CasoTabular kTabla[] = {
    {"", ""},
    {" \t ", ""},
    {"RTS", "\t\tRTS"},
    {"LOOP", "\t\tLOOP"},
    {";only a comment", "\t\t\t\t\t\t;only a comment"},
    {"   ;x", "\t\t\t\t\t\t;x"},
    {"LOOP RTS", "LOOP\t\tRTS"},
    {"LOOP rts", "LOOP\t\trts"},
    // every other mnemonic without operands, written out: a label before it
    // is a label, not an operation
    {"ESPERA NOP", "ESPERA\t\tNOP"},
    {"ESPERA nop", "ESPERA\t\tnop"},
    {"VUELTA rtr", "VUELTA\t\trtr"},
    {"VUELTA RTR", "VUELTA\t\tRTR"},
    {"FIN rte", "FIN\t\trte"},
    {"FIN RTE", "FIN\t\tRTE"},
    {"LOOP Rts", "\t\tLOOP\tRts"},
    {"LOOP TRAPV", "\t\tLOOP\tTRAPV"},
    {"LONGLABEL1 RTS", "LONGLABEL1\t\tRTS"},
    {"  MOVE.L   D0,D1", "\t\tMOVE.L\tD0,D1"},
    {"END START", "\t\tEND\tSTART"},
    {"RTS ;back", "\t\tRTS\t\t\t\t;back"},
    {"LOOP ;here", "\t\tLOOP\t\t\t\t;here"},
    {"LOOP MOVE D0,D1", "LOOP\t\tMOVE\tD0,D1"},
    {"COUNTER1 ADDQ #1,D0", "COUNTER1\tADDQ\t#1,D0"},
    {"MOVE D0, D1", "MOVE\t\tD0,\tD1"},
    {"LOOP NOP ;wait", "LOOP\t\tNOP\t\t\t\t;wait"},
    {"MOVE D0,D1 ;copy", "\t\tMOVE\tD0,D1\t\t\t;copy"},
    {"MOVE D0,D1;copy", "\t\tMOVE\tD0,D1\t\t\t;copy"},
    {"MOVE D0,D1 ;", "\t\tMOVE\tD0,D1\t\t\t;"},
    {"MOVE.L (A0)+,D1 ;next", "\t\tMOVE.L\t(A0)+,D1\t\t;next"},
    {"LOOP MOVE D0,D1 ;copy", "LOOP\t\tMOVE\tD0,D1\t\t\t;copy"},
    {"MAINLOOP MOVE.L (A0)+,D1 ;next", "MAINLOOP\tMOVE.L\t(A0)+,D1\t\t;next"},
    {"LOOP: MOVE D0,D1 ;x y  ", "LOOP:\t\tMOVE\tD0,D1\t\t\t;x y  "},
    {"DC.B 1, 2, 3, 4, 5", "DC.B\t1,\t2,\t3,\t4,\t5\t"},
    {"DC.B 1, 2, 3 ;list", "DC.B\t1,\t2,\t3\t;list\t"},
    {"* comment line", "* comment line"},
    {"  *** box ***", "  *** box ***"},
    {"\t*", "\t*"},
    // a long label before a no-operand mnemonic still gets two tabs
    {"VERYLONGLABEL NOP ;w", "VERYLONGLABEL\t\tNOP\t\t\t\t;w"},
    // the label of a five-entry line and its operands, long and short
    {"MAINLOOP MOVE.L (A0)+,(A1)+ ;c", "MAINLOOP\tMOVE.L\t(A0)+,(A1)+\t\t;c"},
    {"L MOVE D0,D1 ;c", "L\t\tMOVE\tD0,D1\t\t\t;c"},
    // an operation is followed by its fixed tabs whatever its length
    {"MOVEMLONG D0,D1", "\t\tMOVEMLONG\tD0,D1"},
    // exactly 7 and 8 bytes: short and long
    {"SEVEN_7 X Y", "SEVEN_7\t\tX\tY"},
    {"EIGHT_88 X Y", "EIGHT_88\tX\tY"},
};

TEST(TabularLinea, ColocaCadaFilaDeLaTabla) {
  for (const auto& c : kTabla) {
    EXPECT_EQ(A(Tabulator::TabularLinea(W(c.linea))), c.resultado) << c.linea;
    EXPECT_EQ(Tabulator::TabularLineaAnsi(c.linea), c.resultado) << c.linea;
  }
}

TEST(TabularLinea, TabularOtraVezUnResultadoSoloCambiaElComentarioDeSeisEntradas) {
  for (const auto& c : kTabla) {
    const std::string otra = Tabulator::TabularLineaAnsi(c.resultado);
    if (c.linea == "DC.B 1, 2, 3 ;list") {
      EXPECT_EQ(otra, c.resultado + "\t");
    } else {
      EXPECT_EQ(otra, c.resultado) << c.linea;
    }
  }
}

// Fields without a comment beyond the three-entry rows: every field is kept,
// laid out as a labelled instruction with the rest after one tab each.
TEST(TabularLinea, CuatroOCincoCamposSinComentarioLosConservanTodos) {
  const CasoTabular casos[] = {
      {"LOOP MOVE D0, D1", "LOOP\t\tMOVE\tD0,\tD1"},
      {"MAINLOOP MOVE D0, D1", "MAINLOOP\tMOVE\tD0,\tD1"},
      {"L DC.B 1, 2, 3", "L\t\tDC.B\t1,\t2,\t3"},
      {"LOOP RTS A B", "LOOP\t\tRTS\tA\tB"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Tabulator::TabularLineaAnsi(c.linea), c.resultado) << c.linea;
    EXPECT_EQ(Tabulator::TabularLineaAnsi(c.resultado), c.resultado) << c.linea;
  }
}

// A field "." is not the comment marker: the line is laid out as one without
// a comment and keeps its period.
TEST(TabularLinea, UnPuntoSueltoEsUnCampo) {
  const CasoTabular casos[] = {
      {"MOVE D0,D1 .", "MOVE\t\tD0,D1\t."},
      {"X .", "\t\tX\t."},
      {".", "\t\t."},
      {"LOOP MOVE D0,D1 .", "LOOP\t\tMOVE\tD0,D1\t."},
      {"MOVE D0,D1 . ;c", "MOVE\t\tD0,D1\t.\t\t\t;c"},  // the period is an operand column entry
  };
  for (const auto& c : casos) EXPECT_EQ(Tabulator::TabularLineaAnsi(c.linea), c.resultado) << c.linea;
  EXPECT_FALSE(Tabulator::TieneComentario(Tabulator::SepararCampos(u"MOVE D0,D1 .")));
  EXPECT_TRUE(Tabulator::TieneComentario(Tabulator::SepararCampos(u"MOVE D0,D1 ;.")));
}

TEST(TabularLinea, UnaLineaDeAsteriscoVuelveTalCualEntro) {
  // Characters without an 8-bit form are not replaced in a line left alone.
  const std::u16string linea = u"  * Ω caf\u00E9 \U0001F600  ";
  EXPECT_EQ(Tabulator::TabularLinea(linea), linea);
}

TEST(EsEncabezado, SoloMiraElPrimerCaracterTrasBlancosYTabuladores) {
  for (const char* si : {"*", "   * x", "\t*****", "*x", " \t *;"}) EXPECT_TRUE(Tabulator::EsEncabezado(si)) << si;
  for (const char* no : {"", " \t ", ";*", "x *", "RTS", "\r*", "\xA0*"}) EXPECT_FALSE(Tabulator::EsEncabezado(no)) << no;
}

TEST(EsNemonicoSinOperandos, ComparaCadenasEnterasDistinguiendoMayusculas) {
  for (auto m : Tabulator::NemonicosSinOperandos) EXPECT_TRUE(Tabulator::EsNemonicoSinOperandos(m));
  // The eight written out, so a misspelt entry of the table shows.
  for (const char* si : {"RTS", "rts", "NOP", "nop", "rtr", "RTR", "rte", "RTE"})
    EXPECT_TRUE(Tabulator::EsNemonicoSinOperandos(si)) << si;
  for (const char* no : {"Rts", "RTS.W", "TRAPV", "", "RT", "RTSX", "nOp", "Rte"})
    EXPECT_FALSE(Tabulator::EsNemonicoSinOperandos(no)) << no;
}

TEST(TabularCampos, LeeLaListaSinCambiarla) {
  const ListaCampos lista = Tabulator::SepararCampos(u"LOOP MOVE D0,D1 ;copy");
  const ListaCampos copia = lista;
  EXPECT_EQ(Tabulator::TabularCampos(lista), u"LOOP\t\tMOVE\tD0,D1\t\t\t;copy");
  EXPECT_EQ(lista.entradas, copia.entradas);
}

}  // namespace

// A text read piece by piece lays out to the same bytes whatever the size
// of the pieces, breaks split between two pieces included (a CR at the end
// of one, its LF at the start of the next).
TEST(TabularLineasEnteras, CualquierTroceoDaElMismoResultado) {
  struct Caso {
    const char* nombre;
    std::string fuente, tabulado;
  };
  const Caso casos[] = {
      {"variado", "LOOP MOVE D0,D1\nRTS ;back\r* caja\r\nEND START",
       "LOOP\t\tMOVE\tD0,D1\r\n\t\tRTS\t\t\t\t;back\r\n* caja\r\n\t\tEND\tSTART"},
      {"CR CR LF", "RTS\r\r\nNOP\n", "\t\tRTS\r\n\r\n\t\tNOP\r\n"},
      {"LF y luego CR", "\n\r", "\r\n\r\n"},
      {"sin saltos", "X MOVE D0,D1", "X\t\tMOVE\tD0,D1"},
      {"vacio", "", ""},
  };
  for (const auto& c : casos) {
    for (size_t trozo = 1; trozo <= std::max<size_t>(c.fuente.size(), 1); ++trozo) {
      std::string salida, pendiente;
      const auto anadir = [&](std::string_view b) {
        salida.append(b);
        return true;
      };
      for (size_t i = 0; i < c.fuente.size(); i += trozo) {
        pendiente.append(c.fuente, i, trozo);
        const auto tomado = ProcesoArchivo::TabularLineasEnteras(pendiente, false, anadir);
        ASSERT_TRUE(tomado.has_value());
        pendiente.erase(0, *tomado);
      }
      ASSERT_EQ(ProcesoArchivo::TabularLineasEnteras(pendiente, true, anadir), pendiente.size());
      EXPECT_EQ(salida, c.tabulado) << c.nombre << ", trozos de " << trozo;
    }
  }
  EXPECT_EQ(ProcesoArchivo::TabularLineasEnteras("RTS\nNOP\n", false, [](std::string_view) { return false; }),
            std::nullopt);
}
