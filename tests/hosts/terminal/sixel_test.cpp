// Sixel images read back by a reader of the published format, independent of the writer:
// every pixel in its colour (as percentages of each channel), any width and height.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "hosts/terminal/private/sixel.h"

namespace hosts::terminal {
namespace {

struct Decoded {
  int width = 0, height = 0;               // from the raster attributes
  std::vector<std::array<int, 3>> pixels;  // percentages; {-1, -1, -1} where nothing was drawn
};

int Number(const std::string& s, std::size_t& at) {
  int n = 0;
  while (at < s.size() && s[at] >= '0' && s[at] <= '9') n = n * 10 + (s[at++] - '0');
  return n;
}

Decoded Decode(const std::string& image) {
  Decoded d;
  EXPECT_TRUE(image.starts_with("\x1BP0;1;0q")) << "P2 = 1: pixels not drawn stay as they were";
  EXPECT_TRUE(image.ends_with("\x1B\\"));
  std::size_t at = image.find('q') + 1;
  std::map<int, std::array<int, 3>> palette;
  int colour = 0, x = 0, band = 0;
  while (at < image.size() && image[at] != '\x1B') {
    const char c = image[at];
    if (c == '"') {
      ++at;
      Number(image, at), ++at, Number(image, at), ++at;
      d.width = Number(image, at), ++at;
      d.height = Number(image, at);
      d.pixels.assign(static_cast<std::size_t>(d.width * d.height), {-1, -1, -1});
    } else if (c == '#') {
      ++at;
      colour = Number(image, at);
      if (at < image.size() && image[at] == ';') {
        ++at;
        EXPECT_EQ(Number(image, at), 2) << "colours as RGB percentages";
        std::array<int, 3> rgb{};
        for (int& channel : rgb) ++at, channel = Number(image, at);
        palette[colour] = rgb;
      }
    } else if (c == '$') {
      x = 0, ++at;
    } else if (c == '-') {
      x = 0, ++band, ++at;
    } else {
      int count = 1;
      if (c == '!') ++at, count = Number(image, at);
      const int bits = image[at++] - '?';
      for (int i = 0; i < count; ++i, ++x) {
        for (int b = 0; b < 6; ++b) {
          const int y = band * 6 + b;
          if ((bits >> b) & 1) {
            EXPECT_LT(x, d.width);
            EXPECT_LT(y, d.height);
            if (x < d.width && y < d.height)
              d.pixels[static_cast<std::size_t>(y * d.width + x)] = palette.at(colour);
          }
        }
      }
    }
  }
  return d;
}

std::array<int, 3> Percentages(std::uint32_t rgb) {
  return {static_cast<int>((((rgb >> 16) & 255) * 100 + 127) / 255),
          static_cast<int>((((rgb >> 8) & 255) * 100 + 127) / 255),
          static_cast<int>(((rgb & 255) * 100 + 127) / 255)};
}

TEST(Sixel, EveryPixelInItsColourAtAnySize) {
  constexpr std::array<std::uint32_t, 5> kColours = {0x000000, 0x0000AA, 0xAA5500, 0xFFFF55,
                                                     0xFFFFFF};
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
  for (std::uint32_t i = 1; i <= 44; ++i) pixels.push_back(0x00FF00 | i);  // a touch of blue
  const Decoded d = Decode(EncodeSixel(pixels, 300, 1));
  EXPECT_EQ(d.pixels[10], Percentages(10 << 8));
  EXPECT_EQ(d.pixels[299], Percentages(0x00FF00)) << "the nearest of the first 256";
}

TEST(Sixel, NothingForAnEmptyPicture) {
  EXPECT_EQ(EncodeSixel({}, 0, 0), "");
  const std::vector<std::uint32_t> tooFew(3);
  EXPECT_EQ(EncodeSixel(tooFew, 2, 2), "");
}

}  // namespace
}  // namespace hosts::terminal
