// The cursor keys of both grids. The mode grid: rows 3 to 8, columns 19 to 73 in steps of 9.
// The colour grid (T = 10): rows 10 to 17, columns 10 and 31, the right column ending on
// row 16, so that the arrows walk colours 1 to 15 as one ring.
#include <gtest/gtest.h>

#include "maker/maker.h"

namespace maker {
namespace {

using pc::Scan;
constexpr Scan kHome = Scan::Home, kUp = Scan::Up, kPgUp = Scan::PgUp, kLeft = Scan::Left,
               kRight = Scan::Right, kEnd = Scan::End, kDown = Scan::Down, kPgDn = Scan::PgDn,
               kIns = Scan::Ins;

// The limits that MoveGridCursor is given for one grid. `step` is the distance between columns;
// `lastRowOfRightColumn` stops the last column short of the bottom row, and 0 means that it has no
// such limit.
struct Grid {
  int step, top, bottom, lastRowOfRightColumn, left, right;
};
// Seven columns, one per range: 19, 28, 37 and so on up to 73. With no limit on the right column,
// a second End does reach row 8.
constexpr Grid kModeGrid{9, 3, 8, 0, 19, 73};
// The step is 31 - 10 = 21, so one move to the side always changes to the other column. Row 17 of
// the right column would be colour 16 and is cut off at row 16.
constexpr Grid kColourGrid{21, 10, 17, 16, 10, 31};

// One key press: the position before it, and the position it must lead to.
struct Move {
  const char* what;
  Grid grid;
  Scan key;
  int row, column;
  int toRow, toColumn;
};

TEST(MoveGridCursor, EveryKeyOfBothGrids) {
  // In the colour grid the limit is applied after the move. Right from colour 8 goes from row 17,
  // column 10 to row 17, column 31, and is then pulled up to row 16, which is colour 15.
  const Move moves[] = {
      // the mode grid
      {"Left wraps to the last range", kModeGrid, kLeft, 5, 19, 5, 73},
      {"Left steps one range", kModeGrid, kLeft, 5, 28, 5, 19},
      {"Right wraps to the first range", kModeGrid, kRight, 5, 73, 5, 19},
      {"Right steps over the space column", kModeGrid, kRight, 5, 19, 5, 28},
      {"Up wraps to the last mode", kModeGrid, kUp, 3, 28, 8, 28},
      {"Up", kModeGrid, kUp, 5, 28, 4, 28},
      {"Down wraps to the first mode", kModeGrid, kDown, 8, 28, 3, 28},
      {"Down", kModeGrid, kDown, 5, 28, 6, 28},
      {"Home goes to the first column", kModeGrid, kHome, 5, 46, 5, 19},
      {"a second Home goes to the top", kModeGrid, kHome, 5, 19, 3, 19},
      {"Home at the top-left stays", kModeGrid, kHome, 3, 19, 3, 19},
      {"End goes to the last column", kModeGrid, kEnd, 5, 46, 5, 73},
      {"a second End goes to the bottom", kModeGrid, kEnd, 5, 73, 8, 73},
      {"PgUp on the top row goes to the bottom", kModeGrid, kPgUp, 3, 37, 8, 37},
      {"PgUp elsewhere goes to the top", kModeGrid, kPgUp, 6, 37, 3, 37},
      {"PgDn on the bottom row goes to the top", kModeGrid, kPgDn, 8, 37, 3, 37},
      {"PgDn elsewhere goes to the bottom", kModeGrid, kPgDn, 4, 37, 8, 37},
      {"other keys do nothing", kModeGrid, kIns, 4, 37, 4, 37},
      // the colour grid: colour = column * 8 + row - 10 + 1
      {"Down from 8 to 9", kColourGrid, kDown, 17, 10, 10, 31},
      {"Down from 15 to 1", kColourGrid, kDown, 16, 31, 10, 10},
      {"Up from 9 to 8", kColourGrid, kUp, 10, 31, 17, 10},
      {"Up from 1 to 15", kColourGrid, kUp, 10, 10, 16, 31},
      {"Down from 3 to 4", kColourGrid, kDown, 12, 10, 13, 10},
      {"Right from 8 lands on 15", kColourGrid, kRight, 17, 10, 16, 31},
      {"Right from 15 to 7", kColourGrid, kRight, 16, 31, 16, 10},
      {"Left from 2 to 10", kColourGrid, kLeft, 11, 10, 11, 31},
      {"End from 8 lands on 15", kColourGrid, kEnd, 17, 10, 16, 31},
      {"End on 15 cannot reach the eighth cell", kColourGrid, kEnd, 16, 31, 16, 31},
      {"PgDn in the right column stops on 15", kColourGrid, kPgDn, 10, 31, 16, 31},
      {"PgDn in the left column goes to 8", kColourGrid, kPgDn, 10, 10, 17, 10},
      {"Home from 12 to 4", kColourGrid, kHome, 13, 31, 13, 10},
      {"PgUp from 8 to 1", kColourGrid, kPgUp, 17, 10, 10, 10},
      {"a key without effect still clamps", kColourGrid, kIns, 17, 31, 16, 31},
  };
  for (const Move& m : moves) {
    // Copies, because MoveGridCursor changes the row and the column it is given.
    int row = m.row, column = m.column;
    const Grid& g = m.grid;
    MoveGridCursor(m.key, row, column, g.step, g.top, g.bottom, g.lastRowOfRightColumn, g.left,
                   g.right);
    EXPECT_EQ(row, m.toRow) << m.what;
    EXPECT_EQ(column, m.toColumn) << m.what;
  }
}

TEST(MoveGridCursor, ArrowsWalkTheFifteenColoursAsOneRing) {
  int row = 16, column = 31;  // colour 15
  // Turns a position back into a colour: row 16 in the right column is 8 + 16 - 10 + 1 = 15.
  auto colour = [&] { return (column == 10 ? 0 : 8) + row - 10 + 1; };
  // Starting on 15, the first Down must wrap to 1. Fifteen steps visit each colour once and end on
  // 15 again, which is where the second loop starts.
  for (int expected = 1; expected <= 15; ++expected) {
    MoveGridCursor(kDown, row, column, 21, 10, 17, 16, 10, 31);
    EXPECT_EQ(colour(), expected);
  }
  // Going back up crosses from 9 at the top of the right column to 8 at the bottom of the left
  // one.
  for (int expected = 14; expected >= 1; --expected) {
    MoveGridCursor(kUp, row, column, 21, 10, 17, 16, 10, 31);
    EXPECT_EQ(colour(), expected);
  }
}

}  // namespace
}  // namespace maker
