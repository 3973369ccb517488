// Graphics screens drawn in block symbols keep what PRINT wrote readable: every cell that
// still shows its printed character goes to the terminal as that character, in its colours,
// and the picture is drawn in symbols around it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "hosts/terminal/private/terminal_cells.h"
#include "hosts/terminal/private/terminal_picture.h"
#include "pc/display/display.h"
#include "pc/display/render.h"

namespace hosts::terminal {

// Where a graphics screen goes in symbols on a terminal of `rows` x `columns` cells: one
// terminal cell for each cell of the screen's text grid, centred, so that text keeps its
// places; a grid taller (or wider) than the terminal is squeezed into it.
PictureArea SymbolArea(int rows, int columns, const pc::Display& display);

// True when the cell (1-based) of a graphics screen still shows what PRINT wrote there: the
// glyph of its character in its colour on attribute 0, pixel for pixel. A PUT, LINE or PSET
// over it since then makes it part of the picture.
bool ShowsPrintedText(const pc::Display& display, int row, int column);

// A character image that PUT placed anywhere on the screen and that still shows the glyph
// of its character, in one attribute on another; and the cell of the symbols it is shown in.
struct PlacedCharacter {
  pc::PlacedImage place;
  std::uint8_t ch = ' ';
  std::uint8_t fg = 0;  // attributes
  std::uint8_t bg = 0;
  int row = 0;  // the cell of a `rows` x `columns` area under most of its pixels
  int column = 0;
  int ruleRow = -1;  // a row and a column of the image that a rule drawn over it took
  int ruleColumn = -1;
  constexpr bool operator==(const PlacedCharacter&) const = default;
};

// The placed images that the symbols of a `rows` x `columns` area show as their characters:
// those whose pixels are still a glyph of the font of their size (the graphics font, else
// the ROM font) in one attribute on another, or would be but for a rule drawn across them
// (a row or a column of one colour), in a cell where no printed text shows. Where
// two fall in one cell, the later PUT's is kept, as it would be drawn over the other.
std::vector<PlacedCharacter> PlacedCharacters(const pc::Display& display, int rows, int columns);

// Paints each character's image in `frame` (the display rendered at its own size) in its
// background colour, so that the symbols around the character show nothing of it.
void EraseCharacters(const pc::Display& display, std::span<const PlacedCharacter> characters,
                     pc::Frame& frame);

// Puts the printed text over `symbols`, the whole screen drawn in block symbols, and the
// characters whose glyphs cells show exactly, in one colour on attribute 0 (character images
// PUT on the grid), then `characters` in their cells. Where the grid is squeezed, each
// terminal row shows the first of its screen rows that holds text.
void OverlayPrintedText(const pc::Display& display, CellGrid& symbols,
                        std::span<const PlacedCharacter> characters = {});

}  // namespace hosts::terminal
