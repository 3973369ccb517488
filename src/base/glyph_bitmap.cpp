/*
 * Lays the lit pixels of a packed one-bit bitmap over a glyph's row words by OR, so pixels already
 * set there stay set.
 */
#include "base/glyph_bitmap.h"

namespace base {

int DrawMonoBitmap(const MonoBitmap& bitmap, int left, int top, int cellWidth,
                   std::span<std::uint16_t> glyph) {
  if (bitmap.pitch <= 0 || bitmap.width <= 0 || bitmap.pitch < (bitmap.width + 7) / 8) return 0;
  const int height = static_cast<int>(glyph.size());
  int clipped = 0;
  for (int by = 0; by < bitmap.rows; ++by) {
    const std::size_t start = static_cast<std::size_t>(by) * static_cast<std::size_t>(bitmap.pitch);
    // The last row needs only its pixel bytes, not a full pitch, so missing padding does not lose
    // it.
    if (start + static_cast<std::size_t>((bitmap.width + 7) / 8) > bitmap.bytes.size()) break;
    const int y = top + by;
    for (int bx = 0; bx < bitmap.width; ++bx) {
      if (((bitmap.bytes[start + static_cast<std::size_t>(bx / 8)] >> (7 - bx % 8)) & 1) == 0)
        continue;
      const int x = left + bx;
      if (x < 0 || x >= cellWidth || y < 0 || y >= height) {
        ++clipped;
        continue;
      }
      // In a cell 8 wide, x = 0 sets bit 7.
      glyph[static_cast<std::size_t>(y)] |= static_cast<std::uint16_t>(1U << (cellWidth - 1 - x));
    }
  }
  return clipped;
}

}  // namespace base
