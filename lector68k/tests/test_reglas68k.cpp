// The rules of each instruction as the editor shows them: whole lines read by
// the reader and marked, what must be marked (on which operand, saying what)
// and what must not.

#include <Lector68k.h>
#include <Reglas68k.h>
#include <Simbolos68k.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Lector68k::Gravedad;
using Lector68k::Marca;

// The constants the lines below use, defined as a document defines them.
const Lector68k::TablaSimbolos& Tabla() {
  // Built once, on the first call, and shared by the tests that go through Marcas; it is const so
  // that no line under test can change what a later one sees.
  static const Lector68k::TablaSimbolos t = [] {
    Lector68k::TablaSimbolos r;
    // The values are picked for the limits tested below: TAM is 10, GRANDE is 10*4000 = 40000
    // (past a signed 16-bit displacement), OCHO is the last value ADDQ takes and NUEVE, 8+1 = 9,
    // the first it refuses. CONT and PILA name registers, and VARIABLE is a label on data, so it
    // stands for memory.
    const std::vector<std::string_view> lineas = {"TAM\tEQU\t10", "GRANDE\tEQU\tTAM*4000", "OCHO\t=\t8",
                                                  "NUEVE:\tEQU\tOCHO+1", "CONT\tEQUR\tD0", "PILA\tREG\tD0-D3",
                                                  "VARIABLE\tDC.L\t0"};
    // The views point at string literals, which outlive the table whether or not it keeps them.
    Lector68k::LlenarTabla(lineas, r);
    return r;
  }();
  return t;
}

// Runs the two steps in the order they depend on: LeerLinea fills l from the text, and MarcarLinea
// needs both that result and the same text to place its marks. Errors and warnings come back
// together; tests that care about one kind filter them or check gravedad.
std::vector<Marca> Marcas(const std::string& linea) {
  Lector68k::LineaLeida l;
  Lector68k::LeerLinea(linea, l);
  Lector68k::Contexto c;
  // The context keeps a pointer, which stays valid because the table is a function-local static.
  // The other fields keep their defaults, so the line is judged as standing outside a macro.
  c.simbolos = &Tabla();
  std::vector<Marca> r;
  Lector68k::MarcarLinea(linea, l, c, 0, r);
  return r;
}

// Drops the warnings, so a test built on this one says nothing about them.
std::vector<Marca> Errores(const std::string& linea) {
  std::vector<Marca> r;
  for (auto& m : Marcas(linea))
    if (m.gravedad == Gravedad::Error) r.push_back(m);
  return r;
}

// Lines every 68000 assembler takes, conveniences included.
TEST(Reglas, LineasCorrectasSinMarca) {
  // Many entries sit exactly on a limit: #-128 and #255 for a byte, #-32768 and #$FFFF for a word,
  // 32767(A0), -128(A0,D0), and both ends of the short address range. NADA is not in the table, so
  // NADA+300 has no known value and cannot be out of range. GRANDE(PC) names a target address, so
  // its 40000 is not held to the displacement limit that GRANDE(A0) breaks further down. 2+3*100
  // gives 302 or 500 depending on whether the product goes first, and no error is expected for it
  // either.
  for (const char* l : {
           "\tMOVE.L\tD0,D1", "\tMOVE.W\t#$1234,(A0)+", "\tMOVE.B\t(A0)+,-(A1)", "\tMOVE\tD0,A0",
           "\tMOVE.L\t8(A0),$4000", "\tMOVE.B\tTABLA(PC,D0.W),D1", "\tMOVE\tD0,CCR", "\tMOVE\t#$2700,SR",
           "\tMOVE\tSR,-(SP)", "\tMOVE.L\tA0,USP", "\tMOVE.L\tUSP,A1", "\tMOVEA.L\t#TABLA,A0",
           "\tADD.W\t#1,D0", "\tADD.L\t#4,A0", "\tADD.W\t(A0),A1", "\tADD.B\tD0,(A0)", "\tADDI.W\t#1,$4000",
           "\tADDQ.L\t#8,A0", "\tADDQ\t#1,D0", "\tSUBQ.W\t#1,D7", "\tADDX.L\t-(A0),-(A1)", "\tABCD\tD0,D1",
           "\tCMP.B\t(A0)+,(A1)+", "\tCMP.W\t#5,D0", "\tCMP.L\tD0,A0", "\tCMPI.B\t#'A',(A0)", "\tCMPM.W\t(A0)+,(A1)+",
           "\tAND.B\t#$0F,D0", "\tAND\t#$FE,CCR", "\tORI\t#$0700,SR", "\tEOR.L\tD1,(A0)", "\tEORI.B\t#1,CCR",
           "\tLSL.L\t#8,D0", "\tASR.W\tD1,D2", "\tROL\t(A0)", "\tROXR.W\t4(A0)", "\tBTST\t#7,(A0)", "\tBTST\t#31,D0",
           "\tBTST\tD1,#$FF", "\tBSET\tD0,$4000", "\tBCLR.L\t#3,D0", "\tBCHG.B\t#0,(A0)", "\tMOVEQ\t#-1,D0",
           "\tMOVEQ\t#127,D7", "\tMOVEQ\t#TAM,D0", "\tMOVEM.L\tD0-D7/A0-A6,-(SP)", "\tMOVEM.W\t(SP)+,D0/A1",
           "\tMOVEM.L\tD0,(A0)", "\tMOVEM.L\t8(A0),D1-D2", "\tMOVEP.W\tD0,2(A0)", "\tLEA\t8(PC),A0",
           "\tLEA\tTABLA,A1", "\tPEA\t(A0)", "\tJMP\t(A0)", "\tJSR\tRUTINA", "\tJMP\t4(PC,D0.W)", "BUCLE\tDBRA\tD0,BUCLE",
           "\tDBNE\tD1,FIN", "\tBRA.S\tFIN", "\tBNE.B\tFIN", "\tBSR.W\tRUTINA", "\tBHS\tFIN", "\tSEQ\tD0", "\tST\t(A0)",
           "\tTRAP\t#15", "\tTRAP\t#0", "\tSTOP\t#$2700", "\tLINK\tA6,#-8", "\tUNLK\tA6", "\tEXG\tD0,A0", "\tEXG.L\tA1,A2",
           "\tEXT.W\tD0", "\tEXT.L\tD0", "\tSWAP\tD3", "\tCHK.W\t(A0),D1", "\tDIVU\t#10,D0", "\tMULS.W\tD1,D2",
           "\tCLR.L\t-(SP)", "\tTST.B\t(A0)", "\tNEG.W\tD0", "\tNBCD\tD0", "\tTAS\t(A0)", "\tNOP", "\tRTS",
           "\tMOVE.B\t#255,D0", "\tMOVE.B\t#-128,D0", "\tMOVE.W\t#$FFFF,D0", "\tMOVE.W\t#-32768,D0",
           "\tMOVE.L\t#$FFFFFFFF,D0", "\tMOVE.W\t32767(A0),D0", "\tMOVE.W\t-128(A0,D0),D1", "\tMOVE.W\t($7FFF).W,D0",
           "\tMOVE.W\t($FFFF8000).W,D0", "\tMOVE.L\t#ETIQ,D0", "\tADDQ\t#OCHO,D0", "\tMOVE.B\t#NADA+300,D0",
           "\tMOVE.W\tGRANDE(PC),D0", "\tLSL.W\t#OCHO,D0", "\tMOVE.B\t#2+3*100,D0",
       }) {
    // The line is marked again to get the text of its first error; the inner check keeps [0] off
    // an empty vector.
    EXPECT_TRUE(Errores(l).empty()) << l << ": " << (Errores(l).empty() ? "" : Errores(l)[0].mensaje);
  }
}

// Holds only pointers to literals, so the framework can copy the cases with nothing to own or
// free.
struct Caso {
  const char* linea;
  // The text the mark stands under, and its message.
  const char* marcado;
  const char* mensaje;
};

// Has no state of its own. The instantiations below share its single test body, and their prefixes
// (Modos, TamannoSegunModo, Orden, Rangos) tell the groups apart in the test names.
class Marcadas : public ::testing::TestWithParam<Caso> {};

TEST_P(Marcadas, EnElOperandoYConSuMotivo) {
  const Caso& c = GetParam();
  const auto e = Errores(c.linea);
  // Exactly one error is required: a second rule firing on the same mistake fails the case too. It
  // has to be an ASSERT, because the lines after it index e[0].
  ASSERT_EQ(e.size(), 1u) << c.linea;
  const std::string l = c.linea;
  // columna is a zero-based offset into the line and the tab counts as one character: in
  // "\tMOVE.B\tA0,D0" the operand A0 starts at 8 and has length 2.
  EXPECT_EQ(l.substr(e[0].columna, e[0].largo), c.marcado) << c.linea;
  EXPECT_EQ(e[0].mensaje, c.mensaje) << c.linea;
}

// The messages quote the operand as written and say "primer" or "segundo" only when the
// instruction has two. What is allowed can depend on the other operand: after D0, ADDX wants a
// data register, though -(A0),-(A1) is a correct pair in the list above. Malformed operands such
// as (A4)- or D0+1 get a message about the mode itself, with no mnemonic.
INSTANTIATE_TEST_SUITE_P(
    Modos, Marcadas,
    ::testing::Values(
        Caso{"\tMOVE.B\tA0,D0", "A0", "«A0»: un registro de dirección no se usa en bytes (.B)."},
        Caso{"\tADDQ.B\t#1,A0", "A0", "«A0»: un registro de dirección no se usa en bytes (.B)."},
        Caso{"\tCLR.W\t#5", "#5", "«#5»: CLR.W no admite un inmediato como operando."},
        Caso{"\tLEA\t(A0)+,A1", "(A0)+",
             "«(A0)+»: LEA no admite (An)+ como primer operando; hace falta una dirección de memoria sin (An)+ ni "
             "-(An)."},
        Caso{"\tLEA\tTABLA,D0", "D0", "«D0»: LEA no admite un registro de datos como segundo operando; hace falta "
                                        "un registro de dirección."},
        Caso{"\tJMP\tD0", "D0",
             "«D0»: JMP no admite un registro de datos como operando; hace falta una dirección de memoria sin (An)+ "
             "ni -(An)."},
        Caso{"\tSWAP\tA0", "A0", "«A0»: SWAP no admite un registro de dirección como operando; hace falta un "
                                   "registro de datos."},
        Caso{"\tMOVEQ\t#1,A0", "A0", "«A0»: MOVEQ no admite un registro de dirección como segundo operando; hace "
                                       "falta un registro de datos."},
        Caso{"\tCMPM.B\t(A0),(A1)+", "(A0)", "«(A0)»: CMPM.B no admite (An) como primer operando; hace falta (An)+."},
        Caso{"\tADDX\tD0,(A0)", "(A0)",
             "«(A0)»: ADDX no admite (An) como segundo operando; hace falta un registro de datos."},
        Caso{"\tMOVE\tCCR,D0", "CCR", "«CCR»: leer CCR es del 68010; en el 68000 use MOVE SR,D0."},
        Caso{"\tTST.W\tA0", "A0", "«A0»: TST.W no admite un registro de dirección como operando."},
        Caso{"\tMOVEM.L\t#3,-(SP)", "#3",
             "«#3»: MOVEM.L no admite un inmediato como primer operando."},
        Caso{"\tMOVE.L\t(D0),D1", "(D0)", "«(D0)»: un registro de datos no sirve de dirección."},
        Caso{"\tMOVE.L\t(A4)-,D0", "(A4)-", "«(A4)-»: no es un modo de direccionamiento del 68000."},
        Caso{"\tADD.W\tD0+1,D1", "D0+1", "«D0+1»: no es un modo de direccionamiento del 68000."},
        Caso{"\tMOVE.L\tD0,-(SP)+", "-(SP)+", "«-(SP)+»: no es un modo de direccionamiento del 68000."},
        Caso{"\tMOVE.W\t4(A0,D1*2),D0", "4(A0,D1*2)",
             "«4(A0,D1*2)»: el factor de escala del índice no existe en el 68000."}));

// Each suffix here is valid for the instruction in some other form, so the size alone is not
// wrong: BTST.L goes with a data register but not with (A0), and ANDI.W goes with SR but not with
// CCR. That is why the mark stands under the operand that limits the size and not under the
// suffix.
INSTANTIATE_TEST_SUITE_P(
    TamannoSegunModo, Marcadas,
    ::testing::Values(Caso{"\tBTST.L\t#1,(A0)", "(A0)", "con «(A0)», BTST solo admite .B."},
                      Caso{"\tBSET.B\t#1,D0", "D0", "con «D0», BSET solo admite .L."},
                      Caso{"\tLSL.L\t(A0)", "(A0)", "con «(A0)», LSL solo admite .W."},
                      Caso{"\tMOVE.B\tD0,CCR", "CCR", "con «CCR», MOVE solo admite .W."},
                      Caso{"\tMOVE.W\tA0,USP", "USP", "con «USP», MOVE solo admite .L."},
                      Caso{"\tANDI.W\t#1,CCR", "CCR", "con «CCR», ANDI solo admite .B."}));

// The mark covers both operands and the comma between them, since neither is wrong by itself. The
// suggested line puts the mnemonic in capitals but keeps the operands as typed: "ror d0,4(a1)"
// gives "ROR 4(a1)".
INSTANTIATE_TEST_SUITE_P(
    Orden, Marcadas,
    ::testing::Values(
        Caso{"BUCLE\tDBRA\tBUCLE,D0", "BUCLE,D0", "los operandos están al revés: DBRA D0,BUCLE."},
        Caso{"\tLEA\tA0,TABLA", "A0,TABLA", "los operandos están al revés: LEA TABLA,A0."},
        Caso{"\tMOVE.L\tD0,#1", "D0,#1", "los operandos están al revés: MOVE.L #1,D0."},
        Caso{"\tLSL.W\t#1,(A0)", "#1,(A0)", "en memoria solo se desplaza un bit y sin cuenta: escriba LSL.W (A0)."},
        Caso{"\tror\td0,4(a1)", "d0,4(a1)", "en memoria solo se desplaza un bit y sin cuenta: escriba ROR 4(a1)."}));

// Immediates may be read as signed or unsigned, so a byte runs from -128 to 255, and without a
// suffix ADD is checked as a word. MOVEQ sign-extends eight bits, so for a value from 128 to 255
// the message offers the same byte written as a negative: 200-256 = -56 and $FF gives -1. 1000
// fits no byte, so MOVE.L is offered instead.
INSTANTIATE_TEST_SUITE_P(
    Rangos, Marcadas,
    ::testing::Values(
        Caso{"\tADDQ.W\t#9,D0", "#9", "«#9»: ADDQ va de 1 a 8; para otro valor use ADD o ADDI."},
        Caso{"\tSUBQ\t#0,D0", "#0", "«#0»: SUBQ va de 1 a 8; para otro valor use SUB o SUBI."},
        Caso{"\tADDQ\t#NUEVE,D0", "#NUEVE", "«#NUEVE»: ADDQ va de 1 a 8; para otro valor use ADD o ADDI."},
        Caso{"\tMOVEQ\t#$FF,D0", "#$FF", "«#$FF»: MOVEQ va de -128 a 127; para este valor escriba #-1."},
        Caso{"\tMOVEQ\t#200,D0", "#200", "«#200»: MOVEQ va de -128 a 127; para este valor escriba #-56."},
        Caso{"\tMOVEQ\t#1000,D0", "#1000", "«#1000»: MOVEQ va de -128 a 127; para este valor use MOVE.L."},
        Caso{"\tLSL.W\t#9,D0", "#9", "«#9»: la cuenta va de 1 a 8; para más, póngala en un registro de datos."},
        Caso{"\tROR\t#0,D0", "#0", "«#0»: la cuenta va de 1 a 8; para más, póngala en un registro de datos."},
        Caso{"\tTRAP\t#16", "#16", "«#16»: TRAP va de #0 a #15."},
        Caso{"\tTRAP\t#200", "#200", "«#200»: TRAP va de #0 a #15."},
        Caso{"\tMOVE.B\t#300,D0", "#300", "«#300»: no cabe en un byte (.B va de -128 a 255)."},
        Caso{"\tMOVE.B\t#-129,D0", "#-129", "«#-129»: no cabe en un byte (.B va de -128 a 255)."},
        Caso{"\tADD\t#70000,D0", "#70000", "«#70000»: no cabe en una palabra (.W va de -32768 a 65535)."},
        Caso{"\tAND\t#$1FF,CCR", "#$1FF", "«#$1FF»: no cabe en un byte (.B va de -128 a 255)."},
        Caso{"\tMOVE.W\tGRANDE(A0),D0", "GRANDE(A0)", "«GRANDE(A0)»: el desplazamiento va de -32768 a 32767."},
        Caso{"\tMOVE.W\t200(A0,D0.W),D0", "200(A0,D0.W)",
             "«200(A0,D0.W)»: con registro índice, el desplazamiento va de -128 a 127."},
        Caso{"\tMOVE.W\t($12345).W,D0", "($12345).W",
             "«($12345).W»: una dirección corta (.W) va de $0000 a $7FFF y de $FFFF8000 a $FFFFFFFF; quite el "
             ".W."},
        Caso{"\tLINK\tA6,#40000", "#40000", "«#40000»: el desplazamiento de LINK va de -32768 a 32767."},
        Caso{"\tSTOP\t#$10000", "#$10000", "«#$10000»: no cabe en una palabra (va de -32768 a 65535)."},
        Caso{"\tBSET\t#256,D0", "#256", "«#256»: el número de bit no cabe en un byte."}));

// The processor takes the bit number modulo the operand's width, so these lines still assemble and
// deserve only a warning: 9 mod 8 = 1 in memory, 40 mod 32 = 8 in a data register. A number that
// does not fit in a byte, such as #256 above, is an error.
TEST(Reglas, BitFueraDeRangoEsAviso) {
  for (const auto& [linea, mensaje] : std::vector<std::pair<std::string, std::string>>{
           {"\tBTST\t#9,(A0)", "«#9»: en memoria solo hay bits 0 a 7: se usará el bit 1."},
           {"\tBSET\t#40,D0", "«#40»: un registro de datos tiene los bits 0 a 31: se usará el bit 8."}}) {
    // Marcas and not Errores, which would throw the warning away.
    const auto m = Marcas(linea);
    ASSERT_EQ(m.size(), 1u) << linea;
    EXPECT_EQ(m[0].gravedad, Gravedad::Aviso) << linea;
    EXPECT_EQ(m[0].mensaje, mensaje) << linea;
  }
}

// The checks use Marcas, so a warning would fail the silent cases as well. CONT counts as the data
// register MOVEQ needs and PILA as the register list MOVEM needs.
TEST(Reglas, NombresQueElDocumentoHaceRegistros) {
  EXPECT_TRUE(Marcas("\tMOVEQ\t#1,CONT").empty());
  EXPECT_TRUE(Marcas("\tMOVEM.L\tPILA,-(SP)").empty());
  // A label is memory; a name the document never defines may be another
  // file's register.
  EXPECT_FALSE(Marcas("\tMOVEQ\t#1,VARIABLE").empty());
  EXPECT_TRUE(Marcas("\tMOVEQ\t#1,OTRO").empty());
}

TEST(Reglas, ErrorDeTamannoOCuentaSoloUnaMarca) {
  // The reader's mark of the size or the count is the only one.
  EXPECT_EQ(Errores("\tMOVEA.B\tD0,A0").size(), 1u);
  // One operand where MOVE needs two: the count is marked once, and no rule adds a mark about the
  // operand that is not there.
  EXPECT_EQ(Errores("\tMOVE.L\tD0").size(), 1u);
}

// Builds its own context because Marcas always reads a line as outside a macro. \1 and \2 are
// replaced only when the macro is called, so neither the value nor the mode of the operands can be
// judged here.
TEST(Reglas, DentroDeUnaMacroLosArgumentosPuedenSerCualquierModo) {
  Lector68k::LineaLeida l;
  const std::string linea = "\tMOVEQ\t\\1,\\2";
  Lector68k::LeerLinea(linea, l);
  Lector68k::Contexto c;
  c.dentroDeMacro = true;
  std::vector<Marca> r;
  Lector68k::MarcarLinea(linea, l, c, 0, r);
  EXPECT_TRUE(r.empty());
}

}  // namespace
