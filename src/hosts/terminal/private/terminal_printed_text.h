// Graphics screens drawn in block symbols keep what PRINT wrote readable: every cell that
// still shows its printed character goes to the terminal as that character, in its colours,
// and the picture is drawn in symbols around it.
#pragma once

#include "pc/display/display.h"
#include "hosts/terminal/private/terminal_cells.h"
#include "hosts/terminal/private/terminal_picture.h"

namespace services {

// Where a graphics screen goes in symbols on a terminal of `rows` x `columns` cells: one
// terminal cell for each cell of the screen's text grid, centred, so that text keeps its
// places; a grid taller (or wider) than the terminal is squeezed into it.
PictureArea SymbolArea(int rows, int columns, const Display& display);

// True when the cell (1-based) of a graphics screen still shows what PRINT wrote there: the
// glyph of its character in its colour on attribute 0, pixel for pixel. A PUT, LINE or PSET
// over it since then makes it part of the picture.
bool ShowsPrintedText(const Display& display, int row, int column);

// Puts the printed text over `symbols`, the whole screen drawn in block symbols, and the
// characters whose glyphs cells show exactly, in one colour on attribute 0 (character images
// PUT on the grid). Where the grid is squeezed, each terminal row shows the first of its
// screen rows that holds text.
void OverlayPrintedText(const Display& display, CellGrid& symbols);

}  // namespace services
