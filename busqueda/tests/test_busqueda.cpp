// Matching over the document's Windows-1252 text: case, whole words, the
// code page's own letters, characters the document cannot hold, and lines.
// Texts are written as 8-bit bytes (as a file holds them) and turned into the
// wide images the text control keeps; patterns as the user types them.

#include "Busqueda.h"

#include <Texto.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using Busqueda::kNinguna;
using Busqueda::Opciones;

// Checks the plain-text search on whole texts: forward and backward search, the word-character and
// pattern rules they rest on, and the word at the caret. Each table row feeds one call and gives
// its expected position, flag or range. Most texts start as bytes and pass through Texto::AWide,
// one character per byte, so an expected position can be counted on the bytes. Several texts are
// longer than 8 characters because the scan may step through 8 at a time and finish one by one,
// and both parts need a match to find.
constexpr Opciones kCiega{false, false};
constexpr Opciones kDistingue{true, false};
constexpr Opciones kPalabra{false, true};
constexpr Opciones kDistinguePalabra{true, true};

struct CasoAdelante {
  const char* nombre;
  const char* texto;        // Windows-1252 bytes
  const char16_t* patron;   // as typed
  // The lowest start allowed. A value past the last possible start, as 2 for "A" in "AB", gives
  // kNinguna.
  std::size_t desde;
  Opciones opciones;
  std::ptrdiff_t esperado;
};

// The fixture has the same name as the function it tests, so the call inside the test must keep
// its Busqueda:: prefix; without it the name would mean this class.
class BuscarAdelante : public ::testing::TestWithParam<CasoAdelante> {};

TEST_P(BuscarAdelante, EncuentraLaPrimeraDesdeLaPosicion) {
  const CasoAdelante& c = GetParam();
  const std::u16string texto = Texto::AWide(c.texto);
  EXPECT_EQ(Busqueda::BuscarAdelante(texto, c.patron, c.desde, c.opciones), c.esperado);
}

// "LOOP2 BRA LOOP" has LOOP at 0, but the 2 after it is a word character, so the whole-word answer
// is 10. "MOVX MOVF MOVE" offers an M at 0 and at 5 that fail on the fourth letter, and the scan
// must resume after each. In "tras_dos_bloques" two blocks of 8 cover positions 0 to 15, which
// leaves the B at 16 to the one-by-one loop. Literals such as "A\xA0" "B C" are split because a
// hexadecimal escape would take the B as one more digit.
const CasoAdelante kAdelante[] = {
    {"minusculas_encuentran_mayusculas", "MOVE.L D0,D1", u"move", 0, kCiega, 0},
    {"distingue_mayusculas", "move D0\nMOVE D1", u"MOVE", 0, kDistingue, 8},
    {"sin_distinguir_la_primera", "move D0\nMOVE D1", u"MOVE", 0, kCiega, 0},
    {"desde_despues_de_la_primera", "D0,D0", u"d0", 1, kCiega, 3},
    {"palabra_completa_salta_LOOP2", "LOOP2 BRA LOOP", u"LOOP", 0, kPalabra, 10},
    {"palabra_completa_ante_el_punto", "MOVE.L D0,D1", u"MOVE", 0, kPalabra, 0},
    {"palabra_completa_ante_la_coma", "MOVE.L D0,D1", u"d1", 0, kPalabra, 10},
    {"palabra_completa_no_dentro_de_RTS", "RTS", u"R", 0, kPalabra, kNinguna},
    {"subrayado_es_de_la_palabra", "MI_VAR VAR", u"VAR", 0, kPalabra, 7},
    {"letra_acentuada_es_de_la_palabra", "\xC1RBOL RBOL", u"RBOL", 0, kPalabra, 6},
    {"dolar_no_es_de_la_palabra", "#$FF", u"FF", 0, kPalabra, 2},
    {"palabra_y_mayusculas", "Loop LOOP", u"LOOP", 0, kDistinguePalabra, 5},
    {"no_esta", "NOP", u"RTS", 0, kCiega, kNinguna},
    {"al_final_del_texto", "AB", u"B", 0, kCiega, 1},
    {"mas_largo_que_el_texto", "AB", u"ABC", 0, kCiega, kNinguna},
    {"desde_el_final", "AB", u"A", 2, kCiega, kNinguna},
    {"patron_vacio", "AB", u"", 0, kCiega, kNinguna},
    // Longer than one block of the scan, with the match in its last place.
    {"tras_dos_bloques", "AAAAAAAAAAAAAAAAB", u"b", 0, kCiega, 16},
    {"tras_nueve_NOP", "NOP NOP NOP NOP NOP NOP NOP NOP NOP RTS NOP", u"rts", 0, kCiega, 36},
    {"candidato_falso_antes", "MOVX MOVF MOVE", u"MOVE", 0, kCiega, 10},
    // The code page's letters.
    {"a_acentuada_sin_distinguir", "\xE1rea \xC1REA", u"ÁREA", 0, kCiega, 0},
    {"a_acentuada_distinguiendo", "\xE1rea \xC1REA", u"ÁREA", 0, kDistingue, 5},
    {"enie_sin_distinguir", "A\xF1O", u"Ñ", 0, kCiega, 1},
    {"enie_distinguiendo", "A\xF1O", u"Ñ", 0, kDistingue, kNinguna},
    {"s_caron", "x\x9Ax", u"Š", 0, kCiega, 1},
    {"y_dieresis", "\xFF", u"Ÿ", 0, kCiega, 0},
    {"euro", "10\x80 20\x80", u"€", 3, kDistingue, 6},
    {"espacio_duro_se_encuentra", "A\xA0" "B C", u"\u00A0B", 0, kCiega, 1},
    {"espacio_normal_no_es_el_duro", "A\xA0" "B", u"A B", 0, kCiega, kNinguna},
    {"hueco_del_juego_de_caracteres", "A\x81" "B", u"\u0081", 0, kDistingue, 1},
    // A character the document cannot hold finds nothing, not the '?' it
    // would have become.
    {"sin_forma_de_8_bits", "CAF?", u"CAFΩ", 0, kCiega, kNinguna},
    {"interrogacion_se_encuentra", "CAF?", u"?", 0, kCiega, 3},
};

// Names go into the test names, which admit only ASCII letters, digits and underscores and may not
// repeat within a suite; hence "enie" for ñ.
INSTANTIATE_TEST_SUITE_P(Busqueda, BuscarAdelante, ::testing::ValuesIn(kAdelante),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The text control joins its lines with U+2029; a match never spans one.
struct CasoLineas {
  const char* nombre;
  const char16_t* patron;
  std::ptrdiff_t esperado;
};

class BuscarEntreLineas : public ::testing::TestWithParam<CasoLineas> {};

TEST_P(BuscarEntreLineas, NuncaCruzaUnSalto) {
  // Written directly as wide text, since U+2029 has no Windows-1252 byte that AWide could turn
  // into it.
  const std::u16string texto = u"FIN\u2029INICIO FIN";
  EXPECT_EQ(Busqueda::BuscarAdelante(texto, GetParam().patron, 0, kCiega), GetParam().esperado);
}

// The first three rows fail for different reasons. FININICIO is a valid pattern, but its fourth
// letter meets the U+2029 at position 3; the pattern with U+2029 is refused because it has no
// 8-bit form, and the one with a line feed because PatronValido refuses line breaks. The second
// line starts at 4, after the three letters of FIN and the separator.
const CasoLineas kLineas[] = {
    {"sin_salto", u"FININICIO", kNinguna},
    {"con_el_salto", u"N\u2029I", kNinguna},
    {"con_salto_de_linea", u"N\nI", kNinguna},
    {"en_la_segunda_linea", u"INICIO", 4},
    {"minusculas_tras_el_salto", u"ini", 4},
};

INSTANTIATE_TEST_SUITE_P(Busqueda, BuscarEntreLineas, ::testing::ValuesIn(kLineas),
                         [](const auto& info) { return std::string(info.param.nombre); });

struct CasoAtras {
  const char* nombre;
  const char* texto;
  const char16_t* patron;
  // The match must end here or before, so its highest start is this value less the pattern's
  // length. The characters beyond it still count for whole words, because the full text is passed
  // on to that check.
  std::size_t hasta;
  Opciones opciones;
  std::ptrdiff_t esperado;
};

class BuscarAtras : public ::testing::TestWithParam<CasoAtras> {};

TEST_P(BuscarAtras, EncuentraLaUltimaQueAcabaAntes) {
  const CasoAtras& c = GetParam();
  const std::u16string texto = Texto::AWide(c.texto);
  EXPECT_EQ(Busqueda::BuscarAtras(texto, c.patron, c.hasta, c.opciones), c.esperado);
}

// In "D0 D0 D0" a limit of 5 allows starts up to 3 and finds 3; a limit of 4 allows them up to 2,
// so the answer falls back to 0. "LOOP LOOP2" first meets the L at 5, rejects it for the 2 that
// follows, and goes on down to 0. The B before sixteen A's is left for the one-by-one loop once
// two blocks, 9 to 16 and 1 to 8, are done. A limit past the end of the text finds nothing; it is
// not cut down to the text's length.
const CasoAtras kAtras[] = {
    {"desde_el_final", "D0 D0 D0", u"D0", 8, kCiega, 6},
    {"la_que_acaba_justo_antes", "D0 D0 D0", u"D0", 5, kCiega, 3},
    {"no_la_que_acaba_despues", "D0 D0 D0", u"D0", 4, kCiega, 0},
    {"ninguna_antes", "D0 D0 D0", u"D0", 1, kCiega, kNinguna},
    {"distingue_mayusculas", "MOVE move", u"MOVE", 9, kDistingue, 0},
    {"sin_distinguir", "MOVE move", u"MOVE", 9, kCiega, 5},
    {"palabra_completa", "LOOP LOOP2", u"LOOP", 10, kPalabra, 0},
    {"tras_nueve_NOP", "NOP NOP NOP NOP NOP NOP NOP NOP NOP RTS NOP", u"rts", 43, kCiega, 36},
    {"la_ultima_de_muchas", "NOP NOP NOP NOP NOP NOP NOP NOP NOP RTS NOP", u"nop", 43, kCiega, 40},
    {"al_principio_tras_dos_bloques", "BAAAAAAAAAAAAAAAA", u"b", 17, kCiega, 0},
    {"enie", "\xD1" "A\xF1" "A", u"ñ", 4, kCiega, 2},
    {"sin_forma_de_8_bits", "CAF?", u"Ω", 4, kCiega, kNinguna},
    {"hasta_fuera_del_texto", "AB", u"A", 3, kCiega, kNinguna},
    // A match that ends exactly at the limit counts, also the first one of
    // the text, the whole text, and one past the first eight characters.
    {"la_primera_acaba_en_el_limite", "D0 D0", u"D0", 2, kCiega, 0},
    {"el_texto_entero", "RTS", u"rts", 3, kCiega, 0},
    {"una_menos_no_cabe", "RTS", u"rts", 2, kCiega, kNinguna},
    {"acaba_en_el_limite_tras_un_bloque", "NOP NOP NOP RTS NOP NOP NOP", u"RTS", 15, kDistingue, 12},
    {"palabra_que_acaba_en_el_limite", "LOOP2 BRA LOOP", u"loop", 14, kPalabra, 10},
};

INSTANTIATE_TEST_SUITE_P(Busqueda, BuscarAtras, ::testing::ValuesIn(kAtras),
                         [](const auto& info) { return std::string(info.param.nombre); });

struct CasoCaracter {
  const char* nombre;
  char16_t caracter;
  bool dePalabra;
};

class CaracterDePalabra : public ::testing::TestWithParam<CasoCaracter> {};

TEST_P(CaracterDePalabra, SegunElJuegoDeCaracteres) {
  EXPECT_EQ(Busqueda::EsCaracterPalabra(GetParam().caracter), GetParam().dePalabra);
}

// × lies inside the range of accented capitals and is skipped there by hand, so it needs its own
// row. ß has no other case in the code page and š lies outside Latin-1; each comes from a separate
// list in the tables. U+2029 must not be a word character, or the last word of a line would join
// the first of the next.
const CasoCaracter kCaracteres[] = {
    {"A", u'A', true},         {"z", u'z', true},        {"cero", u'0', true},
    {"subrayado", u'_', true}, {"punto", u'.', false},   {"dolar", u'$', false},
    {"almohadilla", u'#', false}, {"coma", u',', false}, {"tabulador", u'\t', false},
    {"enie", u'ñ', true},      {"por", u'×', false},     {"espacio_duro", u'\u00A0', false},
    {"euro", u'€', false},     {"s_caron", u'š', true},  {"eszett", u'ß', true},
    {"salto_de_bloque", u'\u2029', false},
};

INSTANTIATE_TEST_SUITE_P(Busqueda, CaracterDePalabra, ::testing::ValuesIn(kCaracteres),
                         [](const auto& info) { return std::string(info.param.nombre); });

struct CasoPatron {
  const char* nombre;
  const char16_t* patron;
  bool valido;
};

class PatronValido : public ::testing::TestWithParam<CasoPatron> {};

TEST_P(PatronValido, SoloConFormaDe8Bits) {
  EXPECT_EQ(Busqueda::PatronValido(GetParam().patron), GetParam().valido);
}

// A character passes when turning it into its byte and back gives the same character. Ω comes back
// as something else and fails, while a typed '?' comes back as itself. The emoji is two surrogate
// units, and the first already fails. Line feed and carriage return do have bytes, so they are
// refused by a check of their own; a tab is not.
const CasoPatron kPatrones[] = {
    {"mnemonico", u"MOVE.L", true}, {"vacio", u"", false},   {"euro", u"€", true},
    {"omega", u"Ω", false},        {"salto_de_bloque", u"\u2029", false},
    {"tabulador", u"\t", true},    {"interrogacion", u"?", true},
    {"acentos", u"áÉñÜ", true},   {"emoji_como_par", u"\U0001F600", false},
    {"salto_de_linea", u"A\nB", false}, {"retorno", u"A\r", false},
};

INSTANTIATE_TEST_SUITE_P(Busqueda, PatronValido, ::testing::ValuesIn(kPatrones),
                         [](const auto& info) { return std::string(info.param.nombre); });

struct CasoPalabra {
  const char* nombre;
  const char* linea;
  std::size_t columna;
  std::size_t inicio;
  std::size_t fin;
};

class PalabraEn : public ::testing::TestWithParam<CasoPalabra> {};

TEST_P(PalabraEn, LaPalabraQueTocaElCursor) {
  const CasoPalabra& c = GetParam();
  // The wide text is a temporary that is gone after this statement; the result holds only two
  // positions and does not refer to it.
  const auto t = Busqueda::PalabraEn(Texto::AWide(c.linea), c.columna);
  EXPECT_EQ(t.inicio, c.inicio);
  EXPECT_EQ(t.fin, c.fin);
}

// The caret takes in word characters on both sides: at column 4 of "MOVE.L" it extends left to 0
// and stops at the dot, and at 5 the dot is on its left, so only the L remains. Between two blanks
// the range is empty but stays at the caret, [2, 2), whereas a column beyond the line gives [0,
// 0). Callers that tell the two cases apart cannot rely on emptiness alone.
const CasoPalabra kPalabras[] = {
    {"dentro", "MOVE.L D0,D1", 2, 0, 4},
    {"justo_despues", "MOVE.L D0,D1", 4, 0, 4},
    {"sufijo_tras_el_punto", "MOVE.L D0,D1", 5, 5, 6},
    {"registro", "MOVE.L D0,D1", 8, 7, 9},
    {"al_final_de_la_linea", "MOVE.L D0,D1", 12, 10, 12},
    {"entre_blancos", "A  B", 2, 2, 2},
    {"linea_vacia", "", 0, 0, 0},
    {"acentos", "\xD1" "AND\xDA X", 2, 0, 5},
    {"fuera_de_la_linea", "AB", 3, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Busqueda, PalabraEn, ::testing::ValuesIn(kPalabras),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
