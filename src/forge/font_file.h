// Another font's glyphs for the capture: any bitmap font FreeType reads (BDF, PCF, TrueType
// with bitmap strikes) and the console's PC screen fonts (PSF 1 and 2), also gzipped.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "pc/display/glyphs.h"

namespace forge {

// The 256 CP437 glyphs of one cell size, in the layout of the ROM fonts' tables.
struct LoadedFont {
  int width = 0;
  int height = 0;
  std::vector<std::uint16_t> rows;  // rows[code * height + y], leftmost pixel the high bit
  std::array<bool, 256> lacking{};  // codes the font has no glyph for: drawn blank
  bool widened = false;             // 8 columns made 9, as the MDA and Hercules cards do
  std::array<bool, 256> cut{};      // codes whose glyph reaches past the cell: those pixels lost
  pc::Font View() const { return pc::Font{width, height, rows}; }
};

// The font's glyphs in a width x height cell. A 9 x 14 cell also takes a font of 8 x 14,
// widened: the ninth column blank, except for the line-drawing characters 192 to 223, which
// repeat their eighth. Throws Failure naming the file and what is wrong: not a font, a
// damaged or cut-short one, no bitmaps, none of that cell size (with the sizes it has), or an
// encoding that is neither Unicode nor code page 437.
LoadedFont LoadFontFile(const std::filesystem::path& file, int width, int height);

// An 8-column font made 9 columns wide by the rule above.
LoadedFont WidenToNineColumns(const LoadedFont& font);

}  // namespace forge
