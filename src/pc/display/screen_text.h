// What a screen reads as, cell by cell: the text of a text screen, and of a graphics screen
// what PRINT wrote (while its pixels are still that glyph) and the character images PUT
// placed that still show a glyph. The terminal host draws graphics screens in symbols around
// it; the web page gives it to assistive technology.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/display/display.h"

namespace pc {

// True when the cell (1-based) of a graphics screen still shows what PRINT wrote there: the
// glyph of its character in its colour on attribute 0, pixel for pixel. A PUT, LINE or PSET
// over it since then makes it part of the picture.
bool ShowsPrintedText(const Display& display, int row, int column);

// What a cell (1-based) of a graphics screen reads as: its printed character while that is
// intact, else the character whose glyph its pixels are, in one attribute on attribute 0 (a
// character image PUT onto the text grid), else nothing.
std::optional<Cell> CellText(const Display& display, int row, int column);

// A character image that PUT placed anywhere on the screen and that still shows the glyph
// of its character, in one attribute on another; and the cell of an area it is read in.
struct PlacedCharacter {
  PlacedImage place;
  std::uint8_t ch = ' ';
  std::uint8_t fg = 0;  // attributes
  std::uint8_t bg = 0;
  int row = 0;  // the cell of a `rows` x `columns` area under most of its pixels
  int column = 0;
  int ruleRow = -1;  // a row and a column of the image that a rule drawn over it took
  int ruleColumn = -1;
  constexpr bool operator==(const PlacedCharacter&) const = default;
};

// The placed images that a `rows` x `columns` area of cells reads as their characters:
// those whose pixels are still a glyph of the font of their size (the graphics font, else
// the ROM font) in one attribute on another, or would be but for a rule drawn across them
// (a row or a column of one colour), in a cell where no printed text shows. Where
// two fall in one cell, the later PUT's is kept, as it would be drawn over the other.
std::vector<PlacedCharacter> PlacedCharacters(const Display& display, int rows, int columns);

// The rows of the grid that a graphics screen's character images stand on: its text rows,
// or more where most images are lower than its cells and of a font's size (8 x 8 images on
// a screen of 8 x 14 cells, laid out as 43 rows).
int CharacterGridRows(const Display& display);

// The whole screen as its text grid reads, row by row (display.rows x display.columns
// cells): a text screen's cells as they are; on a graphics screen each cell's CellText, and
// the placed characters in the cells under them, later ones over earlier ones. A cell that
// reads as nothing (picture) is a blank on attribute 0.
std::vector<Cell> ScreenCells(const Display& display);

}  // namespace pc
