// Another font's glyphs for the capture: any bitmap font FreeType reads (BDF, PCF, TrueType
// with bitmap strikes) and the console's PC screen fonts (PSF 1 and 2), also gzipped.
#pragma once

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
  services::Font View() const { return services::Font{width, height, rows}; }
};

// The font's glyphs in a width x height cell. Throws Failure naming the file and why: not a
// font, no bitmaps, or none of that cell size (with the sizes it has).
LoadedFont LoadFontFile(const std::filesystem::path& file, int width, int height);

}  // namespace forge
