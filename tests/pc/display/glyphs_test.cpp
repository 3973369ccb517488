// Spot checks of the ROM fonts rasterized at build time.
#include "pc/display/glyphs.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace pc {
namespace {

// Slices single glyphs out of the font tables and compares them with bit patterns written by hand.
// Each test gets its table from FontFor by cell width and height, and Glyph copies one code's rows
// from it, one 16-bit value per pixel row. The last two tests check what the tables share: their
// size, the blank and solid codes, and the fallback for an unknown cell.
std::vector<std::uint16_t> Glyph(const Font& font, std::uint8_t c) {
  const auto first = font.rows.begin() + static_cast<std::ptrdiff_t>(c) * font.height;
  return {first, first + font.height};
}

TEST(Glyphs, TheVgaA) {
  // The A of the VGA ROM's 8 x 16 font.
  const std::vector<std::uint16_t> a = {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE,
                                        0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(Glyph(FontFor(8, 16), 'A'), a);
  // Column 0 is the cell's highest bit. Row 2 is 0x10, or 0001 0000, so column 3 is lit and column
  // 4 is not; a mirrored reading would swap the two results.
  EXPECT_TRUE(FontFor(8, 16).Pixel('A', 3, 2));
  EXPECT_FALSE(FontFor(8, 16).Pixel('A', 4, 2));
}

TEST(Glyphs, TheMdaYIsClippedToItsCell) {
  // The font's Y has a stray pixel above the cell; the cell keeps only the letter.
  const std::vector<std::uint16_t> y = {0x000, 0x000, 0x186, 0x186, 0x186, 0x0CC, 0x078,
                                        0x030, 0x030, 0x030, 0x078, 0x000, 0x000, 0x000};
  // Nine-dot rows use bits 8 to 0, hence the 16-bit values: 0x186 is 1 1000 0110, which lights
  // columns 0, 1, 6 and 7.
  EXPECT_EQ(Glyph(FontFor(9, 14), 'Y'), y);
}

TEST(Glyphs, CodeOneIsTheSmilingFace) {
  const std::vector<std::uint16_t> face = {0x7E, 0x81, 0xA5, 0x81, 0xBD, 0x99, 0x81, 0x7E};
  EXPECT_EQ(Glyph(FontFor(8, 8), 1), face);
}

TEST(Glyphs, EveryFontHasItsCellAndFullBlankAndSolidGlyphs) {
  for (const auto& [w, h] :
       std::array<std::pair<int, int>, 5>{{{8, 8}, {8, 14}, {8, 16}, {9, 14}, {9, 16}}}) {
    const Font& font = FontFor(w, h);
    // FontFor answers an unknown size with the 8 x 8 font, so a size that was not built would show
    // here.
    ASSERT_EQ(font.width, w);
    ASSERT_EQ(font.height, h);
    ASSERT_EQ(font.rows.size(), static_cast<std::size_t>(256 * h));
    // Only the low w bits belong to the cell: 0xFF for width 8, 0x1FF for width 9.
    const auto full = static_cast<std::uint16_t>((1U << w) - 1);
    EXPECT_EQ(Glyph(font, 0xDB), std::vector<std::uint16_t>(static_cast<std::size_t>(h), full))
        << w << "x" << h << ": the full block fills the cell";
    for (const std::uint8_t blank : {0, 32, 255}) {
      EXPECT_EQ(Glyph(font, blank), std::vector<std::uint16_t>(static_cast<std::size_t>(h), 0))
          << w << "x" << h << ": code " << int{blank};
    }
    int lit = 0;
    // Codes 1 to 254 are 254 codes; taking out the blank 32 leaves the 253 expected below.
    for (int c = 1; c < 255; ++c)
      lit += Glyph(font, static_cast<std::uint8_t>(c)) !=
             std::vector<std::uint16_t>(static_cast<std::size_t>(h), 0);
    EXPECT_EQ(lit, 253) << w << "x" << h << ": every code but 0, 32 and 255 draws something";
  }
}

TEST(Glyphs, AnUnknownCellFallsBackToEightByEight) { EXPECT_EQ(&FontFor(7, 7), &FontFor(8, 8)); }

}  // namespace
}  // namespace pc
