// The colour demonstration: SCREEN 2's palette and the colour pass of SCREEN 9 and 12.
#include "viewer_support.h"

namespace {

using pc::PixelAt;
using viewer_test::GlyphMismatches;

// Any set pixel in a box of the screen.
bool AnySet(const pc::Display& d, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (PixelAt(d, x, y) > 0) return true;
  return false;
}

TEST(ColourDemo, Screen2TurnsTheBackgroundBlueAndThenTheForegroundGreen) {
  support::TempDir dir;
  viewer_test::MakeDemoFile(dir.path(), "QB2V3CGA.AGI");
  auto s = viewer_test::RunWholeViewer(viewer_test::ViewerOptions(dir.path(), "\"a\""));
  ASSERT_TRUE(s->waiting);
  const pc::Display& d = s->display();
  EXPECT_EQ(d.paletteMap[0], 1U);
  EXPECT_EQ(d.paletteMap[1], 10U);
  EXPECT_TRUE(AnySet(d, 40, 8, 440, 15)) << "the note on the second line";
}

TEST(ColourDemo, Screen2WithoutAPaletteHasNoNoteAndKeepsItsColours) {
  support::TempDir dir;
  viewer_test::MakeDemoFile(dir.path(), "QB2V3CGA.AGI");
  auto o = viewer_test::ViewerOptions(dir.path(), "\"a\"");
  o.adapter = pc::Adapter::Cga;
  auto s = viewer_test::RunWholeViewer(o);
  ASSERT_TRUE(s->waiting);
  const pc::Display& d = s->display();
  EXPECT_EQ(d.mode, 2);
  EXPECT_EQ(d.paletteMap[0], 0U);
  EXPECT_EQ(d.paletteMap[1], 15U);
  EXPECT_FALSE(AnySet(d, 40, 8, 639, 15));
}

struct Pass {
  const char* key;
  std::vector<std::string_view> files;
  int foreground;          // COLOR's foreground at the end
  std::uint32_t backdrop;  // what attribute 0 is mapped to at the end
  int imageColour;         // the colour of the table's images at the end
  int cellHeight;
  double yScale;
};

class ColourPass : public ::testing::TestWithParam<Pass> {};

TEST_P(ColourPass, LastPassSetsColoursAndImages) {
  const Pass& p = GetParam();
  support::TempDir dir;
  viewer_test::MakeDemoFiles(dir.path(), p.files);
  auto s = viewer_test::RunWholeViewer(viewer_test::ViewerOptions(dir.path(), p.key));
  ASSERT_TRUE(s->waiting);
  const pc::Display& d = s->display();
  EXPECT_EQ(d.fg, p.foreground);
  EXPECT_EQ(d.paletteMap[0], p.backdrop);
  const pc::Font& font = pc::FontFor(8, p.cellHeight);
  const int y = static_cast<int>(48 * p.yScale);
  EXPECT_EQ(GlyphMismatches(d, font, 'A', 112, y, p.imageColour, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(FirstAndColourPasses, ColourPass,
                         ::testing::Values(
                             // SCREEN 9: COLOR fg, bg gives attribute 0 an EGA colour
                             Pass{"\"c\"", {"QB9V300G.AGI"}, 13, 0, 15, 14, 1.75},
                             Pass{"\"c\"", {"QB9V300G.AGI", "QB9V30G0.AGI"}, 13, 1, 10, 14, 1.75},
                             Pass{"\"d\"", {"QBPV300G.AGI"}, 9, 0, 15, 8, 1},
                             Pass{"\"d\"", {"QBPV300G.AGI", "QBPV3080.AGI"}, 8, 6, 9, 8, 1},
                             // SCREEN 12: PALETTE 0 takes 65536 x blue + 256 x green + red
                             Pass{"\"e\"", {"QBCV300G.AGI"}, 14, 661770, 15, 16, 2},
                             Pass{"\"e\"", {"QBCV300G.AGI", "QBCV3001.AGI"}, 9, 42, 11, 16, 2},
                             Pass{"\"f\"", {"QBSV300G.AGI"}, 7, 7680, 15, 8, 1},
                             Pass{"\"f\"", {"QBSV300G.AGI", "QBSV3004.AGI"}, 12, 5376, 13, 8, 1}));

}  // namespace
