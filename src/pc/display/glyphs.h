// The character shapes of the IBM PC ROM fonts, rasterized at build time.
#pragma once

#include <cstdint>
#include <span>

namespace pc {

// One font of 256 glyphs. Row y of glyph c is rows[c * height + y]; pixel x of that row is
// bit (width - 1 - x), so the leftmost pixel is the highest used bit.
struct Font {
  int width = 8;
  int height = 8;
  std::span<const std::uint16_t> rows;

  bool Pixel(std::uint8_t c, int x, int y) const {
    return ((rows[static_cast<std::size_t>(c) * static_cast<std::size_t>(height) +
                  static_cast<std::size_t>(y)] >>
             (width - 1 - x)) &
            1U) != 0;
  }
};

// The font of a character cell: 8x8 (CGA), 8x14 (EGA), 8x16 (VGA), 9x14 (MDA) or 9x16
// (VGA text mode). Any other size falls back to 8x8.
const Font& FontFor(int cellWidth, int cellHeight);

}  // namespace pc
