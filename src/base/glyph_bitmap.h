// A one-bit bitmap drawn into a glyph of the glyph tables: the step that turns a font's
// rendered character (FreeType's, a font file's) into the rows the display draws with.
#pragma once

#include <cstdint>
#include <span>

namespace base {

// Rows `pitch` bytes apart; the leftmost pixel of a row is the high bit of its first byte.
struct MonoBitmap {
  std::span<const std::uint8_t> bytes;
  int width = 0;
  int rows = 0;
  int pitch = 0;
};

// Sets the bitmap's lit pixels in one glyph of a cell `cellWidth` pixels wide and
// glyph.size() rows high: bitmap pixel (0, 0) lands on cell pixel (left, top); row y is
// glyph[y], pixel x its bit cellWidth - 1 - x. Lit pixels outside the cell are dropped and
// counted. A bitmap whose bytes cannot hold its rows is drawn as far as they reach.
int DrawMonoBitmap(const MonoBitmap& bitmap, int left, int top, int cellWidth,
                   std::span<std::uint16_t> glyph);

}  // namespace base
