// glyphgen OUT.cpp CGA.ttf EGA8.ttf VGA8.ttf MDA.ttf VGA9.ttf
//
// Rasterizes the TrueType conversions of the PC ROM fonts into the glyph tables the display
// draws with. Each font is drawn by FreeType monochrome and unhinted at units-per-em / 100
// pixels, so one font unit grid step is one ROM pixel; the cell's top row lies ascender / 100
// pixels above the baseline. Pixels outside the cell are dropped.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "base/glyph_bitmap.h"

namespace {

struct CellFont {
  const char* symbol;  // the table's name in the generated source
  int width;
  int height;
};

// In the order of the command line.
constexpr std::array<CellFont, 5> kFonts = {{
    {"kCga8x8", 8, 8},
    {"kEga8x14", 8, 14},
    {"kVga8x16", 8, 16},
    {"kMda9x14", 9, 14},
    {"kVga9x16", 9, 16},
}};

struct LibraryCloser {
  void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

struct Raster {
  std::vector<std::uint16_t> rows;  // 256 glyphs x height rows, leftmost pixel highest bit
  int clipped = 0;                  // lit pixels that fell outside the cell
  std::vector<int> missing;         // codes the font has no glyph for
};

// Draws one glyph into its cell; returns false when FreeType cannot render it.
bool DrawGlyph(FT_Face face, const CellFont& cell, int ascent, std::uint8_t code, Raster& out) {
  if (code == 0) return true;  // the ROM's code 0 is blank
  const char32_t u = base::Cp437ToUnicode(code);
  const FT_UInt index = FT_Get_Char_Index(face, u);
  if (index == 0) {
    out.missing.push_back(code);
    return true;
  }
  if (FT_Load_Glyph(
          face, index,
          FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) {
    return false;
  }
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return bitmap.rows == 0;
  if (bitmap.buffer == nullptr) return bitmap.rows == 0;
  const std::size_t base = static_cast<std::size_t>(code) * static_cast<std::size_t>(cell.height);
  const base::MonoBitmap mono{
      std::span(bitmap.buffer, static_cast<std::size_t>(bitmap.rows) *
                                   static_cast<std::size_t>(std::max(bitmap.pitch, 0))),
      static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), bitmap.pitch};
  out.clipped += base::DrawMonoBitmap(
      mono, slot->bitmap_left, ascent - slot->bitmap_top, cell.width,
      std::span(out.rows).subspan(base, static_cast<std::size_t>(cell.height)));
  return true;
}

bool RasterizeFont(FT_Library lib, const char* path, const CellFont& cell, Raster& out) {
  FT_Face raw = nullptr;
  if (FT_New_Face(lib, path, 0, &raw) != 0) {
    std::cerr << "glyphgen: cannot load the font " << path << "\n";
    return false;
  }
  const Face face(raw);
  const int units = face->units_per_EM;
  const int ascent = face->ascender / 100;
  if (units < 100 || FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(units / 100)) != 0) {
    std::cerr << "glyphgen: " << path << " is not a pixel font of 100 units a pixel\n";
    return false;
  }
  std::cerr << "glyphgen: " << path << ": " << units << " units/em, ascender " << face->ascender
            << ", descender " << face->descender << ", advance " << face->max_advance_width
            << " -> " << cell.width << "x" << cell.height << " cell, baseline at row " << ascent
            << "\n";
  // A font of another cell (say the fonts given in the wrong order) would be cut to pieces.
  const int fontHeight = (face->ascender - face->descender) / 100;
  const int fontWidth = face->max_advance_width / 100;
  if (fontHeight != cell.height || fontWidth != cell.width) {
    std::cerr << "glyphgen: " << path << " has " << fontWidth << "x" << fontHeight
              << " cells, not the " << cell.width << "x" << cell.height << " expected here\n";
    return false;
  }
  out.rows.assign(std::size_t{256} * static_cast<std::size_t>(cell.height), 0);
  for (int code = 0; code < 256; ++code) {
    if (!DrawGlyph(face.get(), cell, ascent, static_cast<std::uint8_t>(code), out)) {
      std::cerr << "glyphgen: " << path << ": cannot render code " << code << "\n";
      return false;
    }
  }
  if (!out.missing.empty()) {
    std::cerr << "glyphgen: " << path << " has no glyph for CP437 code(s)";
    for (const int code : out.missing) std::cerr << " " << code;
    std::cerr << "\n";
    return false;
  }
  if (out.clipped > 0) {
    std::cerr << "glyphgen: " << path << ": " << out.clipped
              << " pixel(s) outside the cell dropped\n";
  }
  return true;
}

void WriteTable(std::ostream& os, const CellFont& cell, const Raster& raster) {
  os << "extern const std::uint16_t " << cell.symbol << "[" << raster.rows.size() << "] = {";
  for (std::size_t i = 0; i < raster.rows.size(); ++i) {
    if (i % static_cast<std::size_t>(cell.height) == 0) {
      os << "\n    /* " << i / static_cast<std::size_t>(cell.height) << " */";
    }
    os << " 0x" << std::hex << raster.rows[i] << std::dec << ",";
  }
  os << "\n};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 1 + 1 + static_cast<int>(kFonts.size())) {
    std::cerr << "usage: glyphgen OUT.cpp CGA.ttf EGA8.ttf VGA8.ttf MDA.ttf VGA9.ttf\n";
    return 2;
  }
  FT_Library raw = nullptr;
  if (FT_Init_FreeType(&raw) != 0) {
    std::cerr << "glyphgen: FreeType cannot start\n";
    return 1;
  }
  const Library lib(raw);

  std::ostringstream src;
  src << "// Generated by glyphgen from the PC ROM fonts at build time. Do not edit.\n"
         "#include <cstdint>\n\nnamespace pc::glyph_tables {\n\n";
  for (std::size_t i = 0; i < kFonts.size(); ++i) {
    Raster raster;
    if (!RasterizeFont(lib.get(), argv[2 + i], kFonts[i], raster)) return 1;
    WriteTable(src, kFonts[i], raster);
  }
  src << "}  // namespace pc::glyph_tables\n";

  // Written whole or not at all, so that a failed run leaves no half table for the build.
  const std::string outPath = argv[1];
  const std::string tmpPath = outPath + ".tmp";
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(outPath).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  {
    std::ofstream out(tmpPath, std::ios::binary | std::ios::trunc);
    out << src.str();
    if (!out.flush()) {
      std::cerr << "glyphgen: cannot write " << tmpPath << "\n";
      return 1;
    }
  }
  if (std::rename(tmpPath.c_str(), outPath.c_str()) != 0) {
    std::cerr << "glyphgen: cannot write " << outPath << "\n";
    std::remove(tmpPath.c_str());
    return 1;
  }
  return 0;
}
