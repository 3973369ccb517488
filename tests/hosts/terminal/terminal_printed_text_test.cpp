// Graphics screens in block symbols: the cells that still show what PRINT wrote become that
// text, the rest stays picture, and a grid taller than the terminal keeps its text rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/terminal/private/terminal_symbol_text.h"

namespace hosts::terminal {
namespace {

// Mode 9 with `rows` text rows and "Hello, PC" printed at row 2, column 3 in colour 14.
pc::Display PrintedScreen(int rows = 25, int row = 2) {
  pc::Display d;
  pc::InitDisplay(d, pc::Adapter::All);
  pc::SetScreen(d, 9);
  if (rows != 25) pc::SetWidth(d, 80, rows);
  pc::SetColor(d, 14, std::nullopt);
  pc::LocateCursor(d, row, 3, std::nullopt);
  pc::PrintText(d, "Hello, PC");
  return d;
}

// A grid of `rows` x 80 symbols that are none of the characters printed.
CellGrid Symbols(int rows) {
  CellGrid grid;
  grid.rows = rows;
  grid.columns = 80;
  grid.cells.assign(static_cast<std::size_t>(rows) * 80, TermCell{U'\u2596', 0x123456, 0x654321});
  return grid;
}

std::u32string RowText(const CellGrid& grid, int row, int column, int length) {
  std::u32string text;
  for (int c = column; c < column + length; ++c) text += grid.At(row, c).ch;
  return text;
}

struct Change {
  const char* name;
  void (*draw)(pc::Display&);
  std::u32string shown;  // row 2 (0-based 1), columns 3-11 of the terminal
};

class PictureOverText : public ::testing::TestWithParam<Change> {};

TEST_P(PictureOverText, ShowsTextOnlyWherePixelsAreStillTheGlyph) {
  pc::Display d = PrintedScreen();
  GetParam().draw(d);
  CellGrid grid = Symbols(25);
  OverlayPrintedText(d, grid);
  EXPECT_EQ(RowText(grid, 1, 2, 9), GetParam().shown);
}

// "Hello, PC" fills columns 3-11; column c (1-based) spans pixels 8c-8 .. 8c-1, row 2 spans
// pixels 14-27.
INSTANTIATE_TEST_SUITE_P(
    Changes, PictureOverText,
    ::testing::Values(
        Change{"Nothing", [](pc::Display&) {}, U"Hello, PC"},
        Change{"LineThroughTheFirstTwoLetters",
               [](pc::Display& d) { pc::DrawLine(d, 16, 20, 31, 20, 4); }, U"\u2596\u2596llo, PC"},
        Change{"OnePixelOnTheComma", [](pc::Display& d) { pc::SetPixel(d, 60, 14, 1); },
               U"Hello\u2596 PC"},
        Change{"PixelInTheGlyphsOwnColour", [](pc::Display& d) { pc::SetPixel(d, 72, 27, 14); },
               U"Hello, \u2596C"},
        Change{"ClearedScreen", [](pc::Display& d) { pc::ClearScreen(d); }, U"         "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintedText, KeepsTheColoursOfTheText) {
  pc::Display d = PrintedScreen();
  pc::SetPalette(d, 14, 4);  // attribute 14 now shows EGA colour 4, red
  CellGrid grid = Symbols(25);
  OverlayPrintedText(d, grid);
  EXPECT_EQ(grid.At(1, 2), (TermCell{U'H', d.rgb[14], d.rgb[0]}));
  EXPECT_EQ(d.rgb[14], 0xAA0000U);
  EXPECT_EQ(grid.At(0, 0).ch, U' ');  // the blank cells are printed blanks
}

TEST(PrintedText, CodePageCharactersBecomeTheirUnicode) {
  pc::Display d = PrintedScreen();
  pc::LocateCursor(d, 5, 1, std::nullopt);
  pc::PrintText(d, "\xC9\xCD\xBB");  // the double frame's corner, rule and corner: ╔═╗
  CellGrid grid = Symbols(25);
  OverlayPrintedText(d, grid);
  EXPECT_EQ(RowText(grid, 4, 0, 3), U"\u2554\u2550\u2557");
}

TEST(PrintedText, TallGridSqueezedIntoTheTerminalKeepsItsTextRows) {
  // 43 rows in 30: the last row of text still reaches the last terminal row.
  pc::Display d = PrintedScreen(43, 43);
  pc::LocateCursor(d, 22, 10, std::nullopt);
  pc::PrintText(d, "middle");
  const PictureArea area = SymbolArea(30, 100, d);
  EXPECT_EQ(area, (PictureArea{0, 10, 30, 80}));
  CellGrid grid = Symbols(area.rows);
  OverlayPrintedText(d, grid);
  EXPECT_EQ(RowText(grid, 29, 2, 9), U"Hello, PC");
  int found = 0;
  for (int r = 0; r < grid.rows; ++r) found += RowText(grid, r, 9, 6) == U"middle";
  EXPECT_EQ(found, 1);
}

TEST(PrintedText, AreaIsTheTextGridCentred) {
  const pc::Display d = PrintedScreen();
  EXPECT_EQ(SymbolArea(30, 100, d), (PictureArea{2, 10, 25, 80}));
  EXPECT_EQ(SymbolArea(25, 80, d), (PictureArea{0, 0, 25, 80}));
  EXPECT_EQ(SymbolArea(66, 220, PrintedScreen(43)), (PictureArea{11, 70, 43, 80}));
}

// A character image PUT exactly on the grid reads as its character; off the grid, reversed
// or in two colours it stays picture.
TEST(PrintedText, CharacterImagesOnTheGridReadAsTheirCharacters) {
  pc::Display d = PrintedScreen();
  std::vector<std::int16_t> image(ImageWords(d, 8, 14));
  pc::GetImage(d, 16, 14, 23, 27, image, 0);  // the "H" at row 2, column 3
  pc::ClearScreen(d);
  pc::PutImage(d, 8 * 9, 14 * 4, image, 0, pc::Verb::Pset);       // row 5, column 10
  pc::PutImage(d, 8 * 20 + 3, 14 * 4, image, 0, pc::Verb::Pset);  // across columns 21 and 22
  pc::PutImage(d, 8 * 30, 14 * 4, image, 0, pc::Verb::Preset);    // reverse video at column 31
  pc::PutImage(d, 8 * 40, 14 * 4, image, 0, pc::Verb::Pset);  // column 41, then a dot in colour 2
  pc::SetPixel(d, 8 * 40, 14 * 4, 2);
  CellGrid grid = Symbols(25);
  OverlayPrintedText(d, grid);
  EXPECT_EQ(grid.At(4, 9), (TermCell{U'H', d.rgb[14], d.rgb[0]}));
  for (const int column : {20, 21, 30, 40}) EXPECT_EQ(grid.At(4, column).ch, U'\u2596') << column;
}

TEST(PrintedText, TextModeAndImagesAreNotTouched) {
  pc::Display text;
  pc::InitDisplay(text, pc::Adapter::All);
  pc::PrintText(text, "Hi");
  EXPECT_FALSE(pc::ShowsPrintedText(text, 1, 1));
  CellGrid grid = Symbols(25);
  OverlayPrintedText(text, grid);
  EXPECT_EQ(grid.At(0, 0).ch, U'\u2596');
}

}  // namespace
}  // namespace hosts::terminal
