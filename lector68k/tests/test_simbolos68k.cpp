// Names across a whole document: constants used before they are defined,
// names used and never defined, labels defined twice, and the documents where
// none of that can be judged.

#include <Lector68k.h>
#include <Simbolos68k.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lector68k::Gravedad;

// The errors of a document as "line:column:text under the mark:message".
std::vector<std::string> Errores(const std::vector<std::string>& texto) {
  const std::vector<std::string_view> lineas(texto.begin(), texto.end());
  Lector68k::Entorno entorno;
  entorno.leer = [](const std::string&, std::string&) { return false; };
  std::vector<std::string> r;
  for (const auto& m : Lector68k::Revisar(lineas, entorno)) {
    if (m.gravedad != Gravedad::Error) continue;
    r.push_back(std::to_string(m.linea + 1) + ":" + std::to_string(m.columna + 1) + ":" +
                texto[m.linea].substr(m.columna, m.largo) + ":" + m.mensaje);
  }
  return r;
}

using Lineas = std::vector<std::string>;

TEST(Simbolos, ConstanteDefinidaDespuesDeUsarla) {
  EXPECT_EQ(Errores({"\tMOVEQ\t#VALOR,D0", "VALOR\tEQU\tBASE+100", "BASE\tEQU\t$64"}),
            Lineas({"1:8:#VALOR:«#VALOR»: MOVEQ va de -128 a 127; para este valor escriba #-56."}));
  EXPECT_EQ(Errores({"\tADDQ\t#N,D0", "N\t=\t4"}), Lineas{});
  // Defined twice, or in a loop: its value is not known, so nothing is said.
  EXPECT_EQ(Errores({"\tMOVEQ\t#V,D0", "V\tSET\t1", "V\tSET\t300"}), Lineas{});
  EXPECT_EQ(Errores({"\tMOVEQ\t#A,D0", "A\tEQU\tB", "B\tEQU\tA"}), Lineas{});
}

TEST(Simbolos, NombreUsadoQueNoSeDefine) {
  EXPECT_EQ(Errores({"\tBRA\tFIN", "\tEND"}), Lineas({"1:6:FIN:«FIN» no está definida en el archivo."}));
  EXPECT_EQ(Errores({"\tLEA\tTABLA+2(PC),A0", "\tEND"}),
            Lineas({"1:6:TABLA:«TABLA» no está definida en el archivo."}));
  EXPECT_EQ(Errores({"\tMOVE.W\t#TAM*2,D0", "\tJSR\tRUTINA", "\tEND\tINICIO"}),
            Lineas({"1:10:TAM:«TAM» no está definida en el archivo.",
                    "2:6:RUTINA:«RUTINA» no está definida en el archivo."}));
  // Defined in any case, before or after, as a label, constant or register.
  EXPECT_EQ(Errores({"\tBRA\tFin", "FIN:\tRTS", "\tEND"}), Lineas{});
  EXPECT_EQ(Errores({"\tJSR\tescribe_el_numero_de_d0_en_decimal_por_la_linea_serie",
                     "ESCRIBE_EL_NUMERO_DE_D0_EN_DECIMAL_POR_LA_LINEA_SERIE:\tRTS", "\tEND"}),
            Lineas{});
  EXPECT_EQ(Errores({"\tMOVE.L\tD0,CONT", "CONT\tEQUR\tD1", "\tJMP\t.local", ".local\tRTS", "\tEND"}),
            Lineas{});
  // Local labels, scoped by each dialect its own way, and the assemblers'
  // own names.
  EXPECT_EQ(Errores({"A\tBRA\t.x", "B\tBRA\t@y", "\tMOVE.W\t#NARG,D0", "\tEND"}), Lineas{});
  // Without END the file is a piece that another includes, and uses the
  // names its neighbours define.
  EXPECT_EQ(Errores({"\tBRA\tFIN"}), Lineas{});
}

TEST(Simbolos, NombreQuePuedeSerUnRegistro) {
  // Another file's EQUR or REG, in a piece that file includes.
  EXPECT_EQ(Errores({"\tMOVEM.L\tGUARDA,-(SP)", "\tMOVEQ\t#1,CUENTA"}), Lineas{});
  // A register list given by EQU.
  EXPECT_EQ(Errores({"GUARDA\tEQU\tD0-D7/A0", "\tMOVEM.L\tGUARDA,-(SP)", "\tEND"}), Lineas{});
  // In a whole program, the name is missing rather than in the wrong mode.
  EXPECT_EQ(Errores({"\tMOVEQ\t#1,CUENTA", "\tEND"}), Lineas({"1:11:CUENTA:«CUENTA» no está definida en el archivo."}));
  // A label is memory, and MOVEQ takes none.
  EXPECT_EQ(Errores({"\tMOVEQ\t#1,CUENTA", "CUENTA\tDC.L\t0", "\tEND"}),
            Lineas({"1:11:CUENTA:«CUENTA»: MOVEQ no admite una dirección absoluta como segundo operando; hace falta "
                    "un registro de datos."}));
}

TEST(Simbolos, EtiquetaDefinidaDosVeces) {
  EXPECT_EQ(Errores({"BUCLE\tNOP", "\tBRA\tBUCLE", "BUCLE:\tRTS"}),
            Lineas({"1:1:BUCLE:«BUCLE» está definida en más de una línea del archivo.",
                    "3:1:BUCLE:«BUCLE» está definida en más de una línea del archivo."}));
  // SET and = define again; local labels belong to the label before them;
  // names that differ in case are two names to a case-sensitive assembler.
  EXPECT_EQ(Errores({"V\tSET\t1", "V\tSET\t2", "W\t=\t1", "W\t=\t2"}), Lineas{});
  EXPECT_EQ(Errores({"A\tNOP", ".x\tNOP", "B\tNOP", ".x\tNOP"}), Lineas{});
  EXPECT_EQ(Errores({"Bucle\tNOP", "BUCLE\tNOP"}), Lineas{});
}

TEST(Simbolos, DocumentosQueNoSePuedenJuzgar) {
  // Names from another file.
  EXPECT_EQ(Errores({"\tXREF\tFIN", "\tBRA\tFIN", "\tEND"}), Lineas{});
  EXPECT_EQ(Errores({"\tINCLUDE\t'rutinas.asm'", "\tBSR\tIMPRIMIR", "\tEND"}), Lineas{});
  // Labels made from macro arguments.
  EXPECT_EQ(Errores({"M\tMACRO", "\\1\tDC.W\t0", "\tENDM", "\tM\tDATO", "\tMOVE.W\tDATO,D0", "\tEND"}),
            Lineas{});
  // A label in a macro's body: defined once per call of the macro.
  EXPECT_EQ(Errores({"M\tMACRO", "FIN\tRTS", "\tENDM", "FIN\tNOP", "\tEND"}), Lineas{});
  // Conditional assembly: the same label in two branches.
  EXPECT_EQ(Errores({"\tIFD\tDEPURAR", "FIN\tTRAP\t#15", "\tELSE", "FIN\tRTS", "\tENDC"}), Lineas{});
}

TEST(Simbolos, DentroDeUnaMacroNoSeJuzganLosNombres) {
  EXPECT_EQ(Errores({"SUMA\tMACRO", "\tADD.W\tTOTAL,D0", "\tENDM", "\tRTS", "\tEND"}), Lineas{});
}

TEST(Simbolos, TablaQueSigueLasEdiciones) {
  Lector68k::TablaSimbolos t;
  Lector68k::LineaLeida l;
  Lector68k::Aporte a, b;
  const std::string uno = "X\tEQU\t5", otro = "X\tEQU\t7";
  Lector68k::LeerLinea(uno, l);
  Lector68k::AporteDe(uno, l, a);
  Lector68k::LeerLinea(otro, l);
  Lector68k::AporteDe(otro, l, b);
  t.Agregar(a);
  EXPECT_EQ(t.Valor("x"), 5);
  t.Agregar(b);
  EXPECT_EQ(t.Valor("X"), std::nullopt);
  EXPECT_EQ(t.Veces("X"), 2);
  t.Quitar(a);
  EXPECT_EQ(t.Valor("X"), 7);
  t.Quitar(b);
  EXPECT_FALSE(t.Definido("X"));
}

}  // namespace
