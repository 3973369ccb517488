// The demonstration screens, checked at pixels of the table, the ruler and the wave against
// the glyph tables, and the texts printed with the cursor.
#include <cmath>

#include "viewer_support.h"

namespace {

using pc::PixelAt;
using viewer_test::GlyphMismatches;

struct Letter {
  const char* key;
  std::string_view imageFile;
  int mode;
  double xScale, yScale;
  int cellWidth, cellHeight;
  int foreground;  // the attribute of the images' set pixels
  int inverse;     // what PRESET flips
  int waveBase;    // the top of the wave, in logical pixels
  int lineColour;  // COLOR's foreground, in which lines are drawn
};

class DemoScreen : public ::testing::TestWithParam<Letter> {};

int Round(double v) { return static_cast<int>(std::lrint(v)); }

TEST_P(DemoScreen, TableRulerAndWaveShowTheFilesImages) {
  const Letter& l = GetParam();
  support::TempDir dir;
  viewer_test::MakeDemoFile(dir.path(), l.imageFile);
  // B shows the caution screen first; H goes on.
  const std::string keys = std::string(l.key) + (l.mode == 3 ? " \"H\"" : "");
  auto s = viewer_test::RunWholeViewer(viewer_test::ViewerOptions(dir.path(), keys));
  ASSERT_TRUE(s->waiting);
  const pc::Display& d = s->display();
  ASSERT_EQ(d.mode, l.mode);
  const pc::Font& font = pc::FontFor(l.cellWidth, l.cellHeight);
  const auto X = [&](double n) { return Round(n * l.xScale); };
  const auto Y = [&](double n) { return Round(n * l.yScale); };

  // the table: 'A' in column 2 of its second row, 'g' in column 8 of its fourth
  EXPECT_EQ(GlyphMismatches(d, font, 'A', X(112), Y(48), l.foreground, 0), 0);
  EXPECT_EQ(GlyphMismatches(d, font, 'g', X(160), Y(56), l.foreground, 0), 0);

  // the ruler: column 52's digit 2, its first pixel column under the ruler line, its last
  // pixel row under row 3's rule; the line goes on through row 4
  EXPECT_EQ(GlyphMismatches(d, font, '2', X(408), Y(16), l.foreground, 0, 1, font.height - 1), 0)
      << "digit";
  EXPECT_EQ(PixelAt(d, X(408), Y(28)), l.lineColour) << "ruler line";

  // the wave in reverse video: its first character at the bottom, the sixth at the top
  const int onInverse = l.foreground ^ l.inverse, offInverse = l.inverse;
  EXPECT_EQ(GlyphMismatches(d, font, 'R', 60, Y(l.waveBase + 10), onInverse, offInverse), 0);
  EXPECT_EQ(GlyphMismatches(d, font, 's', Round(110 - 5 * l.xScale), Y(l.waveBase), onInverse,
                            offInverse),
            0);
}

INSTANTIATE_TEST_SUITE_P(
    EachLetter, DemoScreen,
    ::testing::Values(Letter{"\"A\"", "QB2V3CGA.AGI", 2, 1, 1, 8, 8, 1, 1, 140, 1},
                      Letter{"\"B\"", "QB3V3HRC.AGI", 3, 1.125, 1.75, 9, 14, 1, 1, 140, 1},
                      Letter{"\"c\"", "QB9V300G.AGI", 9, 1, 1.75, 8, 14, 15, 15, 140, 13},
                      Letter{"\"d\"", "QBPV300G.AGI", 9, 1, 1, 8, 8, 15, 15, 188, 9},
                      Letter{"\"E\"", "QBCV300G.AGI", 12, 1, 2, 8, 16, 15, 15, 140, 14},
                      Letter{"\"f\"", "QBSV300G.AGI", 12, 1, 1, 8, 8, 15, 15, 188, 7}),
    [](const auto& info) { return std::string(1, info.param.imageFile[2]); });

TEST(DemoScreen, HerculesPrintsRow25AndNotRow24) {
  support::TempDir dir;
  viewer_test::MakeDemoFile(dir.path(), "QB3V3HRC.AGI");
  auto s = viewer_test::RunWholeViewer(viewer_test::ViewerOptions(dir.path(), "\"B\" \"h\""));
  ASSERT_TRUE(s->waiting);
  EXPECT_TRUE(support::HasTextAt(
      s->display(), 25, 1,
      "Row 25 is PRINTed.  Look at the decenders on characters g p q j y \xAB $ and \x9F."));
  EXPECT_FALSE(support::HasTextAt(s->display(), 24, 13, "This line"));
}

TEST(DemoScreen, Row24SentenceEndsWithAPointOrOnTallGridsAnExclamationMark) {
  support::TempDir dir;
  viewer_test::MakeDemoFiles(dir.path(), {"QB9V300G.AGI", "QBPV300G.AGI"});
  for (const auto& [key, ending] : {std::pair{"\"C\"", "."}, std::pair{"\"D\"", "!"}}) {
    auto s = viewer_test::RunWholeViewer(viewer_test::ViewerOptions(dir.path(), key));
    ASSERT_TRUE(s->waiting);
    EXPECT_TRUE(support::HasTextAt(s->display(), 24, 13,
                                   std::string("This line is PRINTed on text row 24") + ending))
        << key;
  }
}

}  // namespace
