/*
 * Checks the colouring of 68000 source one line at a time by turning the pieces it yields into a
 * string with one letter for each byte, so that a wrong piece shows as a wrong letter under the
 * source. Pintar reads the line, colours it with the macro names its caller supplies and paints
 * the result; the tables pair lines with the picture expected. The remaining tests cover what the
 * colouring leans on: the set of macro names, which ignores case and counts repeated definitions,
 * and the classification of lines that define macros, include files or choose a processor.
 */
#include "Coloreado68k.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Coloreado68k::Categoria;

// One letter a byte for what the colouring makes of it: C comment, E label,
// I instruction, D directive, M macro, R register, # immediate, N number,
// S string, ? unknown operation (wavy underline), blank: plain text.
char Letra(Categoria c) {
  // With no default here, compilers that warn about unhandled enumerators point out a category
  // added without a letter.
  switch (c) {
    case Categoria::Comentario: return 'C';
    case Categoria::Etiqueta: return 'E';
    case Categoria::Instruccion: return 'I';
    case Categoria::Directiva: return 'D';
    case Categoria::Macro: return 'M';
    case Categoria::Registro: return 'R';
    case Categoria::Inmediato: return '#';
    case Categoria::Numero: return 'N';
    case Categoria::Cadena: return 'S';
    case Categoria::Desconocida: return '?';
  }
  // Reached only by a value outside the cases above. No expected picture contains a small x, so
  // such a piece fails its comparison.
  return 'x';
}

// The pieces as letters under the line; also fails on pieces out of order,
// overlapping or past the line's end.
std::string Pintar(const std::string& linea, const Lector68k::Nombres& macros) {
  // Colorear takes both the text and its parsed form, so LeerLinea has to fill `leida` from this
  // same line first.
  Lector68k::LineaLeida leida;
  Lector68k::LeerLinea(linea, leida);
  Lector68k::Contexto contexto;
  // The context keeps a pointer, not a copy: the caller's set has to stay alive until Colorear
  // returns.
  contexto.macros = &macros;
  std::vector<Lector68k::Pieza> piezas;
  std::vector<Coloreado68k::Pieza> marcas;
  Coloreado68k::Colorear(linea, leida, contexto, piezas, marcas);
  // Starts as all blanks, so bytes that no piece covers, such as commas and parentheses, stay
  // blank. A tab is one byte and takes one column of the picture, whatever its width on screen.
  std::string r(linea.size(), ' ');
  size_t anterior = 0;
  for (const auto& m : marcas) {
    // `anterior` is the end of the previous piece. A piece may start exactly there, since touching
    // is not overlapping; starting earlier means pieces out of order or overlapping.
    EXPECT_GE(m.inicio, anterior) << linea;
    EXPECT_GT(m.largo, 0u) << linea;
    EXPECT_LE(m.inicio + m.largo, linea.size()) << linea;
    // The checks above record a failure but do not stop the function, so a piece past the end
    // still gets here; the second bound keeps the write inside `r`.
    for (size_t i = m.inicio; i < m.inicio + m.largo && i < r.size(); ++i) r[i] = Letra(m.categoria);
    anterior = m.inicio + m.largo;
  }
  return r;
}

struct CasoColor {
  const char* nombre;
  std::string linea;
  std::string pintada;
};

// A document that defines SUMA and "ESPERA:" as macros.
Lector68k::Nombres MacrosDelArchivo() {
  Lector68k::Nombres m;
  m.Agregar("SUMA");
  // Added in small letters and without the colon, while the table calls it as "Espera.W": the
  // lookup has to ignore both case and size suffix.
  m.Agregar("espera");
  return m;
}

const CasoColor kCasos[] = {
    {"linea_vacia", "", ""},
    {"linea_de_asteriscos", "  * caja *", "  CCCCCCCC"},
    {"solo_comentario", "\t\t; nada mas", "  CCCCCCCCCC"},
    {"etiqueta_instruccion_registros", "BUCLE\tMOVE.L\tD0,D1", "EEEEE IIIIII RR RR"},
    {"minusculas_y_tamano", "\t\tmove.w\t(a0)+,d7", "  IIIIII  RR   RR"},
    {"inmediato_y_comentario", "\tADDQ.W #1,D0 ; mas uno", " IIIIII ## RR CCCCCCCCC"},
    {"inmediato_con_parentesis", "\tMOVE #(TAM*2),D0", " IIII ######## RR"},
    {"numeros_de_cada_base", "\tDC.L $1F,%101,@17,99", " DDDD NNN NNNN NNN NN"},
    {"cadena_con_blancos", "TXT\tDC.B\t'A B',0", "EEE DDDD SSSSS N"},
    {"cadena_con_comilla_doble", "\tDC.B \"It''s\"", " DDDD SSSSSSS"},
    {"comilla_duplicada_dentro", "\tDC.B 'It''s',0", " DDDD SSSSSSS N"},
    {"punto_y_coma_dentro_de_la_cadena", "\tDC.B 'a;b'", " DDDD SSSSS"},
    {"registros_especiales", "\tMOVE SR,(SP)+", " IIII RR  RR  "},
    {"lista_de_movem", "\tMOVEM.L D0-D3/A6,-(SP)", " IIIIIII RR RR RR   RR "},
    {"usp_ccr_pc", "\tMOVE USP,A1", " IIII RRR RR"},
    {"indice_con_tamano", "\tLEA 4(PC,D1.W),A2", " III N RR RR    RR"},
    {"etiqueta_con_numero_no_es_registro", "\tBNE BUCLE1", " III       "},
    {"ramificacion_corta", "\tBRA.S FIN", " IIIII    "},
    {"corto_solo_en_ramificaciones", "\tMOVE.S D0,D1", " IIIIII RR RR"},  // the size: a mark
    {"bits_no_admiten_corto", "\tBTST.S #1,D0", " IIIIII ## RR"},
    {"sufijo_desconocido", "\tMOVE.X D0,D1", " IIIIII RR RR"},
    {"directivas", "TAM\tEQU\t10", "EEE DDD NN"},
    {"org_con_hex", "\tORG\t$1000", " DDD NNNNN"},
    {"directiva_con_tamano", "\tEND.W INICIO", " DDDDD       "},
    {"end_sola", "\tEND", " DDD"},
    {"mnemonico_mal_escrito", "\tMOVEE D0,D1", " ????? RR RR"},
    {"braa_mal_escrito", "BUCLE BRAA BUCLE", "EEEEE ????      "},
    {"palabra_sola_en_la_columna_1", "FIN", "EEE"},
    {"palabra_sola_sangrada", "\tFIN", " ???"},
    {"etiqueta_sola_con_dos_puntos", "FIN:", "EEEE"},
    {"etiqueta_sin_operandos", "SALIR RTS", "EEEEE III"},
    {"etiqueta_sin_operandos_comentario", "SALIR NOP ; espera", "EEEEE III CCCCCCCC"},
    {"definicion_de_macro", "SUMA\tMACRO", "MMMM DDDDD"},
    {"definicion_con_dos_puntos_y_comentario", "ESPERA: MACRO ; x", "MMMMMMM DDDDD CCC"},
    {"parametros_de_macro", "\tADD.L \\1,\\2", " IIIII      "},
    {"fin_de_macro", "\tENDM", " DDDD"},
    {"llamada_a_macro", "\tSUMA D0,D1", " MMMM RR RR"},
    {"llamada_a_macro_sin_caso_y_tamano", "\tEspera.W #3", " MMMMMMMM ##"},
    {"macro_no_definida", "\tRESTA D0,D1", " ????? RR RR"},
    {"seis_entradas_directiva_al_principio", "\tDC.B 1, 2, 3, 4, 5", " DDDD N  N  N  N  N"},
    {"seis_entradas_con_etiqueta", "TABLA DC.W 1, 2, 3, 4", "EEEEE DDDD N  N  N  N"},
    {"seis_entradas_sin_operacion_conocida", "X Y Z W V D0", "E ?   CCCCCC"},
    {"cuatro_campos_sin_comentario", "BUCLE MOVE D0, D1", "EEEEE IIII RR  RR"},
    {"comentario_sin_punto_y_coma", "\tMOVE.B D1,(A0)+ * copia", " IIIIII RR  RR   CCCCCCC"},
    {"blanco_tras_la_coma", "\tMOVE.B #$2E, (A4)+", " IIIIII ####   RR  "},
    {"etiqueta_y_trapv", "FIN TRAPV", "EEE IIIII"},
    {"macro_con_nombre_detras", "\tMACRO RESTA", " DDDDD MMMMM"},
    {"registros_en_minusculas_y_sp", "\tmove.l sp,a7", " IIIIII RR RR"},
    {"comentario_con_tabuladores_finales", "\tRTS\t;fin\t", " III CCCCC"},
    // A count and a value after a sized directive: numbers, the size the directive's own.
    {"dcb_con_tamanno", "\tDCB.W 4,$FF", " DDDDD N NNN"},
    {"dcb_con_etiqueta", "BUF\tDCB.L\t2,0", "EEE DDDDD N N"},
    {"dcb_en_minusculas_con_cadena", "\tdcb.b 3,'x'", " DDDDD N SSS"},
    {"dcb_sin_tamanno", "\tDCB 2,1", " DDD N N"},
    // An immediate ends at a comma outside its parentheses and quotes only.
    {"coma_entre_parentesis_del_inmediato", "\tMOVE.L #(1,2),D0", " IIIIII ###### RR"},
    {"blancos_entre_parentesis_del_inmediato", "\tMOVE.L #(3 + 4)*2,D0", " IIIIII ########## RR"},
    {"coma_entre_comillas_del_inmediato", "\tCMP.B #',',D0", " IIIII #### RR"},
    {"blanco_entre_comillas_del_inmediato", "\tCMP.B #' ',D0", " IIIII #### RR"},
    {"indice_con_desplazamiento_dentro", "\tMOVE.W (8,A0,D0.W),D1", " IIIIII  N RR RR    RR"},
    {"indice_con_blancos_dentro", "\tMOVE.W (8, A0, D0.W),D1", " IIIIII  N  RR  RR    RR"},
};

TEST(Colorear, TablaDeLineasYSusPiezas) {
  const Lector68k::Nombres macros = MacrosDelArchivo();
  // Uses EXPECT, so one run reports every entry that differs; the entry's name in the message
  // tells which one it was.
  for (const auto& c : kCasos) EXPECT_EQ(Pintar(c.linea, macros), c.pintada) << c.nombre << ": " << c.linea;
}

// A call is recognised through the set of names, so with an empty set it turns unknown. The
// definition line needs no set: its own MACRO directive marks the name.
TEST(Colorear, SinMacrosLaLlamadaEsDesconocida) {
  const Lector68k::Nombres ninguna;
  EXPECT_EQ(Pintar("\tSUMA D0,D1", ninguna), " ???? RR RR");
  EXPECT_EQ(Pintar("SUMA\tMACRO", ninguna), "MMMM DDDDD");
}

// A macro named like an instruction is what a call to that name runs (GNU
// as expands it in the instruction's place); the other instructions stay.
TEST(Colorear, LaMacroTapaLaInstruccionDeSuNombre) {
  Lector68k::Nombres macros;
  macros.Agregar("nop");
  macros.Agregar("MOVE");
  // The whole mnemonic has to match, not its beginning: with MOVE in the set, "MOVE.L" is painted
  // as a macro, size included, while MOVEQ stays an instruction.
  const std::pair<const char*, const char*> casos[] = {
      {"\tNOP", " MMM"},
      {"\tnop", " MMM"},
      {"\tMOVE.L D0,D1", " MMMMMM RR RR"},
      {"\tRTS", " III"},
      {"\tMOVEQ #1,D0", " IIIII ## RR"},
  };
  for (const auto& [linea, pintada] : casos) EXPECT_EQ(Pintar(linea, macros), pintada) << linea;
}

// Both spellings count as one name, so the count is 2; the first Quitar leaves 1 and the name
// stays known, and the second removes it. This lets one of two definitions go without losing the
// other.
TEST(Nombres, CuentaLasDefinicionesRepetidas) {
  Lector68k::Nombres m;
  m.Agregar("SUMA");
  m.Agregar("suma");
  EXPECT_TRUE(m.Contiene("Suma"));
  m.Quitar("SUMA");
  EXPECT_TRUE(m.Contiene("SUMA.L"));
  m.Quitar("SUMA");
  EXPECT_FALSE(m.Contiene("SUMA"));
  EXPECT_TRUE(m.Vacio());
  // Removing a name that was never added must leave the set empty, with no leftover entry or
  // count.
  m.Quitar("OTRA");
  EXPECT_TRUE(m.Vacio());
}

TEST(LineaEspecial, LoQueCadaLineaHaceALasSiguientes) {
  using Lector68k::ClaseEspecial;
  // The third field is the name the line yields, as written but without a label's colon or the
  // quotes around a path, and "" where there is none. A MACRO with no name on either side defines
  // nothing, and the word MACRO inside a comment or as an operand does not count.
  const std::tuple<const char*, ClaseEspecial, const char*> casos[] = {
      {"SUMA MACRO", ClaseEspecial::DefineMacro, "SUMA"},
      {"suma\tmacro", ClaseEspecial::DefineMacro, "suma"},
      {"SUMA:\tMACRO\t; dos numeros", ClaseEspecial::DefineMacro, "SUMA"},
      {"SUMA MACRO \\1,\\2", ClaseEspecial::DefineMacro, "SUMA"},
      {"\tMACRO RESTA", ClaseEspecial::DefineMacro, "RESTA"},
      {"\tMACRO", ClaseEspecial::Ninguna, ""},
      {"\tENDM", ClaseEspecial::FinMacro, ""},
      {"SUMA ; MACRO", ClaseEspecial::Ninguna, ""},
      {"* SUMA MACRO", ClaseEspecial::Ninguna, ""},
      {"\tMOVE MACRO,D0", ClaseEspecial::Ninguna, ""},
      {"\tINCLUDE \"mis macros.asm\"", ClaseEspecial::Inclusion, "mis macros.asm"},
      {"\tinclude io.asm ; e/s", ClaseEspecial::Inclusion, "io.asm"},
      {"\tCPU 68020", ClaseEspecial::OtroProcesador, ""},
      {"\tCPU MC68000", ClaseEspecial::Procesador68000, ""},
      {"\tMACHINE 68010", ClaseEspecial::OtroProcesador, ""},
      {"\tMC68020", ClaseEspecial::OtroProcesador, ""},
      {"\tOPT P=68030", ClaseEspecial::OtroProcesador, ""},
      {"\tOPT P=68000", ClaseEspecial::Procesador68000, ""},
  };
  for (const auto& [linea, clase, nombre] : casos) {
    Lector68k::LineaLeida l;
    Lector68k::LeerLinea(linea, l);
    const Lector68k::Especial e = Lector68k::LineaEspecial(linea, l);
    EXPECT_EQ(e.clase, clase) << linea;
    // The name is resolved against the line's text, so En must receive the same line that was
    // read.
    EXPECT_EQ(std::string(e.nombre.En(linea)), nombre) << linea;
  }
}

}  // namespace
