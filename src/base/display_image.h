// The size of an image GET stores and PUT reads: two words of width and height, then each
// row as one run of ceil(width / 8) bytes per bit plane, the byte count padded to whole words.
#pragma once

#include <cstddef>

namespace base {

inline constexpr std::size_t kImageHeaderWords = 2;

constexpr std::size_t ImageRowBytes(int width) { return (static_cast<std::size_t>(width) + 7) / 8; }

constexpr std::size_t ImageDataBytes(int width, int height, int planes) {
  return ImageRowBytes(width) * static_cast<std::size_t>(planes) * static_cast<std::size_t>(height);
}

// The words of the image of a width x height box in a mode of `planes` bit planes.
constexpr std::size_t ImageWords(int width, int height, int planes) {
  return kImageHeaderWords + (ImageDataBytes(width, height, planes) + 1) / 2;
}

}  // namespace base
