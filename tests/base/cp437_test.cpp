// CP437 and Unicode.
#include "base/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace base {
namespace {

TEST(Cp437, SymbolsOfTheControlCodesAndTheUpperHalf) {
  struct Case {
    std::uint8_t code;
    char32_t unicode;
  };
  for (const Case& c :
       {Case{0, U' '}, Case{1, U'☺'}, Case{7, U'•'}, Case{13, U'♪'}, Case{24, U'↑'}, Case{31, U'▼'},
        Case{'A', U'A'}, Case{127, U'⌂'}, Case{0x80, U'Ç'}, Case{0xB3, U'│'}, Case{0xCD, U'═'},
        Case{0xDB, U'█'}, Case{0xE1, U'ß'}, Case{0xFE, U'■'}, Case{0xFF, U'\u00A0'}}) {
    EXPECT_EQ(Cp437ToUnicode(c.code), c.unicode) << int{c.code};
    if (c.code != 0) {
      EXPECT_EQ(UnicodeToCp437(c.unicode), c.code) << int{c.code};
    }
  }
}

TEST(Cp437, EveryCodeSurvivesTheTripThroughUtf8) {
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  const std::string utf8 = Cp437ToUtf8(all);
  std::string back = Utf8ToCp437(utf8);
  EXPECT_EQ(back.size(), all.size());
  // Typed ASCII comes back as itself, so the symbols of 1-31 return as their codes only when
  // they were symbols, which is what Cp437ToUtf8 made of them.
  EXPECT_EQ(back, all);
}

TEST(Cp437, Utf8InputThatHasNoCodeBecomesAQuestionMark) {
  EXPECT_EQ(Utf8ToCp437("a\u20ACb"), "a?b");      // the euro sign
  EXPECT_EQ(Utf8ToCp437("\xC3"), "?");            // cut short
  EXPECT_EQ(Utf8ToCp437("\xC0\xAFx"), "?x");      // an overlong slash
  EXPECT_EQ(Utf8ToCp437("\xED\xA0\x80x"), "?x");  // a surrogate
  EXPECT_EQ(Utf8ToCp437("\xFFok"), "?ok");
  EXPECT_EQ(Utf8ToCp437("line\n"), "line\n") << "ASCII stays ASCII";
  EXPECT_EQ(Utf8ToCp437("\u03B2"), "\xE1") << "beta for the sharp s";
}

TEST(Cp437, Utf8Output) {
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB"), "╔═╗");
  EXPECT_EQ(Cp437ToUtf8(std::string("\x00", 1)), " ");
  EXPECT_EQ(Cp437ToUtf8(""), "");
}

}  // namespace
}  // namespace base
