// The image of a character as the maker captures it, for tests of what a screen of placed
// images reads as.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/display/display.h"

namespace support {

// The image of `ch` in attribute `colour`: printed at the top-left cell, taken with GET, the
// screen cleared again.
inline std::vector<std::int16_t> CharacterImage(pc::Display& d, char ch, int colour) {
  pc::SetColor(d, colour, std::nullopt);
  pc::LocateCursor(d, 1, 1, std::nullopt);
  pc::PrintText(d, std::string(1, ch));
  std::vector<std::int16_t> image(pc::ImageWords(d, d.cellWidth, d.cellHeight));
  pc::GetImage(d, 0, 0, d.cellWidth - 1, d.cellHeight - 1, image, 0);
  pc::ClearScreen(d);
  return image;
}

}  // namespace support
