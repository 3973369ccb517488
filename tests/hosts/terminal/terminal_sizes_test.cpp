// Screens of every height in terminals of every size: a tall graphics screen in symbols
// takes one terminal row per text row, and a terminal too small for the screen shown says
// the size that screen needs, wrapped to the terminal's width.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pc/display/display.h"
#include "support/model_terminal.h"
#include "support/pty_terminal.h"
#include "support/sixel_reader.h"

namespace hosts::terminal {
namespace {

using support::HostOnPty;
using support::ModelTerminal;

// A screen of `mode` with `rows` text rows, "TOP" printed on its first row and "END" at
// the start of its last.
pc::Display Screen(int mode, int rows) {
  pc::Display d;
  pc::InitDisplay(d, pc::Adapter::All);
  pc::SetScreen(d, mode);
  if (rows != d.rows) pc::SetWidth(d, 80, rows);
  pc::LocateCursor(d, 1, 1, std::nullopt);
  pc::PrintText(d, "TOP");
  pc::LocateCursor(d, rows, 1, std::nullopt);
  pc::PrintText(d, "END");
  return d;
}

// The terminal's text, its lines trimmed and joined by blanks.
std::u32string Joined(const ModelTerminal& t) {
  std::u32string all;
  for (const std::u32string& line : t.text) {
    const auto first = line.find_first_not_of(U' ');
    if (first == std::u32string::npos) continue;
    if (!all.empty()) all += U' ';
    all += line.substr(first, line.find_last_not_of(U' ') - first + 1);
  }
  return all;
}

std::u32string U32(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

struct TallCase {
  const char* name;
  int mode;
  int rows;
};

class TallScreen : public ::testing::TestWithParam<TallCase> {};

// In a terminal of exactly the screen's size, every text row has its own terminal row.
TEST_P(TallScreen, TakesOneTerminalRowPerTextRow) {
  HostOnPty terminal(GetParam().rows, 80);
  const ModelTerminal& shown = terminal.Show(Screen(GetParam().mode, GetParam().rows));
  EXPECT_EQ(shown.Text(0, 0, 3), U"TOP");
  EXPECT_EQ(shown.Text(GetParam().rows - 1, 0, 3), U"END");
}

INSTANTIATE_TEST_SUITE_P(Screens, TallScreen,
                         ::testing::Values(TallCase{"Screen12Rows30", 12, 30},
                                           TallCase{"Screen12Rows60", 12, 60},
                                           TallCase{"Screen9Rows43", 9, 43}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SmallCase {
  const char* name;
  int mode;
  int screenRows;
  int rows;  // the terminal's size
  int columns;
  const char* notice;
};

class SmallTerminal : public ::testing::TestWithParam<SmallCase> {};

// The notice names what the screen shown needs, and every word of it is on the terminal.
TEST_P(SmallTerminal, NoticeNamesTheSizeOfTheScreenShown) {
  const SmallCase& c = GetParam();
  HostOnPty terminal(c.rows, c.columns);
  const ModelTerminal& shown = terminal.Show(Screen(c.mode, c.screenRows));
  const std::u32string all = Joined(shown);
  EXPECT_NE(all.find(U32(c.notice)), std::u32string::npos);
  EXPECT_NE(all.find(U32("(It is now " + std::to_string(c.columns) + " x " +
                         std::to_string(c.rows) + ".)")),
            std::u32string::npos);
  EXPECT_EQ(all.find(U"TOP"), std::u32string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, SmallTerminal,
    ::testing::Values(
        SmallCase{"TextIn55Columns", 0, 25, 25, 55,
                  "This program shows an 80 x 25 screen. Please make the terminal at least 80 "
                  "columns by 25 rows."},
        SmallCase{"ThirtyRowsIn80x25", 12, 30, 25, 80,
                  "This program shows an 80 x 30 screen. Please make the terminal at least 80 "
                  "columns by 30 rows."},
        SmallCase{"ThirtyRowsIn55Columns", 12, 30, 40, 55,
                  "This program shows an 80 x 30 screen. Please make the terminal at least 80 "
                  "columns by 30 rows."},
        SmallCase{"SixtyRowsIn20Columns", 12, 60, 30, 20,
                  "This program shows an 80 x 60 screen. Please make the terminal at least 80 "
                  "columns by 60 rows."}),
    [](const auto& info) { return std::string(info.param.name); });

// The notice follows the screen: a 30-row screen after a text screen asks for 30 rows, and
// back in text mode the text is shown again.
TEST(SmallTerminalNotice, FollowsTheScreenShown) {
  HostOnPty terminal(25, 80);
  pc::Display d = Screen(0, 25);
  EXPECT_EQ(terminal.Show(d).Text(0, 0, 3), U"TOP");
  pc::SetScreen(d, 12);
  EXPECT_NE(Joined(terminal.Show(d)).find(U"80 columns by 30 rows"), std::u32string::npos);
  pc::SetScreen(d, 0);
  pc::PrintText(d, "BACK");
  const ModelTerminal& back = terminal.Show(d);
  EXPECT_EQ(back.Text(0, 0, 4), U"BACK");
  EXPECT_EQ(Joined(back).find(U"80 columns"), std::u32string::npos);
}

// A terminal that shows pixels scales the picture: a 30-row screen in 80 x 25 is an image.
TEST(SmallTerminalNotice, APixelTerminalShowsTheTallScreenAsAnImage) {
  HostOnPty terminal(25, 80, "\x1B[?62;4;22c");
  const std::string written = terminal.Written(Screen(12, 30));
  EXPECT_NE(written.find("\x1BP"), std::string::npos);
  EXPECT_EQ(written.find("at least"), std::string::npos);
}

// The sixel images in what the host wrote, each with its raster size.
std::vector<std::pair<int, int>> SixelSizes(const std::string& written) {
  std::vector<std::pair<int, int>> sizes;
  for (std::size_t at = written.find("\x1BP"); at != std::string::npos;
       at = written.find("\x1BP", at + 2)) {
    const std::size_t end = written.find("\x1B\\", at);
    if (end == std::string::npos) break;
    const support::Sixel image = support::ReadSixel(written.substr(at, end + 2 - at));
    sizes.emplace_back(image.width, image.height);
  }
  return sizes;
}

struct LimitCase {
  const char* name;
  std::string answer;  // to XTSMGRAPHICS
  int width, height;   // the largest image the host may send
};

class SixelLimit : public ::testing::TestWithParam<LimitCase> {};

// A sixel terminal with cells of 10 x 20 pixels, first 80 x 25 (the picture at its own size),
// then resized to 150 x 57 (twice its size, 1280 x 960): every image sent fits the limit the
// terminal answered (1000 x 1000 where it answers nothing or refuses), and the images of
// the larger picture cover all its 1280 x 960 pixels.
TEST_P(SixelLimit, EveryImageFitsBeforeAndAfterAResize) {
  const LimitCase& c = GetParam();
  HostOnPty terminal(25, 80, "\x1B[6;20;10t" + c.answer + "\x1B[?62;4;22c");
  pc::Display d = Screen(12, 30);
  for (int y = 0; y < 480; y += 3) pc::DrawLine(d, 0, y, 639, 479 - y, 1 + y % 15);
  const auto fits = [&](const std::vector<std::pair<int, int>>& sizes) {
    for (const auto& [width, height] : sizes) {
      EXPECT_LE(width, c.width);
      EXPECT_LE(height, c.height);
    }
  };
  const std::vector<std::pair<int, int>> small = SixelSizes(terminal.Written(d));
  ASSERT_FALSE(small.empty());
  fits(small);
  const std::vector<std::pair<int, int>> large = SixelSizes(terminal.Resized(57, 150));
  ASSERT_FALSE(large.empty());
  fits(large);
  long pixels = 0;
  for (const auto& [width, height] : large) pixels += static_cast<long>(width) * height;
  EXPECT_EQ(pixels, 1280L * 960L);
  EXPECT_EQ(large.size() == 1, c.width >= 1280 && c.height >= 960);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SixelLimit,
    ::testing::Values(LimitCase{"Xterms1000x1000", "\x1B[?2;0;1000;1000S\x1B[?1;0;1024S", 1000,
                                1000},
                      LimitCase{"Large", "\x1B[?1;0;256S\x1B[?2;0;4096;4096S", 4096, 4096},
                      LimitCase{"Narrow", "\x1B[?2;0;700;2000S", 700, 2000},
                      LimitCase{"None", "", 1000, 1000},
                      LimitCase{"Refused", "\x1B[?2;3;0S\x1B[?1;3;0S", 1000, 1000},
                      LimitCase{"Garbled", "\x1B[?2;0;0;0S", 1000, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hosts::terminal
