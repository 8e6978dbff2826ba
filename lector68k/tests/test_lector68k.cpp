#include "Lector68k.h"

#include <algorithm>
#include <stdexcept>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace Lector68k;

// The parts of a line drawn under it, one letter a character: E label, O
// operation, 1..9 the operands in order, C comment, blank: none.
std::string Partes(const std::string& linea) {
  LineaLeida l;
  LeerLinea(linea, l);
  std::string r(linea.size(), ' ');
  const auto pintar = [&](Parte p, char c) {
    EXPECT_LE(p.Fin(), linea.size()) << linea;
    for (uint32_t i = p.inicio; i < p.Fin() && i < r.size(); ++i) r[i] = c;
  };
  pintar(l.etiqueta, 'E');
  pintar(l.operacion, 'O');
  for (size_t i = 0; i < l.operandos.size(); ++i) pintar(l.operandos[i], static_cast<char>('1' + i));
  pintar(l.comentario, 'C');
  return r;
}

struct CasoLinea {
  const char* nombre;
  std::string linea;
  std::string partes;
};

TEST(LeerLinea, PartesYColumnas) {
  const CasoLinea casos[] = {
      {"vacia", "", ""},
      {"blancos", " \t ", "   "},
      {"asteriscos", "* caja", "CCCCCC"},
      {"asteriscos_sangrados", "  * caja", "  CCCCCC"},
      {"punto_y_coma_solo", "\t; nada", " CCCCCC"},
      {"etiqueta_operacion_operandos", "BUCLE\tMOVE.L\tD0,D1", "EEEEE OOOOOO 11 22"},
      {"operacion_sangrada", "\tMOVE.L D0,D1", " OOOOOO 11 22"},
      {"blanco_tras_la_coma", "\tMOVE.B #$2E, (A4)+", " OOOOOO 1111  22222"},
      {"blanco_ante_la_coma", "\tMOVE D0 ,D1", " OOOO 11  22"},
      {"comentario_sin_punto_y_coma", "\tMOVE.B D1,(A0)+ * copia", " OOOOOO 11 22222 CCCCCCC"},
      {"texto_tras_los_operandos", "\tTRAP #15  fin", " OOOO 111  CCC"},
      {"etiqueta_sola", "BUCLE", "EEEEE"},
      {"etiqueta_con_dos_puntos", "FIN:", "EEE "},
      {"etiqueta_con_dos_puntos_sangrada", "  FIN: TRAPV", "  EEE  OOOOO"},
      {"etiqueta_y_sin_operandos", "ERR ILLEGAL", "EEE OOOOOOO"},
      {"sin_operandos_lo_demas_es_comentario", "\tRTS vuelve al llamador", " OOO CCCCCCCCCCCCCCCCCC"},
      {"cadena_con_blancos", "\tDC.B 'Hola mundo',0", " OOOO 111111111111 2"},
      {"cadena_con_comillas_dobles", "\tINCLUDE \"mis macros.asm\"", " OOOOOOO 1111111111111111"},
      {"comilla_duplicada", "\tDC.B 'It''s',0", " OOOO 1111111 2"},
      {"punto_y_coma_en_la_cadena", "\tMOVE.B #';',D0 ; x", " OOOOOO 1111 22 CCC"},
      {"blanco_en_la_cadena_inmediata", "\tMOVE.B #' ',D0", " OOOOOO 1111 22"},
      {"coma_entre_parentesis", "\tLEA 8(A6,D1.W),A0", " OOO 1111111111 22"},
      {"lista_de_movem", "\tMOVEM.L D0-D7/A0-A6,-(SP)", " OOOOOOO 11111111111 22222"},
      {"igual_pegado", "TAM=10", "EEEO11"},
      {"igual_con_blancos", "TAM = 10", "EEE O 11"},
      {"equ_sangrado", "  TAM EQU 4", "  EEE OOO 1"},
      {"etiqueta_local", ".x\tBRA.S .x", "EE OOOOO 11"},
      {"parametros_de_macro", "\tADD.\\0 \\1,\\2", " OOOOOO 11 22"},
      {"punto_y_coma_pegado", "\tRTS;fin", " OOOCCCC"},
      {"contador_de_posicion", "\tBRA *", " OOO 1"},
      {"etiqueta_pegada_a_la_operacion", "X:MOVE D0,D1", "E OOOO 11 22"},
  };
  for (const auto& c : casos) EXPECT_EQ(Partes(c.linea), c.partes) << c.nombre << ": " << c.linea;
}

TEST(LeerLinea, NombreTamannoYClase) {
  struct Caso {
    std::string linea;
    std::string nombre;
    char tamanno;
    bool instruccion, directiva;
  };
  const Caso casos[] = {
      {"\tmove.l d0,d1", "move", 'L', true, false},  {"\tBRA.s X", "BRA", 'S', true, false},
      {"\tDC.W 1", "DC", 'W', false, true},          {"\tMOVE.X D0,D1", "MOVE", '?', true, false},
      {"\tMOVE. D0,D1", "MOVE", '?', true, false},   {"\tSUMA.W D0", "SUMA", 'W', false, false},
      {"\tSIMHALT", "SIMHALT", 0, false, true},      {"X\t=\t4", "=", 0, false, true},
      {"\tDBHS D0,X", "DBHS", 0, true, false},       {"\tBT X", "BT", 0, false, false},
  };
  for (const auto& c : casos) {
    LineaLeida l;
    LeerLinea(c.linea, l);
    EXPECT_EQ(std::string(l.nombre.En(c.linea)), c.nombre) << c.linea;
    EXPECT_EQ(l.tamanno, c.tamanno) << c.linea;
    EXPECT_EQ(l.instruccion != nullptr, c.instruccion) << c.linea;
    EXPECT_EQ(l.directiva != nullptr, c.directiva) << c.linea;
  }
}

// A document's marks, one string each: "L:C e|a «text under it» message".
std::vector<std::string> Marcas(const std::vector<std::string>& doc, const Entorno& entorno = {}) {
  std::vector<std::string_view> lineas(doc.begin(), doc.end());
  std::vector<std::string> r;
  for (const Marca& m : Revisar(lineas, entorno)) {
    EXPECT_GT(m.largo, 0u);
    EXPECT_LE(m.columna + m.largo, doc[m.linea].size() + 1);
    EXPECT_FALSE(m.mensaje.empty());
    r.push_back(std::to_string(m.linea + 1) + ":" + std::to_string(m.columna + 1) +
                (m.gravedad == Gravedad::Error ? " e " : " a ") + doc[m.linea].substr(m.columna, m.largo) + " " +
                m.mensaje);
  }
  return r;
}

struct CasoMarca {
  const char* nombre;
  std::string linea;
  // Empty: no mark. Else the one mark: "e" or "a", the text under it and a
  // piece of its message.
  std::string gravedad, bajo, mensaje;
};

// Lines on their own (the document is that line alone).
const CasoMarca kMarcas[] = {
    // A blank after a comma: the layout would put the operation in column 1.
    {"blanco_tras_coma", "\tMOVE.B #$2E, (A4)+", "a", ", ",
     "«MOVE.B» pasaría a la columna de etiqueta: quite el blanco tras la coma"},
    {"blanco_tras_coma_registros", "\tMOVE.L D2, D4", "a", ", ", "quite el blanco tras la coma"},
    // Text after the operands without ';'.
    {"comentario_con_asterisco", "\tMOVE.B D1,(A0)+ * copia", "a", "*", "empiece el comentario con «;»"},
    {"comentario_de_palabras", "\tTRAP #15  fin del programa", "a", "fin", "empiece el comentario con «;»"},
    // A label without colon that the layout would take for the operation.
    {"etiqueta_sola", "BUCLE", "a", "BUCLE", "«BUCLE» pasaría a la columna de operación: escriba «BUCLE:»"},
    {"etiqueta_sola_minusculas", "Main", "a", "Main", "escriba «Main:»"},
    {"etiqueta_e_illegal", "ERR ILLEGAL", "a", "ERR", "escriba «ERR:»"},
    {"etiqueta_y_reset", "SALIR RESET", "a", "SALIR", "escriba «SALIR:»"},
    // A label joined to its operation by the colon alone.
    {"etiqueta_pegada", "SIGUE:MOVE.L D0,D1", "a", "SIGUE:MOVE.L",
     "«SIGUE:MOVE.L» se leería como una sola operación: ponga un blanco tras «SIGUE:»"},
    // Strings with blanks.
    {"cadena_con_blancos", "\tDC.B 'Hola mundo',0", "a", "'Hola mundo'", "tiene blancos"},
    {"blanco_entre_comillas", "\tMOVE.B #' ',D0", "a", "' '", "«MOVE.B» pasaría a la columna de etiqueta"},
    // Sizes the instruction does not have.
    {"jmp_b", "\tJMP.B FIN", "e", ".B", "«JMP» no admite el tamaño «.B»: no lleva tamaño"},
    {"moveq_w", "\tMOVEQ.W #1,D0", "e", ".W", "admite .L"},
    {"lea_w", "\tLEA.W 4(A0),A1", "e", ".W", "«LEA»"},
    {"swap_l", "\tSWAP.L D0", "e", ".L", "admite .W"},
    {"exg_w", "\tEXG.W D0,D1", "e", ".W", "«EXG»"},
    {"beq_l", "\tBEQ.L FIN", "e", ".L", ".L es del 68020"},
    {"dbra_l", "\tDBRA.L D0,FIN", "e", ".L", "«DBRA»"},
    {"seq_w", "\tSEQ.W D0", "e", ".W", "admite .B"},
    {"mulu_l", "\tMULU.L D0,D1", "e", ".L", "«MULU»"},
    {"divs_b", "\tDIVS.B D0,D1", "e", ".B", "«DIVS»"},
    {"abcd_w", "\tABCD.W D0,D1", "e", ".W", "«ABCD»"},
    {"trap_w", "\tTRAP.W #1", "e", ".W", "«TRAP»"},
    {"link_l", "\tLINK.L A6,#-4", "e", ".L", "«LINK»"},
    {"movea_b", "\tMOVEA.B D0,A0", "e", ".B", "«MOVEA» no admite el tamaño «.B»: admite .W o .L"},
    {"corto_fuera_de_saltos", "\tMOVE.S D0,D1", "e", ".S", "«MOVE»"},
    {"sufijo_desconocido", "\tMOVE.X D0,D1", "e", ".X", "«MOVE»"},
    {"minusculas", "\tmoveq.w #1,d0", "e", ".w", "«moveq»"},
    // Operand counts: the operation when one is missing, the extra ones.
    {"clr_sin_operando", "\tCLR.W", "e", "CLR.W", "«CLR» lleva un operando y aquí no tiene ninguno"},
    {"move_con_uno", "\tMOVE D0", "e", "MOVE", "«MOVE» lleva dos operandos y aquí tiene uno"},
    {"clr_con_dos", "\tCLR D0,D1", "e", "D1", "«CLR» lleva un operando y aquí tiene 2"},
    {"asl_con_tres", "\tASL D0,D1,D2", "e", "D2", "lleva uno o dos operandos"},
    // Unknown operations.
    {"mnemonico_mal_escrito", "\tMOVEE D0,D1", "e", "MOVEE", "«MOVEE» no es una instrucción del 68000"},
    {"instruccion_en_la_columna_de_etiqueta", "MOVE.L D0,D1", "e", "MOVE.L",
     "«MOVE.L» está en la columna de etiqueta, así que se lee como etiqueta y «D0,D1» como operación"},
    {"bt_no_existe", "\tBT FIN", "e", "BT", "«BT» no es una instrucción"},
};

// Lines the assembler accepts as they stand, and that tabulating keeps.
const char* const kSinMarca[] = {
    "",
    "* comentario de varias palabras",
    "\t; solo un comentario",
    "BUCLE\tMOVE.L\tD0,D1",
    "\t\tMOVE.L\tD0,D1\t\t\t; copia",
    "BUCLE:",
    "FIN: TRAPV",
    "Fin: Rts",
    "FIN\tRTS",
    "\tRTS",
    "\tRTS\t; vuelve",
    "\tBRA.S\tBUCLE",
    "\tBRA.B\tBUCLE",
    "\tBHS.W\tBUCLE",
    "\tDBHS\tD0,BUCLE",
    "\tSLO\tD0",
    "\tMOVEM.L\tD0-D7/A0-A6,-(SP)",
    "\tLEA\t8(A6,D1.W),A0",
    "\tMOVE.B\t#';',D0",
    "\tDC.B\t'It''s',0",
    "\tDC.B\t\"dos\",0",
    "\tMOVE.W\t#(TAM*2),D0",
    "\tCMP.B\t#'a',D0",
    "\tASL.W\t(A0)",
    "\tASL.L\t#2,D0",
    "\tSWAP.W\tD0",
    "\tEXG.L\tD0,D1",
    "\tLEA.L\t(A0),A1",
    "\tMOVEQ.L\t#1,D0",
    "\tJMP\t(A0)",
    "\tBTST.L\t#1,D0",
    "\tBTST.B\t#1,(A0)",
    "\tBRA\t*",
    ".x\tBRA.S\t.x",
    "TAM\tEQU\t$10",
    "TAM=10",
    "TAM\tSET\t%1010",
    "\tORG\t$1000",
    "\tEND\tINICIO",
    // Directives of the course assemblers.
    "\tSIMHALT",
    "\tIF\tTAM",
    "\tELSE",
    "\tENDIF",
    "\tREPT\t4",
    "\tENDR",
    "CONT\tEQUR\tD7",
    "GUARDA\tREG\tD0-D7/A0-A6",
    "\tDCB.W\t10,0",
    "\tDCB.B\t4,(1+2)",
    "\tBINCLUDE\t\"datos.bin\"",
    "\tINCBIN\t\"datos.bin\"",
    "\tALIGN\t4",
    "\tCNOP\t0,4",
    "\tOPT\tL+",
    "\tLIST",
    "\tNOLIST",
    "X\tRS.W\t1",
    "\tOFFSET\t0",
    "\tEVEN",
    "\tSECTION\tDATA",
    // Another dialect's directives and comments.
    "\t.align\t2",
    "\t.ascii\t\"hola\"",
    "| comentario de GNU as",
};

TEST(Marcas, CadaCausaSeMarcaDondeEsta) {
  for (const auto& c : kMarcas) {
    const auto m = Marcas({c.linea});
    ASSERT_EQ(m.size(), 1u) << c.nombre << ": " << c.linea << (m.empty() ? "" : "\n" + m[0]);
    EXPECT_EQ(m[0].substr(m[0].find(' ') + 1, 2), c.gravedad + " ") << c.nombre << ": " << m[0];
    EXPECT_NE(m[0].find(" " + c.bajo + " "), std::string::npos) << c.nombre << ": " << m[0];
    EXPECT_NE(m[0].find(c.mensaje), std::string::npos) << c.nombre << ": " << m[0];
  }
}

TEST(Marcas, LoQueElEnsambladorAceptaNoSeMarca) {
  for (const char* linea : kSinMarca) {
    // The names the lines use are another file's.
    const auto m = Marcas({linea, "\tXREF\tBUCLE,TAM"});
    EXPECT_TRUE(m.empty()) << linea << "\n" << (m.empty() ? "" : m[0]);
  }
}

TEST(Marcas, UnaLineaConErrorYAviso) {
  // The wrong size and, apart, the blank after the comma.
  EXPECT_EQ(Marcas({"\tMOVEA.B D0, A0"}),
            (std::vector<std::string>{"1:7 e .B «MOVEA» no admite el tamaño «.B»: admite .W o .L.",
                                      "1:12 a ,  Al tabular, «MOVEA.B» pasaría a la columna de etiqueta: quite el "
                                      "blanco tras la coma."}));
  // A slip on a line of six fields or more, and its comment without ';'.
  const auto m = Marcas({"\tMOVEQ.W #1,D0 pone uno en el contador"});
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0], "1:7 e .W «MOVEQ» no admite el tamaño «.W»: admite .L.");
  EXPECT_EQ(m[1].substr(0, 11), "1:16 a pone");
}

TEST(Marcas, MacrosDelDocumento) {
  // Defined before or after the call, with or without colon, or "MACRO NAME".
  EXPECT_TRUE(Marcas({"\tSUMA D0,D1", "SUMA\tMACRO", "\tADD.\\0 \\1,\\2", "\tENDM"}).empty());
  EXPECT_TRUE(Marcas({"ESPERA: MACRO", "\tENDM", "\tespera.w #3"}).empty());
  EXPECT_TRUE(Marcas({"\tMACRO RESTA", "\tSUB \\1,\\2", "\tENDM", "\tRESTA D0,D1"}).empty());
  EXPECT_TRUE(Marcas({"OPC:\t.MACRO a1,a2", "\tDC.B \\a1", "\t.ENDM", "\tOPC\t1,2"}).empty());
  // Not defined anywhere.
  EXPECT_EQ(Marcas({"\tRESTA D0,D1"}).size(), 1u);
}

TEST(Marcas, DentroDeUnaMacroSoloLoQueNingunArgumentoArregla) {
  const auto m = Marcas({
      "SUMA\tMACRO",
      "\tADD.\\0\t\\1,\\2",  // size and operands from the call
      "\t\\1\tD0",           // the operation itself an argument
      "\tMOVE\t\\1",         // one argument may stand for two operands
      "\tMOVE\tD0",          // no argument can give this a second operand
      "\tMOVEQ.W\t#\\1,D0",  // no argument changes the size
      "\tENDM",
      "\tMOVE\t\\1",  // outside the body: no argument
  });
  ASSERT_EQ(m.size(), 3u) << (m.empty() ? "" : m[0]);
  EXPECT_EQ(m[0].substr(0, 4), "5:2 ");
  EXPECT_EQ(m[1].substr(0, 4), "6:7 ");
  EXPECT_EQ(m[2].substr(0, 4), "8:2 ");
}

TEST(Marcas, OtroProcesadorNoSeMarcaHastaVolverAl68000) {
  const auto m = Marcas({"\tCPU\t68020", "\tEXTB.L\tD0", "\tBEQ.L\tFIN", "\tCPU\t68000", "\tEXTB.L\tD0",
                         "\tMACHINE\tMC68030", "\tMULU.L\tD0,D1", "\tMACHINE\tMC68000", "\tMULU.L\tD0,D1"});
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].substr(0, 4), "5:2 ");
  EXPECT_EQ(m[1].substr(0, 4), "9:6 ");
}

// Files by name for the reader, instead of the disk.
Entorno ConArchivos(std::map<std::string, std::string> archivos) {
  Entorno e;
  e.carpetaDocumento = "/doc";
  e.carpetaHerramientas = "/tm683";
  e.leer = [archivos](const std::string& ruta, std::string& bytes) {
    const auto it = archivos.find(ruta);
    if (it == archivos.end()) return false;
    bytes = it->second;
    return true;
  };
  return e;
}

TEST(Marcas, MacrosDeArchivosIncluidos) {
  const Entorno e = ConArchivos({
      {"/doc/macros.asm", "SUMA\tMACRO\r\n\tADD \\1,\\2\r\n\tENDM\r\n\tINCLUDE otras.asm\r\n"},
      {"/doc/otras.asm", "RESTA MACRO\n\tENDM\n"},
      {"/tm683/sistema.asm", "SALIDA: MACRO\r\tENDM\r"},
      {"/doc/sub/io.asm", "LEER MACRO\n\tENDM\n"},
  });
  // Beside the document, in the tool chain's folder, nested, and with
  // Windows' backslash.
  EXPECT_TRUE(Marcas({"\tINCLUDE\t\"macros.asm\"", "\tINCLUDE\tsistema.asm", "\tINCLUDE\t'sub\\io.asm'", "\tSUMA\tD0,D1",
                      "\tRESTA\tD0,D1", "\tSALIDA", "\tLEER"},
                     e)
                  .empty());
  EXPECT_EQ(Marcas({"\tINCLUDE\tmacros.asm", "\tOTRA\tD0"}, e).size(), 1u);
}

TEST(Marcas, UnaInclusionIlegibleCallaLasOperacionesDesconocidas) {
  const Entorno e = ConArchivos({{"/doc/macros.asm", "\tINCLUDE perdido.asm\n"}});
  for (const char* inclusion : {"\tINCLUDE\tno_esta.asm", "\tINCLUDE\tmacros.asm"}) {
    const auto m = Marcas({inclusion, "\tOTRA\tD0", "\tMOVEQ.W\t#1,D0"}, e);
    // The missing file may define OTRA; no file makes MOVEQ.W right.
    ASSERT_EQ(m.size(), 1u) << inclusion;
    EXPECT_EQ(m[0].substr(0, 4), "3:7 ") << inclusion;
  }
}

// What following a document's includes comes to, the same for the marks, the
// document's names and the editor's macros of its included files; and which
// files are read (a cycle, walked once, stays short of the chain's end).
TEST(Inclusiones, CadenasCiclosYCarpetas) {
  // f1 includes f2, ... up to fN, which defines M.
  const auto cadena = [](int n) {
    std::map<std::string, std::string> r;
    for (int i = 1; i < n; ++i)
      r["/doc/f" + std::to_string(i) + ".asm"] = "\tINCLUDE\tf" + std::to_string(i + 1) + ".asm\n";
    r["/doc/f" + std::to_string(n) + ".asm"] = "M\tMACRO\n\tENDM\n";
    return r;
  };
  const auto veces = [](int n, int ultimo) {
    std::map<std::string, int> r;
    for (int i = 1; i <= n; ++i) r["/doc/f" + std::to_string(i) + ".asm"] = i <= ultimo ? 1 : 0;
    return r;
  };
  struct Caso {
    const char* nombre;
    std::map<std::string, std::string> archivos;
    std::vector<std::string> doc;
    bool leida;     // the document's first INCLUDE
    bool ilegible;  // some file cannot be read
    bool conoceM;
    std::vector<int> marcadas;              // lines with a mark, 1-based
    std::map<std::string, int> lecturas;    // reads of each file by each walk
  };
  const std::vector<std::string> usaM = {"\tINCLUDE\tf1.asm", "\tM", "\tOTRA\tD0"};
  const Caso casos[] = {
      {"17 archivos encadenados se leen todos", cadena(17), usaM, true, false, true, {3}, veces(17, 17)},
      {"el 18.º ya no se lee", cadena(18), usaM, true, true, false, {}, veces(18, 17)},
      {"un ciclo se recorre una vez",
       {{"/doc/a.asm", "\tINCLUDE\tb.asm\n\tINCLUDE\ta.asm\n"}, {"/doc/b.asm", "\tINCLUDE\ta.asm\nM\tMACRO\n"}},
       {"\tINCLUDE\ta.asm", "\tINCLUDE\tb.asm", "\tM", "\tINCLUDE\ta.asm", "\tOTRA"},
       true, false, true, {5}, {}},
      {"uno incluido busca junto a él, luego en la carpeta de herramientas",
       {{"/doc/sub/x.asm", "\tINCLUDE\ty.asm\n\tINCLUDE\tz.asm\n"}, {"/doc/sub/y.asm", "M\tMACRO\n"},
        {"/doc/y.asm", "\tINCLUDE\tno.asm\n"}, {"/tm683/z.asm", "Z\tMACRO\n"}},
       {"\tINCLUDE\tsub/x.asm", "\tM", "\tZ", "\tOTRA"},
       true, false, true, {4}, {{"/doc/sub/x.asm", 1}, {"/doc/sub/y.asm", 1}, {"/doc/y.asm", 0}, {"/tm683/z.asm", 1}}},
      {"uno incluido que falta calla lo desconocido",
       {{"/doc/a.asm", "\tINCLUDE\tno.asm\nM\tMACRO\n"}}, {"\tINCLUDE\ta.asm", "\tM", "\tOTRA"},
       true, true, true, {}, {{"/doc/a.asm", 1}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    std::map<std::string, int> lecturas;
    Entorno e = ConArchivos(c.archivos);
    e.leer = [&, leer = e.leer](const std::string& ruta, std::string& bytes) {
      ++lecturas[ruta];
      return leer(ruta, bytes);
    };
    const auto leidos = [&] {
      std::map<std::string, int> r;
      for (const auto& [ruta, n] : c.lecturas) r[ruta] = lecturas.count(ruta) ? lecturas.at(ruta) : 0;
      lecturas.clear();
      return r;
    };

    std::vector<int> marcadas;
    for (const std::string& m : Marcas(c.doc, e)) marcadas.push_back(std::stoi(m));
    EXPECT_EQ(marcadas, c.marcadas);
    EXPECT_EQ(leidos(), c.lecturas) << "marks";

    const std::vector<std::string_view> lineas(c.doc.begin(), c.doc.end());
    const Documento d = Explorar(lineas, e);
    ASSERT_FALSE(d.inclusiones.empty());
    EXPECT_EQ(d.inclusiones[0].leida, c.leida);
    EXPECT_EQ(d.inclusionIlegible, c.ilegible);
    EXPECT_EQ(d.macros.Contiene("M"), c.conoceM);
    EXPECT_EQ(leidos(), c.lecturas) << "document";

    std::vector<std::string> nombres;
    for (const Inclusion& i : d.inclusiones) nombres.push_back(i.nombre);
    Nombres macros;
    EXPECT_EQ(MacrosDeInclusiones(nombres, e, macros), !c.ilegible);
    EXPECT_EQ(macros.Contiene("M"), c.conoceM);
    EXPECT_EQ(leidos(), c.lecturas) << "included macros";
  }
}

TEST(Explorar, NombresYSusLineas) {
  const std::vector<std::string> doc = {
      "* cabecera",       "TAM\tEQU\t4",    "CONT\tEQUR\tD7", "SUMA\tMACRO",   "DENTRO\tADD \\1,\\2",
      "\tENDM",           "INICIO:",        ".bucle\tDBRA D0,.bucle",           "\tINCLUDE\tfalta.asm",
      "\tCPU\t68020",     "\tEXTB.L D0",    "\tCPU\t68000",  "X = 5",         "\tMACRO RESTA",
      "\tENDM",
  };
  const std::vector<std::string_view> lineas(doc.begin(), doc.end());
  const Documento d = Explorar(lineas, ConArchivos({}));
  std::vector<std::string> simbolos;
  for (const Simbolo& s : d.simbolos)
    simbolos.push_back(s.nombre + "@" + std::to_string(s.linea) + "/" + std::to_string(static_cast<int>(s.clase)));
  // Etiqueta 0, Constante 1, Registro 2, Macro 3; a body's labels are the
  // macro's, not the document's.
  EXPECT_EQ(simbolos, (std::vector<std::string>{"TAM@1/1", "CONT@2/2", "SUMA@3/3", "INICIO@6/0", ".bucle@7/0",
                                                "X@12/1", "RESTA@13/3"}));
  EXPECT_TRUE(d.macros.Contiene("suma"));
  EXPECT_TRUE(d.macros.Contiene("RESTA.L"));
  ASSERT_EQ(d.inclusiones.size(), 1u);
  EXPECT_EQ(d.inclusiones[0].nombre, "falta.asm");
  EXPECT_EQ(d.inclusiones[0].linea, 8);
  EXPECT_FALSE(d.inclusiones[0].leida);
  EXPECT_TRUE(d.inclusionIlegible);
  ASSERT_EQ(d.cuerposMacro.size(), 2u);
  EXPECT_EQ(d.cuerposMacro[0].desde, 4);
  EXPECT_EQ(d.cuerposMacro[0].hasta, 5);
  EXPECT_EQ(d.cuerposMacro[1].desde, 14);
  ASSERT_EQ(d.otroProcesador.size(), 1u);
  EXPECT_EQ(d.otroProcesador[0].desde, 10);
  EXPECT_EQ(d.otroProcesador[0].hasta, 11);
}

TEST(Revisar, MarcasUnaAUnaIgualQueTodas) {
  const std::vector<std::string> doc = {"\tMOVE D0", "BUCLE", "\tCLR.W D0, D1", "\tJMP.B X"};
  const std::vector<std::string_view> lineas(doc.begin(), doc.end());
  std::vector<Marca> una;
  RevisarPorMarcas(lineas, {}, [&](const Marca& m) { una.push_back(m); });
  EXPECT_EQ(una, Revisar(lineas, {}));
  EXPECT_EQ(una.size(), 5u);
}

TEST(Revisar, DeLosBytesIgualQueDeLasLineas) {
  // Macros defined on the first line, after a CR, after an LF, in lower
  // case, and used before and after.
  const std::string bytes =
      "macro UNO\r\tENDM\nDOS: macro\r\n\tENDM\r\n\tUNO\n\tDOS.W\r\tTRES\r\n\tinclude\tno.asm\n\tMOVEQ.W #1,D0";
  std::vector<Marca> deBytes, deLineas;
  RevisarTexto(bytes, {}, [&](const Marca& m) { deBytes.push_back(m); });
  RevisarPorMarcas(Lineas(bytes), {}, [&](const Marca& m) { deLineas.push_back(m); });
  EXPECT_EQ(deBytes, deLineas);
  // The include cannot be read: TRES is not marked, MOVEQ.W is.
  ASSERT_EQ(deBytes.size(), 1u);
  EXPECT_EQ(deBytes[0].linea, 8);
  const std::string sinInclusion = "\tUNO\r\nUNO\tMACRO\r\n\tENDM\r\n\tTRES";
  deBytes.clear();
  RevisarTexto(sinInclusion, {}, [&](const Marca& m) { deBytes.push_back(m); });
  ASSERT_EQ(deBytes.size(), 1u);
  EXPECT_EQ(deBytes[0].linea, 3);
}

// A document large enough to be cut into many pieces, with what carries
// from one line to the next across the cuts: a macro body, another
// processor, a name used long before it is defined, every kind of line
// break.
TEST(Revisar, EnHilosIgualQueDeUnaVez) {
  std::string bytes;
  std::vector<int> otroProcesador;  // lines of MULU.L inside the CPU switch
  int linea = 0;
  const auto poner = [&](std::string_view s, std::string_view salto) {
    bytes += s;
    bytes += salto;
    ++linea;
  };
  constexpr std::string_view kSaltos[] = {"\n", "\r\n", "\r"};
  poner("\tBRA\tLEJOS", "\n");
  for (int i = 0; i < 60000; ++i) {
    const std::string_view salto = kSaltos[i % 3];
    if (i == 9000) poner("MAC\tMACRO", salto);
    if (i == 20000) poner("\tENDM", salto);
    if (i == 30000) poner("\tCPU\t68020", salto);
    if (i == 41000) poner("\tCPU\t68000", salto);
    if (i > 30000 && i < 41000 && i % 97 == 0) otroProcesador.push_back(linea);
    switch (i % 5) {
      case 0: poner(i % 97 == 0 ? "\tMULU.L D0,D1" : "\tMOVE.L D2, D4", salto); break;
      case 1: poner("\tJMP.B\tX * comentario", salto); break;
      case 2: poner("\tCLR.W", salto); break;
      case 3: poner("\tMAC\tD0", salto); break;
      default: poner("\tDC.B\t'Hola mundo',0", salto); break;
    }
  }
  poner("LEJOS\tRTS", "\n");
  poner("\tEND", "\r\n");
  ASSERT_GT(bytes.size(), size_t{1} << 19);
  const auto texto = [](const Marca& m, std::string& t) {
    t += std::to_string(m.linea) + ":" + std::to_string(m.columna) + ":" + std::to_string(m.largo) +
         (m.gravedad == Gravedad::Error ? " E " : " A ") + m.mensaje + "\n";
  };
  std::string deUnaVez;
  RevisarTexto(bytes, {}, [&](const Marca& m) { texto(m, deUnaVez); });
  ASSERT_FALSE(otroProcesador.empty());
  // Under another processor the 68020's MULU.L is no error; under the
  // 68000 it is.
  const auto errorEn = [&](int n) {
    return ("\n" + deUnaVez).find("\n" + std::to_string(n) + ":5:2 E ") != std::string::npos;
  };
  for (const int n : otroProcesador) EXPECT_FALSE(errorEn(n)) << n;
  EXPECT_TRUE(errorEn(1)) << deUnaVez.substr(0, 200);
  for (const unsigned hilos : {1u, 3u, 8u}) {
    std::string enHilos;
    int piezas = 0;
    RevisarTextoEnHilos(bytes, {}, hilos, texto, [&](std::string_view t) {
      enHilos += t;
      ++piezas;
    });
    EXPECT_GT(piezas, 1) << hilos;
    // Compared whole, reported from where they part (a diff of megabytes
    // would not fit in a test's report).
    const auto parten = std::mismatch(enHilos.begin(), enHilos.end(), deUnaVez.begin(), deUnaVez.end());
    EXPECT_TRUE(enHilos == deUnaVez) << hilos << " threads, from byte " << (parten.first - enHilos.begin()) << ": "
                                     << std::string(parten.first, std::min(parten.first + 200, enHilos.end()))
                                     << "\ninstead of: "
                                     << std::string(parten.second, std::min(parten.second + 200, deUnaVez.end()));
  }
  // A failure while writing a mark (on a thread) or while handing a piece
  // out reaches the caller, once every thread is over.
  EXPECT_THROW(RevisarTextoEnHilos(
                   bytes, {}, 4,
                   [](const Marca& m, std::string&) {
                     if (m.linea > 30000) throw std::runtime_error("marca");
                   },
                   [](std::string_view) {}),
               std::runtime_error);
  int dadas = 0;
  EXPECT_THROW(RevisarTextoEnHilos(bytes, {}, 4, texto,
                                   [&](std::string_view) {
                                     if (++dadas == 2) throw std::runtime_error("salida");
                                   }),
               std::runtime_error);
  EXPECT_EQ(dadas, 2);
  // A file smaller than a piece, and an empty one.
  for (const std::string_view corto : {std::string_view("\tMOVEQ.W #1,D0\n\tJMP.B X\r"), std::string_view()}) {
    std::string uno, otro;
    RevisarTexto(corto, {}, [&](const Marca& m) { texto(m, uno); });
    RevisarTextoEnHilos(corto, {}, 4, texto, [&](std::string_view t) { otro += t; });
    EXPECT_EQ(otro, uno);
  }
}

// What the pieces' lines define is summed before any line is marked: a
// label defined in the first piece and in the last, a constant defined at
// the end and used at the start, a name never defined.
TEST(Revisar, EnHilosLosNombresDeTodoElDocumento) {
  std::string bytes = "DOBLE\tNOP\n\tMOVEQ\t#K,D0\n\tBSR\tNADA\n\tMOVE.L\t#V,D0\n";
  for (int i = 0; i < 80000; ++i) bytes += i % 2 ? "\tMOVE.L D2, D4\r\n" : "V\tSET\t1\r\n";
  bytes += "DOBLE\tNOP\nK\tEQU\t300\n\tEND\n";
  const int ultima = 4 + 80000;  // the second DOBLE
  std::vector<Marca> deUnaVez;
  RevisarTexto(bytes, {}, [&](const Marca& m) { deUnaVez.push_back(m); });
  std::string enHilos;
  int piezas = 0;
  RevisarTextoEnHilos(
      bytes, {}, 4,
      [](const Marca& m, std::string& t) {
        t += std::to_string(m.linea) + ":" + std::to_string(m.columna) + (m.gravedad == Gravedad::Error ? "E" : "A") +
             "\n";
      },
      [&](std::string_view t) {
        enHilos += t;
        ++piezas;
      });
  EXPECT_GT(piezas, 2);
  std::string esperado;
  std::vector<int> errores;
  for (const Marca& m : deUnaVez) {
    esperado += std::to_string(m.linea) + ":" + std::to_string(m.columna) + (m.gravedad == Gravedad::Error ? "E" : "A") + "\n";
    if (m.gravedad == Gravedad::Error) errores.push_back(m.linea);
  }
  EXPECT_TRUE(enHilos == esperado);
  EXPECT_EQ(errores, (std::vector<int>{0, 1, 2, ultima})) << esperado.substr(0, 100);
}

TEST(Lineas, CadaSaltoEsUnaLinea) {
  EXPECT_EQ(Lineas("a\r\nb\rc\nd"), (std::vector<std::string_view>{"a", "b", "c", "d"}));
  EXPECT_EQ(Lineas(""), (std::vector<std::string_view>{""}));
  EXPECT_EQ(Lineas("a\r\n"), (std::vector<std::string_view>{"a", ""}));
}

TEST(Mensajes, TextoDeLaLineaEnUtf8) {
  // The line is Windows-1252; the message is UTF-8 for the terminal and the
  // tool tip.
  const auto m = Marcas({"\tA\xD1O D0"});
  ASSERT_EQ(m.size(), 1u);
  EXPECT_NE(m[0].find("«AÑO»"), std::string::npos) << m[0];
}

}  // namespace
