#include "Texto.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

TEST(Texto, CadaByteSobreviveALaIdaYVuelta) {
  std::string todos;
  for (int b = 0; b < 256; ++b) todos.push_back(static_cast<char>(b));
  const std::u16string wide = Texto::AWide(todos);
  ASSERT_EQ(wide.size(), 256u);
  EXPECT_EQ(Texto::AAnsi(wide), todos);
  // No two bytes share a wide character, or the round trip would be luck.
  for (int a = 0; a < 256; ++a)
    for (int b = a + 1; b < 256; ++b) ASSERT_NE(wide[a], wide[b]) << a << " " << b;
}

struct ParCp {
  unsigned char byte;
  char16_t wide;
};

class TablaCp1252 : public ::testing::TestWithParam<ParCp> {};

TEST_P(TablaCp1252, ConvierteEnLosDosSentidos) {
  const auto [byte, wide] = GetParam();
  EXPECT_EQ(Texto::AnsiAWide(byte), wide);
  EXPECT_EQ(static_cast<unsigned char>(Texto::WideAAnsi(wide)), byte);
}

INSTANTIATE_TEST_SUITE_P(
    Texto, TablaCp1252,
    ::testing::Values(ParCp{0x00, 0x0000}, ParCp{0x41, u'A'}, ParCp{0x7F, 0x007F},
                      ParCp{0x80, u'€'}, ParCp{0x8A, u'Š'}, ParCp{0x96, u'–'},
                      ParCp{0x9F, u'Ÿ'}, ParCp{0xA0, 0x00A0}, ParCp{0xCD, u'Í'},
                      ParCp{0xF1, u'ñ'}, ParCp{0xFF, u'ÿ'},
                      // the five holes of the code page keep their C1 value
                      ParCp{0x81, 0x0081}, ParCp{0x8D, 0x008D}, ParCp{0x8F, 0x008F},
                      ParCp{0x90, 0x0090}, ParCp{0x9D, 0x009D}));

// The whole code page, byte by byte, as the code page's published table gives
// it (the five holes as their C1 controls), so one wrong entry shows.
constexpr char16_t kPagina1252[256] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007,  // 0x00
    0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F,  // 0x08
    0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017,  // 0x10
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F,  // 0x18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 0x20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 0x28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 0x30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 0x38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 0x40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 0x48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 0x50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 0x58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 0x60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 0x68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 0x70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F,  // 0x78
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // 0xA0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // 0xA8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // 0xB8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // 0xC0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // 0xC8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // 0xD0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,  // 0xD8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // 0xE0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // 0xE8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // 0xF0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,  // 0xF8
};

std::vector<ParCp> PaginaEntera() {
  std::vector<ParCp> pares;
  for (int b = 0; b < 256; ++b) pares.push_back({static_cast<unsigned char>(b), kPagina1252[b]});
  return pares;
}

INSTANTIATE_TEST_SUITE_P(PaginaEntera, TablaCp1252, ::testing::ValuesIn(PaginaEntera()));

TEST(Texto, LosCaracteresSinFormaAnsiSeVuelvenInterrogaciones) {
  struct Caso {
    std::u16string entrada;
    std::string esperado;
  };
  const Caso casos[] = {
      {u"Ω", "?"},                        // Greek, not in the code page
      {u"\u0080", "?"},                   // C1 control that 0x80 does not stand for
      {u"a\u4E2Db", "a?b"},               // CJK
      {u"x\U0001F600y", "x?y"},           // a surrogate pair is one character
      {std::u16string{u'a', 0xD800}, "a?"},  // lone high surrogate at the end
      {std::u16string{0xD800, u'b'}, "?b"},  // lone high surrogate: the next character stays
      {std::u16string{0xDBFF, u'\u00F1', 0xD800}, "?\xF1?"},
      {std::u16string{0xDC00, u'b'}, "?b"},  // lone low surrogate
  };
  for (const auto& c : casos) EXPECT_EQ(Texto::AAnsi(c.entrada), c.esperado);
}

// The whole-text forms keep one unit for one byte, so offsets into the
// control's text are offsets into the document's bytes.
TEST(Texto, TextosEnterosUnaUnidadPorByte) {
  std::string todos;
  for (int b = 0; b < 256; ++b) todos.push_back(static_cast<char>(b));
  std::u16string wide(todos.size(), u'#');
  Texto::AWideEn(todos, wide.data());
  EXPECT_EQ(wide, std::u16string(std::begin(kPagina1252), std::end(kPagina1252)));
  std::string vuelta(wide.size(), '#');
  Texto::AAnsiEn(wide, vuelta.data());
  EXPECT_EQ(vuelta, todos);
  // A pair stays two units wide: two '?' (the per-character form makes one).
  const std::u16string par = u"a\U0001F600\u03A9b";
  std::string bytes(par.size(), '#');
  Texto::AAnsiEn(par, bytes.data());
  EXPECT_EQ(bytes, "a???b");
}

TEST(Texto, LineasConSaltos) {
  struct Caso {
    std::string ansi;  // lines separated by LF, CRs anywhere
    std::u16string wide;
  };
  const Caso casos[] = {
      {"", u""},
      {"uno", u"uno"},
      {"uno\ndos", u"uno\u2029dos"},
      {"uno\r\ndos\r\n", u"uno\u2029dos\u2029"},
      {"\n\n", u"\u2029\u2029"},
      {"a\rb", u"ab"},
      {"a\x80\xF1\n\x81", u"a\u20AC\u00F1\u2029\u0081"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ansi);
    std::u16string d(c.ansi.size(), u'#');
    d.resize(Texto::AWideConSaltos(c.ansi, Texto::kSeparadorBloques, d.data()));
    EXPECT_EQ(d, c.wide);
    std::string sinCr = c.ansi;
    std::erase(sinCr, '\r');
    EXPECT_EQ(Texto::AAnsiConSaltos(c.wide, Texto::kSeparadorBloques, "\n"), sinCr);
  }
  EXPECT_EQ(Texto::AAnsiConSaltos(u"a\u2029\u2029b\u2029", Texto::kSeparadorBloques, "\r\n"), "a\r\n\r\nb\r\n");
  // Another separator, joined with nothing: the block separator has no byte.
  EXPECT_EQ(Texto::AAnsiConSaltos(u"a\nb\u2029c", u'\n', ""), "ab?c");
}

TEST(Texto, LoQueEntraDeFuera) {
  struct Caso {
    std::u16string entrada;
    std::u16string esperado;
  };
  const Caso casos[] = {
      {u"MOVE D0,D1", u"MOVE D0,D1"},
      {u"a\r\nb\nc\u2028d\u2029e", u"a\r\nb\nc\nd\ne"},
      {u"año €", u"año €"},
      {u"\u03A9\u4E2D", u"??"},
      {u"x\U0001F600y", u"x?y"},                 // a pair is one '?'
      {std::u16string{u'a', 0xD800, u'b'}, u"a?b"},  // a lone half too
      {std::u16string{0xDC00}, u"?"},
      {u"\u0080", u"?"},  // the C1 control that 0x80 does not stand for
      {u"\u0081\t", u"\u0081\t"},
  };
  for (const Caso& c : casos) EXPECT_TRUE(Texto::FiltrarEntrada(c.entrada) == c.esperado) << Texto::WideAUtf8(c.entrada);
}

TEST(Texto, Utf8PasaAAnsiYVuelve) {
  const std::string utf8 = "TÍTULO: año 2024 €";
  const std::string ansi = Texto::Utf8AAnsi(utf8);
  EXPECT_EQ(ansi, "T\xCDTULO: a\xF1o 2024 \x80");
  EXPECT_EQ(Texto::AnsiAUtf8(ansi), utf8);
  EXPECT_EQ(Texto::WideAUtf8(Texto::Utf8AWide("x\xF0\x9F\x98\x80y")), "x\xF0\x9F\x98\x80y");
  EXPECT_EQ(Texto::Utf8AWide("\xFF"), u"\uFFFD");  // malformed input does not crash
}

}  // namespace
