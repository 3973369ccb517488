// The five ROM fonts, from the tables glyphgen rasterizes at build time.
#include "pc/display/glyphs.h"

#include <array>

namespace pc {

namespace glyph_tables {
extern const std::uint16_t kCga8x8[256 * 8];
extern const std::uint16_t kEga8x14[256 * 14];
extern const std::uint16_t kVga8x16[256 * 16];
extern const std::uint16_t kMda9x14[256 * 14];
extern const std::uint16_t kVga9x16[256 * 16];
}  // namespace glyph_tables

namespace {

// N comes from the table itself, so the span covers all of it; height must equal N / 256 (2048 /
// 256 = 8 for 8x8), because glyph c starts at c * height.
template <std::size_t N>
Font MakeFont(int width, int height, const std::uint16_t (&rows)[N]) {
  return Font{width, height, std::span<const std::uint16_t>(rows, N)};
}

}  // namespace

const Font& FontFor(int cellWidth, int cellHeight) {
  // Built on the first call and kept, so returned references stay valid and GlyphIndex can tell
  // fonts apart by their rows pointer.
  static const std::array<Font, 5> kFonts = {
      MakeFont(8, 8, glyph_tables::kCga8x8),   MakeFont(8, 14, glyph_tables::kEga8x14),
      MakeFont(8, 16, glyph_tables::kVga8x16), MakeFont(9, 14, glyph_tables::kMda9x14),
      MakeFont(9, 16, glyph_tables::kVga9x16),
  };
  for (const Font& font : kFonts) {
    if (font.width == cellWidth && font.height == cellHeight) return font;
  }
  // The 8x8 entry must stay first for this fallback; FontOfSize compares the returned size to
  // detect it.
  return kFonts[0];
}

}  // namespace pc
