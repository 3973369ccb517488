// The analysis screens on a monochrome display: written in 7 and 11 on 1, they must read as
// light and bright on black, every character standing out from its cell's background.
#include <gtest/gtest.h>

#include <set>

#include "maker/manage_scenario_test.h"
#include "pc/display/glyphs.h"
#include "pc/display/render.h"

namespace maker {
namespace {

// The cells of rows 1-24 that hold a visible glyph but show in one colour only.
std::vector<std::string> UnreadableCells(const pc::Display& d) {
  pc::Frame frame;
  pc::RenderFrame(d, frame, false);
  const pc::Font& font = pc::FontFor(9, 16);
  // Holds "row,column" texts and not a mere count, so a failing comparison prints where the bad
  // cells are.
  std::vector<std::string> unreadable;
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= d.columns; ++column) {
      const std::uint8_t ch = d.At(row, column).ch;
      // A cell whose glyph has no pixels is naturally of one colour and must not be reported, so
      // ink is looked up in the font, apart from the colours.
      bool inked = false;
      std::set<std::uint32_t> colours;
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 9; ++x) {
          inked = inked || font.Pixel(ch, x, y);
          // The frame is 720 pixels wide, 80 columns of 9, and a text row is 16 lines high. Row 2,
          // column 3 starts at 16 * 720 + 18 = 11538.
          colours.insert(frame.pixels[static_cast<std::size_t>((row - 1) * 16 + y) * 720 +
                                      static_cast<std::size_t>(column - 1) * 9 + x]);
        }
      }
      // Ink with a single colour means the glyph has the colour of its ground. A glyph that inks
      // its whole cell would be reported too, so the screens tested must not hold one.
      if (inked && colours.size() < 2) {
        unreadable.push_back(std::to_string(row) + "," + std::to_string(column));
      }
    }
  }
  return unreadable;
}

struct MonochromeScreen {
  const char* name;
  pc::Adapter adapter;
  std::string file, nameCode, keys;
  bool deleting;
  const char* seen;  // a text the screen shows below its heading
};

class MonochromeAnalysis : public ::testing::TestWithParam<MonochromeScreen> {};

TEST_P(MonochromeAnalysis, EveryCharacterStandsOutFromItsBackground) {
  const MonochromeScreen& p = GetParam();
  support::TempDir dir;
  // The image is made beforehand on an adapter with all modes, since the monochrome one under test
  // may lack the file's own mode. The second run only lists it.
  testing::RunManage({dir.path(), "", pc::Adapter::All, false, {p.file}, {}}, [](Maker&) {});
  testing::ManageSetup setup{dir.path(), p.keys, p.adapter,
                             true,       {},     {testing::Listed(p.nameCode, 0)}};
  const auto run = testing::RunManage(setup, [&p](Maker& m) {
    m.manage.selectedEntry = 1;
    if (p.deleting) {
      ConfirmDelete(m);
    } else {
      ReviewFile(m);
    }
  });
  ASSERT_TRUE(run.waiting());
  const auto& d = run.display();
  EXPECT_TRUE(support::HasTextAt(d, 1, 17, "Contents of file " + p.file));
  // Makes sure the analysis text was really drawn; an empty screen would pass the readability
  // check below.
  bool seen = false;
  for (int row = 2; row <= 24; ++row) {
    seen = seen || support::RowText(d, row).find(p.seen) != std::string::npos;
  }
  EXPECT_TRUE(seen) << p.seen;
  EXPECT_EQ(UnreadableCells(d), std::vector<std::string>{});
}

// The first case presses n to get to the second analysis above the Del prompt; the second has no
// keys and stops at the question about the images.
INSTANTIATE_TEST_SUITE_P(
    Screens, MonochromeAnalysis,
    ::testing::Values(MonochromeScreen{"DeleteOnMda", pc::Adapter::Mda, "QBSV300G.AGI", "SV300G",
                                       "\"n\"", true, "High-intensity White"},
                      MonochromeScreen{"ReviewOnHercules", pc::Adapter::Hercules, "QB3V3HRC.AGI",
                                       "3V3HRC", "", false, "must be installed BEFORE"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace maker
