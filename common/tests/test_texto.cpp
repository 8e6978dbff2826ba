#include "Texto.h"

#include <gtest/gtest.h>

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
      {std::u16string{0xDC00, u'b'}, "?b"},  // lone low surrogate
  };
  for (const auto& c : casos) EXPECT_EQ(Texto::AAnsi(c.entrada), c.esperado);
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
