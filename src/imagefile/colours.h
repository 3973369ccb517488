// The names of the sixteen standard colour numbers, as the colour grid, the review titles and
// the analysis show them.
#pragma once

#include <array>
#include <string_view>

namespace imagefile {

inline constexpr int kColourCount = 15;  // foreground colours 1 to 15

// Chosen colours, indexed 1 to 15 (element 0 unused).
using ColourSet = std::array<bool, kColourCount + 1>;

// The name of foreground colour 1 to 15 ("Bright Green"); "" for any other number.
std::string_view ColourName(int colour);
// The sample panel's name of background 0 to 7, with its leading space (" Black"); "" else.
std::string_view BackgroundName(int background);

}  // namespace imagefile
