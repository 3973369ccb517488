// Text output: the cursor, the pending wrap, scrolling, the control codes, TAB and CLS, in
// text mode and drawn into the cells of the graphics modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>

#include "base/basic_error.h"
#include "pc/display/display.h"
#include "pc/display/glyphs.h"

namespace pc {
namespace {

// Prints strings and control codes into a Display and checks what moves together: the text grid
// through Row, the cursor through Cursor and, in the graphics modes, the pixels through Px. A
// character in column 80 leaves the cursor there with pendingWrap set, and the wrap happens only
// when another character or a line end follows. Scrolling and clearing must treat grid and pixels
// alike, so the later tests look at both. Each test begins with a fresh display on Adapter::All.
Display TextScreen() {
  Display d;
  InitDisplay(d, Adapter::All);
  return d;
}

// Columns count from 1 in At but from 0 in the string, so column c is found at index c - 1.
std::string Row(const Display& d, int row) {
  std::string out;
  for (int c = 1; c <= d.columns; ++c) out += static_cast<char>(d.At(row, c).ch);
  return out;
}

std::pair<int, int> Cursor(const Display& d) { return {d.cursorRow, d.cursorColumn}; }

TEST(PowerOn, TextModeInWhiteOnBlackWithTheCursorHidden) {
  const Display d = TextScreen();
  EXPECT_EQ(d.mode, 0);
  EXPECT_EQ(d.rows, 25);
  EXPECT_EQ(d.columns, 80);
  EXPECT_EQ(d.fg, 7);
  EXPECT_EQ(d.bg, 0);
  EXPECT_EQ(Cursor(d), std::make_pair(1, 1));
  EXPECT_FALSE(d.cursorVisible);
  EXPECT_TRUE(d.pixels.empty());
  EXPECT_EQ(d.At(25, 80), (Cell{32, 7, 0}));
}

TEST(PendingWrap, FillingTheLastRowDoesNotScroll) {
  Display d = TextScreen();
  LocateCursor(d, 1, 1, std::nullopt);
  // A marker on the first row, which would be lost if the screen scrolled too early.
  PrintText(d, "top");
  LocateCursor(d, 25, 1, std::nullopt);
  PrintText(d, std::string(80, 'x'));
  EXPECT_EQ(Row(d, 1).substr(0, 3), "top");
  EXPECT_EQ(Row(d, 25), std::string(80, 'x'));
  EXPECT_EQ(Cursor(d), std::make_pair(25, 80));
  EXPECT_TRUE(d.pendingWrap);

  // The next character wraps first, and only then does the screen scroll.
  PrintText(d, "y");
  EXPECT_EQ(Row(d, 24), std::string(80, 'x'));
  EXPECT_EQ(Row(d, 25), "y" + std::string(79, ' '));
  // The scroll has pushed the marker row off the top.
  EXPECT_EQ(Row(d, 1).substr(0, 3), "   ");
  EXPECT_EQ(Cursor(d), std::make_pair(25, 2));
}

TEST(PendingWrap, ALineEndAfterAFullRowAdvancesOnce) {
  Display d = TextScreen();
  PrintText(d, std::string(80, 'a'));
  EXPECT_EQ(Cursor(d), std::make_pair(1, 80));
  // The line end uses up the pending wrap as its own move; doing both would land on row 3.
  EndLine(d);
  EXPECT_EQ(Cursor(d), std::make_pair(2, 1));
}

TEST(PendingWrap, LocateCancelsIt) {
  Display d = TextScreen();
  PrintText(d, std::string(80, 'a'));
  // LOCATE to the very place the cursor already holds still drops the pending wrap, so the "b"
  // replaces the last "a" instead of starting row 2.
  LocateCursor(d, 1, 80, std::nullopt);
  PrintText(d, "b");
  EXPECT_EQ(Row(d, 1).back(), 'b');
  EXPECT_EQ(Row(d, 2)[0], ' ');
}

TEST(Scrolling, ALineEndOnTheLastRowScrollsOneRow) {
  Display d = TextScreen();
  for (int r = 1; r <= 25; ++r) {
    LocateCursor(d, r, 1, std::nullopt);
    // Rows 1 to 25 are marked A to Y, so a shift by one row shows at both ends.
    PrintText(d, std::string(1, static_cast<char>('A' + r - 1)));
  }
  // Changed just before the scroll, so the colours of the new row can only come from the current
  // setting.
  SetColor(d, 14, 1);
  EndLine(d);
  EXPECT_EQ(Row(d, 1)[0], 'B');
  EXPECT_EQ(Row(d, 24)[0], 'Y');
  EXPECT_EQ(d.At(25, 1), (Cell{32, 14, 1})) << "the new row in the current colours";
  EXPECT_EQ(Cursor(d), std::make_pair(25, 1));
}

// The X after most codes shows where the next character lands, and the cursor is then one column
// past it.
struct ControlCase {
  const char* name;
  std::string text;  // printed after the cursor is put at row 5, column 20
  int row;
  int column;
  std::string row5;  // columns 17-28 of row 5 afterwards
};

class ControlCodeTest : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ControlCodeTest, ActsInsteadOfPrinting) {
  const ControlCase& c = GetParam();
  Display d = TextScreen();
  // Printing "abc" from column 17 brings the cursor to column 20 and gives the left and clear
  // codes something to change.
  LocateCursor(d, 5, 17, std::nullopt);
  PrintText(d, "abc");
  PrintText(d, c.text);
  EXPECT_EQ(Cursor(d), std::make_pair(c.row, c.column));
  EXPECT_EQ(Row(d, 5).substr(16, 12), c.row5);
}

// Tab stops are eight columns apart, so a tab from 20 puts the X in 25. Return goes to the next
// row just as line feed does. Left steps onto the "c", which the X then replaces. The last case
// gives its strings a length, because a zero byte would otherwise end them.
INSTANTIATE_TEST_SUITE_P(
    Codes, ControlCodeTest,
    ::testing::Values(ControlCase{"bell", "\x07", 5, 20, "abc         "},
                      ControlCase{"tab", "\x09X", 5, 26, "abc     X   "},
                      ControlCase{"line feed", "\x0AX", 6, 2, "abc         "},
                      ControlCase{"home", "\x0BX", 1, 2, "abc         "},
                      ControlCase{"clear screen", "\x0C", 1, 1, "            "},
                      ControlCase{"return", "\x0DX", 6, 2, "abc         "},
                      ControlCase{"right", "\x1CX", 5, 22, "abc X       "},
                      ControlCase{"left", "\x1DX", 5, 20, "abX         "},
                      ControlCase{"up", "\x1EX", 4, 21, "abc         "},
                      ControlCase{"down", "\x1FX", 6, 21, "abc         "},
                      ControlCase{"other codes print", std::string("\x00\x01\x1B\xFF", 4), 5, 24,
                                  std::string("abc\x00\x01\x1B\xFF     ", 12)}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a case name, so spaces are
      // replaced.
      std::string name = info.param.name;
      for (char& ch : name) ch = ch == ' ' ? '_' : ch;
      return name;
    });

TEST(ControlCodes, BellRunsTheHookAndPrintsNothing) {
  Display d = TextScreen();
  int bells = 0;
  // The literal is split because the "b" would otherwise be read as a further hex digit of the
  // escape.
  PrintText(d,
            "a\x07"
            "b\x07",
            [&] { ++bells; });
  EXPECT_EQ(bells, 2);
  EXPECT_EQ(Row(d, 1).substr(0, 3), "ab ");
}

TEST(ControlCodes, CursorMovesStopAtTheEdgesAndRunAcrossRowEnds) {
  Display d = TextScreen();
  PrintText(d, "\x1E\x1D");  // up and left at the home position
  EXPECT_EQ(Cursor(d), std::make_pair(1, 1));
  LocateCursor(d, 1, 80, std::nullopt);
  // Right from column 80 goes on to the start of the next row, and left from there comes back.
  PrintText(d, "\x1C");
  EXPECT_EQ(Cursor(d), std::make_pair(2, 1));
  PrintText(d, "\x1D");
  EXPECT_EQ(Cursor(d), std::make_pair(1, 80));
  LocateCursor(d, 25, 5, std::nullopt);
  // Down on the last row neither moves the cursor nor scrolls the screen.
  PrintText(d, "\x1F");
  EXPECT_EQ(Cursor(d), std::make_pair(25, 5));
}

TEST(Tab, MovesToTheColumnWritingSpaces) {
  Display d = TextScreen();
  PrintText(d, "abcdef");
  // Goes back into printed text, so the tab to column 5 has to overwrite "bcd" with spaces.
  LocateCursor(d, 1, 2, std::nullopt);
  TabTo(d, 5);
  EXPECT_EQ(Row(d, 1).substr(0, 6), "a   ef");
  EXPECT_EQ(Cursor(d), std::make_pair(1, 5));
  TabTo(d, 5);
  EXPECT_EQ(Cursor(d), std::make_pair(1, 5)) << "already there";
  TabTo(d, 3);
  EXPECT_EQ(Cursor(d), std::make_pair(2, 3)) << "behind the cursor: on the next row";
  // Column 0 is treated as 1, which lies behind column 3, so the cursor goes to the next row.
  TabTo(d, 0);
  EXPECT_EQ(Cursor(d), std::make_pair(3, 1));
}

TEST(Locate, KeepsWhatItIsNotGivenAndRefusesOutsideTheGrid) {
  Display d = TextScreen();
  LocateCursor(d, 7, 9, 1);
  LocateCursor(d, std::nullopt, 12, std::nullopt);
  EXPECT_EQ(Cursor(d), std::make_pair(7, 12));
  EXPECT_TRUE(d.cursorVisible);
  LocateCursor(d, std::nullopt, std::nullopt, 0);
  EXPECT_FALSE(d.cursorVisible);
  // Each triple has exactly one argument out of range, so each limit is tested by itself.
  for (const auto& [row, column, cursor] : std::initializer_list<std::tuple<int, int, int>>{
           {0, 1, 0}, {26, 1, 0}, {1, 0, 0}, {1, 81, 0}, {1, 1, 2}, {1, 1, -1}}) {
    EXPECT_THROW(LocateCursor(d, row, column, cursor), base::BasicError) << row << "," << column;
  }
  EXPECT_EQ(Cursor(d), std::make_pair(7, 12)) << "a refused LOCATE moves nothing";
  SetScreen(d, 12);
  SetWidth(d, 80, 60);
  LocateCursor(d, 60, 80, std::nullopt);
  // The limit follows the grid in use: row 60 is valid after WIDTH 80, 60, and 61 is not.
  EXPECT_THROW(LocateCursor(d, 61, 1, std::nullopt), base::BasicError);
}

TEST(Cls, BlanksInTheCurrentBackgroundAndHomes) {
  Display d = TextScreen();
  PrintText(d, "hello");
  SetColor(d, 11, 9);
  ClearScreen(d);
  EXPECT_EQ(d.At(1, 1), (Cell{32, 11, 1})) << "a background of 9 shows as 1";
  EXPECT_EQ(d.At(25, 80), (Cell{32, 11, 1}));
  EXPECT_EQ(Cursor(d), std::make_pair(1, 1));
}

TEST(Version, AdvancesWithWhatAViewerSees) {
  Display d = TextScreen();
  std::uint64_t v = d.version;
  PrintText(d, "");
  EXPECT_EQ(d.version, v) << "nothing printed, nothing changed";
  // The statements share one display and run in this order: the pixel and the line need the
  // graphics mode set just before them. Each is measured against the version its predecessor left.
  for (const auto& statement : std::initializer_list<std::function<void()>>{
           [&] { PrintText(d, "x"); }, [&] { EndLine(d); }, [&] { LocateCursor(d, 3, 3, 1); },
           [&] { ClearScreen(d); }, [&] { SetColor(d, 2, std::nullopt); },
           [&] { SetScreen(d, 12); }, [&] { SetPixel(d, 1, 1, 4); },
           [&] { DrawLine(d, 0, 0, 9, 9, std::nullopt); }, [&] { SetPalette(d, 0, 42); },
           [&] { TabTo(d, 40); }}) {
    statement();
    // Only growth is required, so a statement may advance the version by more than one.
    EXPECT_GT(d.version, v);
    v = d.version;
  }
}

// ---- text in the graphics modes ----

Display Graphics(int mode, int rows = 0) {
  Display d = TextScreen();
  SetScreen(d, mode);
  // Zero rows keeps the grid the mode starts with.
  if (rows != 0) SetWidth(d, 80, rows);
  return d;
}

int Px(const Display& d, int x, int y) { return PixelAt(d, x, y); }

TEST(GraphicsText, DrawsTheWholeCellAndRecordsTheGrid) {
  Display d = Graphics(9);
  SetPixel(d, 8 + 7, 14 + 13, 3);  // a stray pixel in cell (2, 2): PRINT paints over it
  // In SCREEN 9 the background 1 only recolours attribute 0, so unlit pixels are stored as 0 and
  // the cell records a background of 0.
  SetColor(d, 12, 1);
  LocateCursor(d, 2, 2, std::nullopt);
  PrintText(d, "A");
  const Font& font = FontFor(8, 14);
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 8; ++x) {
      ASSERT_EQ(Px(d, 8 + x, 14 + y), font.Pixel('A', x, y) ? 12 : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(d.At(2, 2), (Cell{'A', 12, 0}));
}

TEST(GraphicsText, TheShortLastRowOfSCREEN3IsClipped) {
  Display d = Graphics(3);
  // 25 rows of 14 lines need 350, but the screen has 348, so the last cell loses its two bottom
  // lines. It begins at x = 79 * 9 = 711 and y = 336, which leaves (710, 347) dark.
  LocateCursor(d, 25, 80, std::nullopt);
  PrintText(d, "\xDB");  // full block
  EXPECT_EQ(Px(d, 719, 336), 1);
  EXPECT_EQ(Px(d, 711, 347), 1);
  EXPECT_EQ(Px(d, 710, 347), 0);
  EXPECT_EQ(d.At(25, 80).ch, 0xDB);
}

TEST(GraphicsText, ScrollingMovesThePixelsOfTheTextArea) {
  Display d = Graphics(12);
  LocateCursor(d, 2, 1, std::nullopt);
  PrintText(d, "\xDB");  // full block
  LocateCursor(d, 30, 1, std::nullopt);
  PrintText(d, "\xDB");
  // The cursor is on row 30, the last one, so this line end scrolls grid and pixels up by one cell
  // of 16 lines.
  EndLine(d);
  EXPECT_EQ(Px(d, 0, 0), 15) << "row 2 moved to row 1";
  EXPECT_EQ(Px(d, 0, 16), 0);
  EXPECT_EQ(Px(d, 0, 28 * 16), 15) << "row 30 moved to row 29";
  // The row that comes in at the bottom is drawn in attribute 0.
  EXPECT_EQ(Px(d, 0, 29 * 16), 0);
  EXPECT_EQ(d.At(1, 1).ch, 0xDB);
}

TEST(GraphicsText, TheFontFollowsTheGrid) {
  for (const auto& [mode, rows, width, height] :
       std::initializer_list<std::tuple<int, int, int, int>>{{2, 25, 8, 8},
                                                             {3, 25, 9, 14},
                                                             {9, 25, 8, 14},
                                                             {9, 43, 8, 8},
                                                             {12, 30, 8, 16},
                                                             {12, 60, 8, 8}}) {
    Display d = Graphics(mode, rows);
    LocateCursor(d, rows, 1, std::nullopt);
    PrintText(d, "\xDB");
    const int bottom = std::min(rows * height, d.height) - 1;
    EXPECT_EQ(Px(d, width - 1, bottom), d.fg & (mode >= 9 ? 15 : 1)) << mode << "/" << rows;
    // The pixel right of the block and the one above it stay dark, which fixes the width and top
    // edge of the cell.
    EXPECT_EQ(Px(d, width, bottom), 0) << mode << "/" << rows;
    EXPECT_EQ(Px(d, 0, (rows - 1) * height - 1), 0) << mode << "/" << rows;
  }
}

TEST(GraphicsText, ClsClearsPixelsToAttributeZero) {
  Display d = Graphics(12);
  // The line lies on the bottom pixel row, far from the text, so clearing only the printed cells
  // would not be enough.
  DrawLine(d, 0, 479, 639, 479, 9);
  PrintText(d, "text");
  ClearScreen(d);
  EXPECT_EQ(Px(d, 320, 479), 0);
  EXPECT_EQ(Px(d, 0, 0), 0);
  EXPECT_EQ(d.At(1, 1).ch, ' ');
}

}  // namespace
}  // namespace pc
