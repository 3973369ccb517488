// Reading back the sixel images the terminal host writes, by the published format and
// independently of the writer: the raster size and every pixel in its colour (as
// percentages of each channel).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace support {

struct Sixel {
  int width = 0, height = 0;               // from the raster attributes
  std::vector<std::array<int, 3>> pixels;  // percentages; {-1, -1, -1} where nothing was drawn
  const std::array<int, 3>& At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

inline int SixelNumber(const std::string& s, std::size_t& at) {
  int n = 0;
  while (at < s.size() && s[at] >= '0' && s[at] <= '9') n = n * 10 + (s[at++] - '0');
  return n;
}

// `image` is the whole DCS string, from ESC P to ESC \.
inline Sixel ReadSixel(const std::string& image) {
  Sixel d;
  EXPECT_TRUE(image.starts_with("\x1BP0;1;0q")) << "P2 = 1: pixels not drawn stay as they were";
  EXPECT_TRUE(image.ends_with("\x1B\\"));
  std::size_t at = image.find('q') + 1;
  std::map<int, std::array<int, 3>> palette;
  int colour = 0, x = 0, band = 0;
  while (at < image.size() && image[at] != '\x1B') {
    const char c = image[at];
    if (c == '"') {
      ++at;
      SixelNumber(image, at), ++at, SixelNumber(image, at), ++at;
      d.width = SixelNumber(image, at), ++at;
      d.height = SixelNumber(image, at);
      d.pixels.assign(static_cast<std::size_t>(d.width) * d.height, {-1, -1, -1});
    } else if (c == '#') {
      ++at;
      colour = SixelNumber(image, at);
      if (at < image.size() && image[at] == ';') {
        ++at;
        EXPECT_EQ(SixelNumber(image, at), 2) << "colours as RGB percentages";
        std::array<int, 3> rgb{};
        for (int& channel : rgb) ++at, channel = SixelNumber(image, at);
        palette[colour] = rgb;
      }
    } else if (c == '$') {
      x = 0, ++at;
    } else if (c == '-') {
      x = 0, ++band, ++at;
    } else {
      int count = 1;
      if (c == '!') ++at, count = SixelNumber(image, at);
      const int bits = image[at++] - '?';
      for (int i = 0; i < count; ++i, ++x) {
        for (int b = 0; b < 6; ++b) {
          const int y = band * 6 + b;
          if ((bits >> b) & 1) {
            EXPECT_LT(x, d.width);
            EXPECT_LT(y, d.height);
            if (x < d.width && y < d.height)
              d.pixels[static_cast<std::size_t>(y) * d.width + x] = palette.at(colour);
          }
        }
      }
    }
  }
  return d;
}

inline std::array<int, 3> Percentages(std::uint32_t rgb) {
  return {static_cast<int>((((rgb >> 16) & 255) * 100 + 127) / 255),
          static_cast<int>((((rgb >> 8) & 255) * 100 + 127) / 255),
          static_cast<int>(((rgb & 255) * 100 + 127) / 255)};
}

}  // namespace support
