// Fonts for the capture. Console fonts (PSF 1 and 2) are read here, with their Unicode
// tables; everything else goes to FreeType, which must find a bitmap strike of the cell size.
// Every file is read through zlib, so gzipped fonts read as plain ones. Glyphs are looked up
// by the Unicode character each CP437 code shows.
#include "forge/font_file.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "forge/forge.h"
#include "base/cp437.h"
#include "base/utf8.h"

namespace forge {
namespace {

constexpr std::size_t kLongestFont = 16 << 20;
constexpr int kWidestCell = 16;
// Bounds on a console font's header, so that its sizes multiply without overflow.
constexpr std::size_t kMostGlyphs = 65536;
constexpr std::size_t kLargestGlyph = 4096;  // a row of the glyph tables is one 16-bit word

std::string Bytes(const std::filesystem::path& file) {
  const std::unique_ptr<gzFile_s, decltype(&gzclose)> in(gzopen(file.c_str(), "rb"), &gzclose);
  if (!in) throw Failure(fmt::format("{}: cannot be read: {}", file.string(), std::strerror(errno)));
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const int n = gzread(in.get(), buffer, sizeof buffer);
    if (n < 0) throw Failure(fmt::format("{}: cannot be read: damaged compressed data", file.string()));
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > kLongestFont) throw Failure(fmt::format("{}: is too large for a font", file.string()));
  }
  return bytes;
}

std::uint32_t Little(std::string_view b, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i)
    value = value << 8 | static_cast<std::uint8_t>(b[at + static_cast<std::size_t>(i)]);
  return value;
}

std::string SizeText(int width, int height) { return fmt::format("{} x {}", width, height); }

[[noreturn]] void WrongSize(const std::filesystem::path& file, const std::string& has, int width,
                            int height) {
  throw Failure(fmt::format("{}: has cells of {} pixels; the mode needs {}", file.string(), has,
                            SizeText(width, height)));
}

// ---- PC screen fonts ----

struct ScreenFont {
  int width = 8;
  int height = 0;
  std::size_t glyphs = 0;
  std::size_t glyphBytes = 0;
  std::size_t firstGlyph = 0;
  std::map<char32_t, std::size_t> byCharacter;  // from the Unicode table; empty without one
};

// PSF 1: a glyph count flag, 8-pixel rows, a table of 16-bit characters per glyph.
std::optional<ScreenFont> ReadPsf1(std::string_view b) {
  if (b.size() < 4 || static_cast<std::uint8_t>(b[0]) != 0x36 || static_cast<std::uint8_t>(b[1]) != 0x04)
    return std::nullopt;
  ScreenFont f;
  const auto mode = static_cast<std::uint8_t>(b[2]);
  f.height = static_cast<std::uint8_t>(b[3]);
  f.glyphs = (mode & 1) != 0 ? 512 : 256;
  f.glyphBytes = static_cast<std::size_t>(f.height);
  f.firstGlyph = 4;
  std::size_t at = f.firstGlyph + f.glyphs * f.glyphBytes;
  if ((mode & 2) != 0)
    for (std::size_t glyph = 0; glyph < f.glyphs && at + 1 < b.size(); at += 2) {
      const std::uint32_t c = Little(b, at, 2);
      if (c == 0xFFFF) ++glyph;
      else if (c != 0xFFFE) f.byCharacter.emplace(static_cast<char32_t>(c), glyph);
    }
  return f;
}

// PSF 2: a header of its own, rows of whole bytes, a table of UTF-8 characters per glyph.
std::optional<ScreenFont> ReadPsf2(std::string_view b) {
  if (b.size() < 32 || Little(b, 0, 4) != 0x864AB572) return std::nullopt;
  ScreenFont f;
  f.firstGlyph = Little(b, 8, 4);
  const std::uint32_t flags = Little(b, 12, 4);
  f.glyphs = Little(b, 16, 4);
  f.glyphBytes = Little(b, 20, 4);
  f.height = static_cast<int>(Little(b, 24, 4));
  f.width = static_cast<int>(Little(b, 28, 4));
  if (f.glyphs > kMostGlyphs || f.glyphBytes > kLargestGlyph) return f;  // refused when read
  std::size_t at = f.firstGlyph + f.glyphs * f.glyphBytes;
  if ((flags & 1) != 0)
    for (std::size_t glyph = 0; glyph < f.glyphs && at < b.size();) {
      const auto byte = static_cast<std::uint8_t>(b[at]);
      if (byte == 0xFF) { ++glyph; ++at; continue; }
      if (byte == 0xFE) { ++at; continue; }
      const services::Utf8Step step = services::FirstUtf8(b.substr(at));
      if (step.character) f.byCharacter.emplace(*step.character, glyph);
      at += std::max<std::size_t>(step.length, 1);
    }
  return f;
}

LoadedFont FromScreenFont(const std::filesystem::path& file, std::string_view b,
                          const ScreenFont& f, int width, int height) {
  if (f.width != width || f.height != height) WrongSize(file, SizeText(f.width, f.height), width, height);
  const std::size_t rowBytes = (static_cast<std::size_t>(f.width) + 7) / 8;
  if (f.glyphs > kMostGlyphs || f.glyphBytes > kLargestGlyph ||
      f.glyphBytes < rowBytes * static_cast<std::size_t>(f.height) ||
      f.firstGlyph + f.glyphs * f.glyphBytes > b.size())
    throw Failure(fmt::format("{}: is not a complete console font", file.string()));
  LoadedFont font{width, height, std::vector<std::uint16_t>(256 * static_cast<std::size_t>(height), 0)};
  for (int code = 0; code < 256; ++code) {
    std::optional<std::size_t> glyph;
    if (f.byCharacter.empty()) glyph = static_cast<std::size_t>(code);
    else if (const auto it = f.byCharacter.find(services::Cp437ToUnicode(static_cast<std::uint8_t>(code)));
             it != f.byCharacter.end())
      glyph = it->second;
    if (!glyph || *glyph >= f.glyphs) continue;
    for (int y = 0; y < height; ++y) {
      std::uint32_t bits = 0;
      const std::size_t row = f.firstGlyph + *glyph * f.glyphBytes + static_cast<std::size_t>(y) * rowBytes;
      for (std::size_t i = 0; i < rowBytes; ++i) bits = bits << 8 | static_cast<std::uint8_t>(b[row + i]);
      bits >>= rowBytes * 8 - static_cast<std::size_t>(width);  // the leftmost pixel in bit width - 1
      font.rows[static_cast<std::size_t>(code * height + y)] = static_cast<std::uint16_t>(bits);
    }
  }
  return font;
}

// ---- everything FreeType reads ----

struct FreeTypeLibrary {
  FT_Library library = nullptr;
  FreeTypeLibrary() {
    if (FT_Init_FreeType(&library) != 0) throw Failure("FreeType cannot start");
  }
  ~FreeTypeLibrary() { FT_Done_FreeType(library); }
  FreeTypeLibrary(const FreeTypeLibrary&) = delete;
  FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
};

struct Face {
  FT_Face face = nullptr;
  ~Face() { if (face != nullptr) FT_Done_Face(face); }
};

LoadedFont FromFreeType(const std::filesystem::path& file, const std::string& bytes, int width,
                        int height) {
  FreeTypeLibrary ft;
  Face f;
  if (FT_New_Memory_Face(ft.library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                         static_cast<FT_Long>(bytes.size()), 0, &f.face) != 0)
    throw Failure(fmt::format("{}: is not a font FreeType or the console can read", file.string()));
  if (!FT_HAS_FIXED_SIZES(f.face) || f.face->num_fixed_sizes == 0)
    throw Failure(fmt::format("{}: has no bitmap strikes (an outline font); give a bitmap font: "
                              "BDF, PCF, PSF or TrueType with bitmap strikes", file.string()));
  std::string sizes;
  std::optional<int> match;
  for (int i = 0; i < f.face->num_fixed_sizes; ++i) {
    if (FT_Select_Size(f.face, i) != 0) continue;
    const int w = static_cast<int>(f.face->size->metrics.max_advance >> 6);
    const int h = f.face->available_sizes[i].height;
    sizes += (sizes.empty() ? "" : ", ") + SizeText(w, h);
    if (w == width && h == height && !match) match = i;
  }
  if (!match) WrongSize(file, sizes, width, height);
  FT_Select_Size(f.face, *match);
  const bool unicode = FT_Select_Charmap(f.face, FT_ENCODING_UNICODE) == 0;
  const int ascender = static_cast<int>(f.face->size->metrics.ascender >> 6);
  LoadedFont font{width, height, std::vector<std::uint16_t>(256 * static_cast<std::size_t>(height), 0)};
  for (int code = 0; code < 256; ++code) {
    const FT_ULong character =
        unicode ? services::Cp437ToUnicode(static_cast<std::uint8_t>(code)) : static_cast<FT_ULong>(code);
    const FT_UInt index = FT_Get_Char_Index(f.face, character);
    if (index == 0 || FT_Load_Glyph(f.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
    const FT_GlyphSlot slot = f.face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // A damaged font can give a glyph no pixels, or rows shorter than its width says.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO || bitmap.buffer == nullptr ||
        bitmap.pitch < static_cast<int>((bitmap.width + 7) / 8))
      continue;
    for (unsigned int by = 0; by < bitmap.rows; ++by) {
      const int y = ascender - slot->bitmap_top + static_cast<int>(by);
      if (y < 0 || y >= height) continue;
      const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(by) * bitmap.pitch;
      for (unsigned int bx = 0; bx < bitmap.width; ++bx) {
        const int x = slot->bitmap_left + static_cast<int>(bx);
        if (x < 0 || x >= width || ((row[bx / 8] >> (7 - bx % 8)) & 1) == 0) continue;
        font.rows[static_cast<std::size_t>(code * height + y)] |=
            static_cast<std::uint16_t>(1U << (width - 1 - x));
      }
    }
  }
  return font;
}

}  // namespace

LoadedFont LoadFontFile(const std::filesystem::path& file, int width, int height) {
  if (width > kWidestCell) throw Failure("cells wider than 16 pixels are not drawn");
  const std::string bytes = Bytes(file);
  if (const auto psf = ReadPsf1(bytes)) return FromScreenFont(file, bytes, *psf, width, height);
  if (const auto psf = ReadPsf2(bytes)) return FromScreenFont(file, bytes, *psf, width, height);
  return FromFreeType(file, bytes, width, height);
}

}  // namespace forge
