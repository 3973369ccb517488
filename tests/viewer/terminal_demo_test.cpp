// The viewer's demonstrations in a terminal of text only, as tmux or GNU screen show them:
// the ruler and the row labels read right, one terminal row per row of the grid the images
// stand on (43 and 60 for the tall grids), the printed and placed texts read as text, and
// the exit prompt on its slope reads as its characters, each in the cell nearest its image.
#include <string>
#include <vector>

#include "pc/display/screen_text.h"
#include "support/model_terminal.h"
#include "support/pty_terminal.h"
#include "viewer_support.h"

namespace {

std::u32string U32(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

struct DemoCase {
  const char* key;
  const char* file;
  int rows;  // of the grid in the terminal, and the last row label
};

class DemoInTerminal : public ::testing::TestWithParam<DemoCase> {};

TEST_P(DemoInTerminal, EveryTextReadsAsText) {
  const DemoCase& c = GetParam();
  support::TempDir dir;
  viewer_test::MakeDemoFile(dir.path(), c.file);
  // The prompt is drawn after 2 s of waiting.
  auto run = viewer_test::RunWholeViewer(
      viewer_test::ViewerOptions(dir.path(), std::string("\"") + c.key + "\" wait:3"));
  ASSERT_TRUE(run->waiting);
  const pc::Display& d = run->display();
  ASSERT_TRUE(d.Graphics());
  EXPECT_EQ(pc::CharacterGridRows(d), c.rows);
  support::HostOnPty terminal(c.rows, 80);
  const support::ModelTerminal& shown = terminal.Show(d);
  std::u32string all;
  for (const std::u32string& line : shown.text) all += line + U"\n";
  SCOPED_TRACE(std::string(all.begin(), all.end()));  // the characters past ASCII garbled

  EXPECT_EQ(shown.Text(2, 0, 6), U"Column");
  EXPECT_EQ(shown.Text(2, 7, 10), U"8901234567");
  for (int row = 4; row <= c.rows; ++row) {
    const std::u32string label = U32("Row " + std::to_string(row));
    EXPECT_EQ(shown.Text(row - 1, 0, static_cast<int>(label.size())), label) << row;
    // The row's rule through the empty cells after it is picture, no underscore.
    EXPECT_NE(shown.Text(row - 1, static_cast<int>(label.size()), 1), U"_") << row;
  }
  for (const char* text :
       {"This text is positioned between columns.", "This text is positioned between rows.",
        "256 characters, one for", "Contents of BSAVEd file"}) {
    EXPECT_NE(all.find(U32(text)), std::u32string::npos) << text;
  }

  // The prompt's 22 images are the last placed, 7 pixels apart on a slope: each reads as
  // its character within a cell of the one under its centre.
  const std::string prompt = " Press any key to exit.";
  ASSERT_GE(d.placed.size(), prompt.size());
  const std::size_t first = d.placed.size() - prompt.size();
  for (std::size_t k = 0; k < prompt.size(); ++k) {
    if (prompt[k] == ' ') continue;
    const pc::PlacedImage& image = d.placed[first + k];
    const int row = (image.y + image.height / 2) * c.rows / d.height;
    const int column = (image.x + image.width / 2) * 80 / d.width;
    bool found = false;
    for (int r = row - 1; r <= row + 1 && !found; ++r) {
      for (int col = column - 1; col <= column + 1 && !found; ++col) {
        if (r < 0 || r >= c.rows || col < 0 || col >= 80) continue;
        found = shown.text[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)] ==
                static_cast<char32_t>(prompt[k]);
      }
    }
    EXPECT_TRUE(found) << "'" << prompt[k] << "' (character " << k << ") near row " << row
                       << ", column " << column;
  }
}

INSTANTIATE_TEST_SUITE_P(Demonstrations, DemoInTerminal,
                         ::testing::Values(DemoCase{"a", "QB2V3CGA.AGI", 25},
                                           DemoCase{"c", "QB9V300G.AGI", 25},
                                           DemoCase{"d", "QBPV300G.AGI", 43},
                                           DemoCase{"e", "QBCV300G.AGI", 30},
                                           DemoCase{"f", "QBSV300G.AGI", 60}),
                         [](const auto& info) { return std::string(info.param.key); });

}  // namespace
