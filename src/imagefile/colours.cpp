// The colour names as tables.
#include "imagefile/colours.h"

namespace imagefile {
namespace {

// Colour numbers become display names by indexing two constant tables, and each lookup checks its
// range first, so a number outside its table yields an empty view.
constexpr std::array<std::string_view, kColourCount + 1> kColourNames{
    "",           "Blue",           "Green",        "Cyan",
    "Red",        "Magenta",        "Brown",        "White",
    "Gray",       "Bright Blue",    "Bright Green", "Bright Cyan",
    "Bright Red", "Bright Magenta", "Yellow",       "High-intensity White"};

// Background 0 is a real name here, whereas element 0 of the foreground table is a filler that
// ColourName never reads.
constexpr std::array<std::string_view, 8> kBackgroundNames{
    " Black", " Blue", " Green", " Cyan", " Red", " Magenta", " Brown", " White"};

}  // namespace

std::string_view ColourName(int colour) {
  if (colour < 1 || colour > kColourCount) return {};
  return kColourNames[static_cast<std::size_t>(colour)];
}

std::string_view BackgroundName(int background) {
  if (background < 0 || background > 7) return {};
  return kBackgroundNames[static_cast<std::size_t>(background)];
}

}  // namespace imagefile
