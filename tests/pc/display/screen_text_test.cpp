// The screen as it reads, cell by cell: a text screen's grid, and on a graphics screen the
// printed text still intact, the character images PUT off the grid in the cells under them,
// and nothing for the picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/display/display.h"
#include "pc/display/screen_text.h"
#include "support/character_image.h"

namespace pc {
namespace {

using support::CharacterImage;

// The characters of row `row` (1-based) as ScreenCells reads them.
std::string RowText(const Display& d, const std::vector<Cell>& cells, int row) {
  std::string text;
  for (int column = 1; column <= d.columns; ++column) {
    text += static_cast<char>(cells[d.CellIndex(row, column)].ch);
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(ScreenCells, ATextScreenIsItsGrid) {
  Display d;
  InitDisplay(d, Adapter::All);
  SetColor(d, 15, 1);
  LocateCursor(d, 3, 5, std::nullopt);
  PrintText(d, "Create");
  const std::vector<Cell> cells = ScreenCells(d);
  ASSERT_EQ(cells.size(), static_cast<std::size_t>(d.rows * d.columns));
  EXPECT_EQ(RowText(d, cells, 3), "    Create");
  EXPECT_EQ(cells[d.CellIndex(3, 5)], (Cell{'C', 15, 1}));
}

TEST(ScreenCells, AGraphicsScreenReadsItsTextAndPlacedCharactersButNotItsPicture) {
  Display d;
  InitDisplay(d, Adapter::All);
  SetScreen(d, 12);
  const std::vector<std::int16_t> a = CharacterImage(d, 'A', 10);
  const std::vector<std::int16_t> b = CharacterImage(d, 'b', 12);
  SetColor(d, 14, std::nullopt);
  LocateCursor(d, 2, 1, std::nullopt);
  PrintText(d, "Title here");
  DrawLine(d, 48, 16, 79, 31, 4);           // over "here": picture now
  DrawLine(d, 0, 200, 639, 200, 9);         // a rule across row 13: picture
  PutImage(d, 164, 100, a, 0, Verb::Pset);  // off the grid: its centre in row 7, column 22
  PutImage(d, 172, 100, b, 0, Verb::Pset);  // its centre in row 7, column 23
  const std::vector<Cell> cells = ScreenCells(d);
  EXPECT_EQ(RowText(d, cells, 2), "Title");
  EXPECT_EQ(cells[d.CellIndex(2, 1)], (Cell{'T', 14, 0}));
  EXPECT_EQ(cells[d.CellIndex(2, 7)], (Cell{' ', 0, 0}));
  EXPECT_EQ(RowText(d, cells, 7), std::string(21, ' ') + "Ab");
  EXPECT_EQ(cells[d.CellIndex(7, 22)], (Cell{'A', 10, 0}));
  EXPECT_EQ(cells[d.CellIndex(7, 23)], (Cell{'b', 12, 0}));
  EXPECT_EQ(RowText(d, cells, 13), "");
}

}  // namespace
}  // namespace pc
