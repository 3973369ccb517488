// Sixel images read back by a reader of the published format, independent of the writer:
// every pixel in its colour (as percentages of each channel), any width and height.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "hosts/terminal/private/sixel.h"
#include "support/sixel_reader.h"

namespace hosts::terminal {
namespace {

using Decoded = support::Sixel;
using support::Percentages;

Decoded Decode(const std::string& image) { return support::ReadSixel(image); }

TEST(Sixel, EveryPixelInItsColourAtAnySize) {
  constexpr std::array<std::uint32_t, 5> kColours = {0x000000, 0x0000AA, 0xAA5500, 0xFFFF55,
                                                     0xFFFFFF};
  // Heights 1, 23 and 182 use only part of their last band (1, 5 and 2 rows); 6 fills one band
  // exactly.
  for (const auto& [width, height] :
       {std::pair{1, 1}, std::pair{37, 23}, std::pair{170, 182}, std::pair{8, 6}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      // Runs of one colour, stripes and single pixels.
      pixels[i] =
          kColours[(i / 7 + (i % static_cast<std::size_t>(width)) / 3 + i % 2) % kColours.size()];
    }
    const Decoded d = Decode(EncodeSixel(pixels, width, height));
    ASSERT_EQ(d.width, width);
    ASSERT_EQ(d.height, height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      ASSERT_EQ(d.pixels[i], Percentages(pixels[i])) << "pixel " << i;
    }
  }
}

TEST(Sixel, MoreColoursThanRegistersShowAsTheNearest) {
  std::vector<std::uint32_t> pixels;
  for (std::uint32_t i = 0; i < 256; ++i) pixels.push_back(i << 8);        // every green
  // Starting at 1 avoids repeating 0x00FF00, so the row has 300 different colours.
  for (std::uint32_t i = 1; i <= 44; ++i) pixels.push_back(0x00FF00 | i);  // a touch of blue
  const Decoded d = Decode(EncodeSixel(pixels, 300, 1));
  EXPECT_EQ(d.pixels[10], Percentages(10 << 8));
  // Pixel 299 is 0x00FF2C, whose own blue would read as 17 percent, not 0.
  EXPECT_EQ(d.pixels[299], Percentages(0x00FF00)) << "the nearest of the first 256";
}

// A terminal of 16 registers (a VT340's): the image defines no more, and the 17th colour
// shows as the nearest of the first 16.
TEST(Sixel, ATerminalsFewerRegistersAreAllTheImageUses) {
  std::vector<std::uint32_t> pixels;
  for (std::uint32_t i = 0; i < 16; ++i) pixels.push_back(i * 0x111111);  // greys
  pixels.push_back(0x121212);
  const std::string image = EncodeSixel(pixels, 17, 1, 16);
  EXPECT_EQ(image.find("#16;"), std::string::npos);
  const Decoded d = Decode(image);
  EXPECT_EQ(d.pixels[16], Percentages(0x111111));
}

TEST(Sixel, NothingForAnEmptyPicture) {
  EXPECT_EQ(EncodeSixel({}, 0, 0), "");
  const std::vector<std::uint32_t> tooFew(3);
  EXPECT_EQ(EncodeSixel(tooFew, 2, 2), "");
}

}  // namespace
}  // namespace hosts::terminal
