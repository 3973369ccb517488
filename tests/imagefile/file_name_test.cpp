/*
 * Checks the coding of an image's mode, ranges and colours into an eight-character name with the
 * extension .AGI, and its decoding. After "QB" and the mode come two base-32 digits for ranges 1-5
 * and 6-7, then three for colours 1-5, 6-10 and 11-15, the lowest number in the lowest bit. Modes
 * '2' and '3' carry the fixed endings CGA and HRC in place of colour digits. Choice builds the
 * contents that BuildFileName turns into a name, and ReadFileName must give the same contents
 * back. NameDigitsInScheme is stricter about digits than ReadFileName, and ReadNameDigits is
 * looser about the mode.
 */
#include "imagefile/file_name.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace imagefile {
namespace {

// Ranges and colours are numbered from 1 and used directly as indexes, so a range must be 1 to 7
// and a colour 1 to 15; element 0 stays false.
NameContents Choice(char mode, std::initializer_list<int> ranges,
                    std::initializer_list<int> colours) {
  NameContents c;
  c.modeCode = mode;
  for (int r : ranges) c.ranges[static_cast<std::size_t>(r)] = true;
  for (int n : colours) c.colours[static_cast<std::size_t>(n)] = true;
  return c;
}

struct NameCase {
  NameContents choice;
  const char* name;
};

// In QBCH2802, ranges 1 and 5 are 1 + 16 = 17, written H, and range 7 is the second bit of the
// next digit, 2. Colour 4 is 8 in the first colour digit and colour 12 is 2 in the third, with 0
// between them.
TEST(BuildFileName, EncodesModeRangesAndColours) {
  const NameCase cases[] = {
      {Choice('9', {2}, {1, 15}), "QB92010G.AGI"},
      {Choice('C', {1, 5, 7}, {4, 12}), "QBCH2802.AGI"},
      {Choice('2', {}, {}), "QB200CGA.AGI"},
      {Choice('9', {}, {}), "QB900000.AGI"},
      {Choice('S', {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}),
       "QBSV3VVV.AGI"},
      {Choice('2', {1, 2, 3, 4, 5, 6, 7}, {}), "QB2V3CGA.AGI"},
      {Choice('3', {1, 2, 3, 4, 5, 6, 7}, {}), "QB3V3HRC.AGI"},
      {Choice('9', {1, 2, 3, 4, 5, 6, 7}, {10}), "QB9V30G0.AGI"},
      {Choice('P', {1, 2, 3, 4, 5, 6, 7}, {9}), "QBPV3080.AGI"},
      {Choice('C', {1, 2, 3, 4, 5, 6, 7}, {11}), "QBCV3001.AGI"},
      {Choice('S', {1, 2, 3, 4, 5, 6, 7}, {13}), "QBSV3004.AGI"},
      {Choice('P', {4}, {15}), "QBP8000G.AGI"},
      {Choice('9', {6}, {5}), "QB901G00.AGI"},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildFileName(c.choice), c.name);
}

TEST(BuildFileName, ColourModesIgnoreNoChoiceButFixedModesIgnoreColours) {
  // Modes "2" and "3" always name their fixed colour, whatever the colour grid held.
  EXPECT_EQ(BuildFileName(Choice('2', {2}, {4})), "QB220CGA.AGI");
  EXPECT_EQ(BuildFileName(Choice('3', {2}, {4})), "QB320HRC.AGI");
}

TEST(ReadFileName, GivesBackWhatWasBuilt) {
  // Every range subset and every colour of each position round-trips.
  for (char mode : {'2', '3', '9', 'P', 'C', 'S'}) {
    // Seven ranges make 128 subsets, one bit each.
    for (int rangeBits = 0; rangeBits < 128; ++rangeBits) {
      NameContents c;
      c.modeCode = mode;
      for (int r = 1; r <= 7; ++r)
        c.ranges[static_cast<std::size_t>(r)] = (rangeBits & (1 << (r - 1))) != 0;
      // Derives a repeatable colour set from the range bits. The product is unsigned so that it
      // wraps rather than overflowing a signed int. For rangeBits 1 the mask leaves 0x79B1, which
      // is colours 1, 5, 6, 8, 9 and 12 to 15.
      const auto colourBits =
          static_cast<int>((static_cast<unsigned>(rangeBits) * 2654435761U) & 0x7FFFU);
      const bool fixed = mode == '2' || mode == '3';
      for (int n = 1; n <= 15; ++n)
        c.colours[static_cast<std::size_t>(n)] = !fixed && (colourBits & (1 << (n - 1))) != 0;
      // The fixed endings read back as a colour, 15 for CGA and 7 for HRC, so the expected
      // contents must hold it too.
      if (fixed) c.colours[mode == '2' ? 15 : 7] = true;
      const auto back = ReadFileName(BuildFileName(c));
      // ASSERT ends the test here, so an empty result is not dereferenced below.
      ASSERT_TRUE(back.has_value());
      EXPECT_EQ(back->modeCode, c.modeCode);
      EXPECT_EQ(back->ranges, c.ranges) << BuildFileName(c);
      EXPECT_EQ(back->colours, c.colours) << BuildFileName(c);
    }
  }
}

// One case each for a wrong extension, a wrong prefix, a missing digit, the unknown modes X and 0,
// an empty name and extra text after the extension.
TEST(ReadFileName, RefusesWhatIsNotAnImageFileName) {
  for (const char* name : {"QB9V30G0.TXT", "XB9V30G0.AGI", "QB9V30G.AGI", "QBXV30G0.AGI",
                           "QB0DUMMY.AGI", "", "QB9V30G0.AGI.BAK"})
    EXPECT_FALSE(ReadFileName(name).has_value()) << name;
}

TEST(ReadFileName, AcceptsLowerCaseAndIgnoresBitsThatMeanNothing) {
  const auto lower = ReadFileName("qb9v30g0.agi");
  ASSERT_TRUE(lower.has_value());
  EXPECT_EQ(lower->modeCode, '9');
  // The middle colour digit g is 16, the fifth bit of colours 6 to 10.
  EXPECT_TRUE(lower->colours[10]);
  // A fifth character above 3 still reads its two low bits: "7" marks ranges 6 and 7.
  const auto odd = ReadFileName("QB9770G0.AGI");
  ASSERT_TRUE(odd.has_value());
  EXPECT_TRUE(odd->ranges[1] && odd->ranges[2] && odd->ranges[3]);
  // 7 is 4 + 2 + 1; the 4 has no range to stand for and is dropped.
  EXPECT_TRUE(odd->ranges[6] && odd->ranges[7]);
}

TEST(NameDigitsInScheme, TellsTheDigitsTheSchemeWritesFromOthers) {
  for (const char* good :
       {"QB9V30G0.AGI", "qb9v30g0.agi", "QB2V3CGA.AGI", "QB3V3HRC.AGI", "QBC10VVV.AGI"}) {
    EXPECT_TRUE(NameDigitsInScheme(good)) << good;
  }
  // The bad characters sit just outside the digit runs (W after V, ':' after 9, '@' before A) or
  // further off (Z). In QB9740G0 the digit 4 is valid base 32 but too high for ranges 6 and 7,
  // which reach 3 at most.
  for (const char* bad :
       {"QB9W0001.AGI", "QB9740G0.AGI", "QB910@00.AGI", "QB9100Z0.AGI", "QB9:0001.AGI"}) {
    EXPECT_FALSE(NameDigitsInScheme(bad)) << bad;
  }
}

// Mode X, which ReadFileName refuses, is passed through here with its digits read.
TEST(ReadNameDigits, ReadsTheDigitsWhateverTheModeAndTheCase) {
  const NameContents unknown = ReadNameDigits("QBX10100.AGI");
  EXPECT_EQ(unknown.modeCode, 'X');
  EXPECT_TRUE(unknown.ranges[1]);
  EXPECT_FALSE(unknown.ranges[2]);
  EXPECT_TRUE(unknown.colours[1]);
  // Lower case is read as it stands: "cga" is three digits, not CGA's colour.
  EXPECT_FALSE(ReadNameDigits("QB2V3cga.AGI").colours[15]);
  // As a plain digit A is 10, colours 12 and 14, so colour 15 shows that CGA was taken as the
  // fixed ending.
  EXPECT_TRUE(ReadNameDigits("QB2V3CGA.AGI").colours[15]);
}

TEST(Base32Digit, UsesDigitsThenCapitals) {
  EXPECT_EQ(Base32Digit(0), '0');
  EXPECT_EQ(Base32Digit(9), '9');
  EXPECT_EQ(Base32Digit(10), 'A');
  EXPECT_EQ(Base32Digit(16), 'G');
  EXPECT_EQ(Base32Digit(31), 'V');
  // DigitValue must undo Base32Digit for all 32 values.
  for (int v = 0; v < 32; ++v) EXPECT_EQ(DigitValue(Base32Digit(v)), v);
}

}  // namespace
}  // namespace imagefile
