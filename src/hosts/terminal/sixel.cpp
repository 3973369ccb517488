// The sixel encoder. Each band of six pixel rows is written once per colour it holds: the
// colour's register, then for each column a character whose six bits say which of the band's
// pixels take that colour, runs of one character shortened to "!count".
#include "hosts/terminal/private/sixel.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include <fmt/format.h>

namespace hosts::terminal {
namespace {

constexpr int kBand = 6;
constexpr auto kRegisters = static_cast<std::size_t>(kSixelRegisters);

// The colour registers a picture needs, and each pixel's register.
struct Palette {
  std::size_t room = kRegisters;  // the registers the terminal has
  std::vector<std::uint32_t> colours;
  int RegisterOf(std::uint32_t rgb) {
    if (!colours.empty() && colours[last] == rgb) return static_cast<int>(last);
    for (std::size_t i = 0; i < colours.size(); ++i) {
      if (colours[i] == rgb) return static_cast<int>(last = i);
    }
    if (colours.size() < room) {
      colours.push_back(rgb);
      return static_cast<int>(last = colours.size() - 1);
    }
    return Nearest(rgb);
  }

 private:
  std::size_t last = 0;
  int Nearest(std::uint32_t rgb) const {
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < colours.size(); ++i) {
      int distance = 0;
      for (const int shift : {16, 8, 0}) {
        const int d = static_cast<int>((rgb >> shift) & 0xFFU) -
                      static_cast<int>((colours[i] >> shift) & 0xFFU);
        distance += d * d;
      }
      if (distance < bestDistance) {
        best = static_cast<int>(i);
        bestDistance = distance;
      }
    }
    return best;
  }
};

int Percent(std::uint32_t rgb, int shift) {
  return static_cast<int>((((rgb >> shift) & 0xFFU) * 100 + 127) / 255);
}

// One run of a sixel character.
void PutRun(std::string& out, char sixel, int count) {
  if (count > 3) {
    fmt::format_to(std::back_inserter(out), "!{}{}", count, sixel);
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

}  // namespace

std::string EncodeSixel(std::span<const std::uint32_t> pixels, int width, int height,
                        int registerCount) {
  std::string out;
  if (width <= 0 || height <= 0 ||
      pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return out;
  }
  Palette palette;
  palette.room = static_cast<std::size_t>(std::clamp(registerCount, 2, kSixelRegisters));
  std::vector<std::uint8_t> registers(pixels.size());
  for (std::size_t i = 0; i < registers.size(); ++i) {
    registers[i] = static_cast<std::uint8_t>(palette.RegisterOf(pixels[i]));
  }
  // Pixels not drawn keep what is under them (P2 = 1); every pixel is drawn here.
  fmt::format_to(std::back_inserter(out), "\x1BP0;1;0q\"1;1;{};{}", width, height);
  for (std::size_t i = 0; i < palette.colours.size(); ++i) {
    const std::uint32_t c = palette.colours[i];
    fmt::format_to(std::back_inserter(out), "#{};2;{};{};{}", i, Percent(c, 16), Percent(c, 8),
                   Percent(c, 0));
  }
  const auto w = static_cast<std::size_t>(width);
  std::vector<std::uint8_t> bits(kRegisters * w);  // per register, the six bits of each column
  std::array<bool, kRegisters> used{};
  for (int top = 0; top < height; top += kBand) {
    std::fill(bits.begin(), bits.end(), std::uint8_t{0});
    used.fill(false);
    const int rows = std::min(kBand, height - top);
    for (int r = 0; r < rows; ++r) {
      const std::uint8_t* row = registers.data() + static_cast<std::size_t>(top + r) * w;
      for (std::size_t x = 0; x < w; ++x) {
        bits[row[x] * w + x] |= static_cast<std::uint8_t>(1U << r);
        used[row[x]] = true;
      }
    }
    bool first = true;
    for (std::size_t reg = 0; reg < palette.colours.size(); ++reg) {
      if (!used[reg]) continue;
      if (!first) out += '$';  // back to the band's first column for the next colour
      first = false;
      fmt::format_to(std::back_inserter(out), "#{}", reg);
      const std::uint8_t* column = bits.data() + reg * w;
      std::size_t end = w;
      while (end > 0 && column[end - 1] == 0) --end;  // nothing of this colour to the right
      for (std::size_t x = 0; x < end;) {
        std::size_t run = x + 1;
        while (run < end && column[run] == column[x]) ++run;
        PutRun(out, static_cast<char>('?' + column[x]), static_cast<int>(run - x));
        x = run;
      }
    }
    if (top + kBand < height) out += '-';
  }
  out += "\x1B\\";
  return out;
}

}  // namespace hosts::terminal
