// Graphics screens drawn in block symbols keep what PRINT wrote readable: every cell that
// still shows its printed character goes to the terminal as that character, in its colours,
// and so does every character image PUT placed (as the screen reads, pc/display/screen_text.h);
// the picture is drawn in symbols around them.
#pragma once

#include <span>

#include "hosts/terminal/private/terminal_cells.h"
#include "hosts/terminal/private/terminal_picture.h"
#include "pc/display/display.h"
#include "pc/display/render.h"
#include "pc/display/screen_text.h"

namespace hosts::terminal {

// Where a graphics screen goes in symbols on a terminal of `rows` x `columns` cells: one
// terminal cell for each cell of the screen's text grid, centred, so that text keeps its
// places; a grid taller (or wider) than the terminal is squeezed into it.
PictureArea SymbolArea(int rows, int columns, const pc::Display& display);

// Paints each character's image in `frame` (the display rendered at its own size) in its
// background colour, so that the symbols around the character show nothing of it.
void EraseCharacters(const pc::Display& display, std::span<const pc::PlacedCharacter> characters,
                     pc::Frame& frame);

// Puts the printed text over `symbols`, the whole screen drawn in block symbols, and the
// characters whose glyphs cells show exactly, in one colour on attribute 0 (character images
// PUT on the grid), then `characters` in their cells. Where the grid is squeezed, each
// terminal row shows the first of its screen rows that holds text.
void OverlayPrintedText(const pc::Display& display, CellGrid& symbols,
                        std::span<const pc::PlacedCharacter> characters = {});

}  // namespace hosts::terminal
