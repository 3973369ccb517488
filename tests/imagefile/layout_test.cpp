/*
 * Checks the arithmetic that places character images in a file. A mode fixes the words per slot,
 * the chosen ranges fix which characters get slots and in what order, and the chosen colours fix
 * how many layers of those slots follow one another. LayoutOfName takes all three from the file
 * name, and MaxColours keeps the layers within one array. The substitution tests cover the
 * characters that are shown as a space.
 */
#include "imagefile/file_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "imagefile/ranges.h"

namespace imagefile {
namespace {

TEST(ModeTable, SizesOfEachMode) {
  struct Sizes {
    char code;
    int boxWidth, boxHeight, imageWords, slotWords;
  };
  // The slot may be larger than the image, as 63 words against 34 in mode C. File sizes follow
  // from the slot, at two bytes a word.
  const Sizes table[] = {{'2', 8, 8, 6, 11},  {'3', 9, 14, 16, 16}, {'9', 8, 14, 30, 30},
                         {'P', 8, 8, 18, 18}, {'C', 8, 16, 34, 63}, {'S', 8, 8, 18, 33}};
  for (const auto& s : table) {
    const ModeEntry* mode = FindMode(s.code);
    ASSERT_NE(mode, nullptr) << s.code;
    EXPECT_EQ(mode->BoxWidth(), s.boxWidth) << s.code;
    EXPECT_EQ(mode->BoxHeight(), s.boxHeight) << s.code;
    EXPECT_EQ(mode->cellHeight, s.boxHeight) << s.code;
    EXPECT_EQ(ImageWords(*mode), s.imageWords) << s.code;
    EXPECT_EQ(mode->SlotWords(), s.slotWords) << s.code;
    // Compares addresses: both lookups must lead to the same table entry, not to equal copies.
    EXPECT_EQ(&ModeAtRow(RowOfMode(s.code)), mode);
  }
  EXPECT_EQ(FindMode('X'), nullptr);
  EXPECT_EQ(RowOfMode('0'), 0);
  EXPECT_EQ(FindMode('c'), FindMode('C'));
}

TEST(ModeTable, TextsFitTheirFields) {
  for (const ModeEntry& mode : kModeTable) {
    EXPECT_LE(mode.label.size(), kLabelWidth);
    EXPECT_LE(mode.help.size(), kHelpWidth);
  }
  EXPECT_EQ(kPaletteNote.size(), kHelpWidth);
}

TEST(MaxColours, FitsTheLayersInOneArray) {
  const int all = CharCount(AllRanges());
  RangeSet printable{};
  printable[2] = true;
  const int ninetySix = CharCount(printable);
  ASSERT_EQ(all, 256);
  ASSERT_EQ(ninetySix, 96);
  struct Limit {
    char code;
    int all, ninetySix;
  };
  // A layer is characters times slot words. In mode 9, 256 * 30 = 7680 words, so four layers take
  // 30720 and a fifth would need 38400. Mode P with 96 characters stops at fifteen because there
  // are no more colours.
  for (const Limit& l :
       {Limit{'9', 4, 11}, Limit{'P', 7, 15}, Limit{'C', 2, 5}, Limit{'S', 3, 10}}) {
    EXPECT_EQ(MaxColours(*FindMode(l.code), all), l.all) << l.code;
    EXPECT_EQ(MaxColours(*FindMode(l.code), ninetySix), l.ninetySix) << l.code;
  }
  // Only the space: the limit of fifteen colours holds.
  EXPECT_EQ(MaxColours(*FindMode('C'), 1), 15);
}

TEST(FileLayout, FileSizesPerMode) {
  struct Size {
    const char* name;
    std::size_t bytes;
  };
  // Each size is seven bytes plus layers * slots * slot bytes. "QB280CGA" has 9 slots of 22 bytes:
  // 7 + 198 = 205.
  const Size sizes[] = {
      {"QB2V3CGA.AGI", 7 + 256 * 22},
      {"QB3V3HRC.AGI", 7 + 256 * 32},
      {"QB9V300G.AGI", 7 + 256 * 60},
      {"QBPV3080.AGI", 7 + 256 * 36},
      {"QBCV3001.AGI", 7 + 256 * 126},
      {"QBSV3004.AGI", 7 + 256 * 66},
      {"QB280CGA.AGI", 205},  // range 4 and the space: nine slots
      {"QB9V30GG.AGI", 7 + 2 * 256 * 60},
      {"QBCV30G1.AGI", 7 + 2 * 256 * 126},
  };
  for (const auto& s : sizes) {
    const auto layout = LayoutOfName(s.name);
    ASSERT_TRUE(layout.has_value()) << s.name;
    EXPECT_EQ(layout->FileBytes(), s.bytes) << s.name;
    EXPECT_LE(layout->BodyBytes(), kMaxBodyBytes) << s.name;
  }
}

TEST(FileLayout, LayersFollowAscendingColours) {
  ColourSet colours{};
  colours[15] = true;
  colours[10] = true;
  EXPECT_EQ(LayerColours(colours), (std::vector<int>{10, 15}));
  EXPECT_EQ(LayerCount(colours), 2);
  colours[15] = false;
  EXPECT_EQ(LayerCount(colours), 1);
  // No colour chosen still counts as one layer.
  EXPECT_EQ(LayerCount(ColourSet{}), 1);

  const auto layout = LayoutOfName("QB9V30GG.AGI");  // colours 10 and 15
  ASSERT_TRUE(layout.has_value());
  EXPECT_EQ(layout->SlotStart(0, 0), 0U);
  EXPECT_EQ(layout->SlotStart(0, 255), 255U * 30);
  // Offsets are in words, not bytes; layer 1 starts after all 256 slots of layer 0.
  EXPECT_EQ(layout->SlotStart(1, 0), 256U * 30);
}

TEST(SlotValues, RangeOneHoldsItsSubstitutesThenTheSpace) {
  RangeSet ranges{};
  ranges[1] = true;
  ranges[4] = true;
  // 32 values of range 1, the space and the 8 of range 4 make 41 slots.
  const std::vector<std::uint8_t> slots = SlotValues(ranges);
  ASSERT_EQ(slots.size(), 41U);
  for (int v = 0; v < 32; ++v) EXPECT_EQ(slots[static_cast<std::size_t>(v)], v);
  EXPECT_EQ(slots[32], 32);
  EXPECT_EQ(slots[33], 168);
  EXPECT_EQ(slots[40], 175);
  // 33 slots come before 168, so 170 is at 33 + 2 = 35.
  EXPECT_EQ(SlotOf(ranges, 170), 35);
  EXPECT_EQ(SlotOf(ranges, 33), -1);

  RangeSet printable{};
  printable[2] = true;
  // Without range 1 the space comes first, although it was not chosen by itself.
  EXPECT_EQ(SlotOf(printable, 32), 0);
  EXPECT_EQ(SlotOf(printable, 33), 1);
}

TEST(Substitution, ControlValuesShowAsSpace) {
  const std::vector<int> substituted{0, 7, 9, 10, 11, 12, 13, 28, 29, 30, 31};
  for (int v = 0; v < 256; ++v) {
    const bool expected = std::find(substituted.begin(), substituted.end(), v) != substituted.end();
    EXPECT_EQ(IsSubstituted(v), expected) << v;
    EXPECT_EQ(ShownAs(v), expected ? 32 : v) << v;
  }
  // Each value takes two characters, a space and then its shown form, so value 0 appears as two
  // spaces.
  EXPECT_EQ(RangeCells(1).substr(0, 6), std::string("  \x20\x01\x20\x02", 6));
  EXPECT_EQ(RangeCells(2).size(), 190U);
  EXPECT_EQ(RangeCells(4), " \xA8 \xA9 \xAA \xAB \xAC \xAD \xAE \xAF");
}

}  // namespace
}  // namespace imagefile
