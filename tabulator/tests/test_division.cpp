/*
 * Checks how DividirLinea cuts an 8-bit line into pieces, by offset, length and listing column. A
 * table of short lines covers the layout rows, and a second test takes a long line. Both tests
 * pass one Division from call to call, so pieces left over from an earlier line would show up as a
 * failure. Expected offsets are written out by hand and count from the start of the line, leading
 * blanks included.
 */
#include "Tabulator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tabulator::Columna;
using Tabulator::Tramo;

constexpr Columna E = Columna::Etiqueta;
constexpr Columna O = Columna::Operacion;
constexpr Columna P = Columna::Operandos;
constexpr Columna C = Columna::Comentario;
// The limit of six entries counts the comment and its marker: "DC.B 1, 2, 3 ;list" has four fields
// plus those two, so its fields get this column while the comment keeps its own.
constexpr Columna S = Columna::Suelto;

// Each expected piece reads {start, length, column}. In "LOOP RTS" the pair is label and
// operation, {0, 4, E} and {5, 3, O}; in "LOOP Rts" it is operation and operands, because the
// mnemonic match is case-sensitive.
struct CasoDivision {
  const char* nombre;
  std::string linea;
  bool encabezado;
  std::vector<Tramo> tramos;
};

// Each row: where the pieces of the line lie and the listing column that the
// layout gives each one, for every row of the layout table.
const CasoDivision kCasos[] = {
    {"vacia", "", false, {}},
    {"solo_blancos", " \t ", false, {}},
    {"palabra_sola", "  RTS", false, {{2, 3, O}}},
    {"etiqueta_sola_con_dos_puntos", "BUCLE:", false, {{0, 6, O}}},
    {"solo_comentario", "   ;x;y", false, {{3, 4, C}}},
    {"etiqueta_sin_operandos", "LOOP RTS", false, {{0, 4, E}, {5, 3, O}}},
    {"sin_operandos_distingue_mayusculas", "LOOP Rts", false, {{0, 4, O}, {5, 3, P}}},
    {"operacion_y_operandos", "\tMOVE.L\tD0,D1", false, {{1, 6, O}, {8, 5, P}}},
    {"palabra_y_comentario", "RTS ;back", false, {{0, 3, O}, {4, 5, C}}},
    {"etiqueta_operacion_operandos", "LOOP MOVE D0,D1", false, {{0, 4, E}, {5, 4, O}, {10, 5, P}}},
    {"etiqueta_sin_operandos_y_comentario", "LOOP NOP ;wait", false, {{0, 4, E}, {5, 3, O}, {9, 5, C}}},
    {"operacion_operandos_comentario", "MOVE D0,D1;copy", false, {{0, 4, O}, {5, 5, P}, {10, 5, C}}},
    {"completa", "MAINLOOP MOVE.L (A0)+,D1 ;next", false,
     {{0, 8, E}, {9, 6, O}, {16, 8, P}, {25, 5, C}}},
    {"cuatro_campos_sin_comentario", "LOOP MOVE D0, D1", false, {{0, 4, E}, {5, 4, O}, {10, 3, P}, {14, 2, P}}},
    {"seis_entradas_sin_columnas", "DC.B 1, 2, 3 ;list", false,
     {{0, 4, S}, {5, 2, S}, {8, 2, S}, {11, 1, S}, {13, 5, C}}},
    {"punto_suelto_es_un_campo", "MOVE D0,D1 .", false, {{0, 4, E}, {5, 5, O}, {11, 1, P}}},
    {"comentario_que_parece_asterisco", " ;* no", false, {{1, 5, C}}},
    {"linea_de_asteriscos", "  *** caja ***", true, {}},
    {"asterisco_tras_tabulador", "\t*", true, {}},
};

TEST(DividirLinea, DaLosTramosYSusColumnasComoLaDisposicion) {
  Tabulator::Division d;
  for (const auto& c : kCasos) {
    Tabulator::DividirLinea(c.linea, d);
    EXPECT_EQ(d.encabezado, c.encabezado) << c.nombre;
    // Must stop the test on a mismatch, since the loop below indexes both vectors by the expected
    // size.
    ASSERT_EQ(d.tramos.size(), c.tramos.size()) << c.nombre;
    for (size_t i = 0; i < c.tramos.size(); ++i) {
      EXPECT_EQ(d.tramos[i].inicio, c.tramos[i].inicio) << c.nombre << " tramo " << i;
      EXPECT_EQ(d.tramos[i].largo, c.tramos[i].largo) << c.nombre << " tramo " << i;
      // Compared as int so that a failure prints the column as a number.
      EXPECT_EQ(static_cast<int>(d.tramos[i].columna), static_cast<int>(c.tramos[i].columna))
          << c.nombre << " tramo " << i;
    }
  }
}

// A line longer than 16 bytes with fields across the scan's 16-byte steps,
// and a reused Division that held more pieces before.
TEST(DividirLinea, TramosLargosYDivisionReutilizada) {
  Tabulator::Division d;
  // Ten fields and no comment leave ten pieces in the vector; the next call must cut them down to
  // four.
  Tabulator::DividirLinea("A B C D E F G H I J", d);
  const std::string linea = "ETIQUETA_MUY_LARGA_1  MOVE.L  #$FFFF0000,D7   ; un comentario largo";
  Tabulator::DividirLinea(linea, d);
  // The label (0 to 19) crosses offset 16, the operands (30 to 42) cross 32, and the comment (46
  // to 66) crosses 48 and 64.
  const std::vector<Tramo> esperado = {{0, 20, E}, {22, 6, O}, {30, 13, P}, {46, 21, C}};
  EXPECT_FALSE(d.encabezado);
  EXPECT_EQ(d.tramos, esperado);
}

}  // namespace
