// Keys that make a choice on the maker's two grids: a mode, its ranges and its colours.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace support {

// The grid starts on mode "9" (row 5) in range 2.
inline std::string ModeKeys(char mode) {
  switch (mode) {
    case '2': return "Up Up ";
    case '3': return "Up ";
    case 'P': return "Down ";
    case 'C': return "Down Down ";
    case 'S': return "Down Down Down ";
    default: return "";
  }
}

inline std::string RangeKeys(const std::set<int>& ranges) {
  std::string keys = "Left ";
  for (int r = 1; r <= 7; ++r) {
    if (ranges.count(r) != 0) keys += "Space ";
    if (r < 7) keys += "Right ";
  }
  return keys + "Enter ";
}

// The colour grid starts on colour 15; each colour is reached and left again from there.
inline std::string ColourKeys(const std::vector<int>& colours) {
  std::string keys;
  for (int n : colours) {
    if (n >= 9) {
      for (int i = n; i < 15; ++i) keys += "Up ";
      keys += "Space ";
      for (int i = n; i < 15; ++i) keys += "Down ";
    } else {
      keys += "Down ";
      for (int i = 1; i < n; ++i) keys += "Down ";
      keys += "Space ";
      for (int i = 1; i < n; ++i) keys += "Up ";
      keys += "Up ";
    }
  }
  return colours.empty() ? keys : keys + "Enter ";
}

// The keys of a whole choice, from the start of the mode grid to the end of the colour grid.
inline std::string ChoiceKeys(char mode, const std::set<int>& ranges,
                              const std::vector<int>& colours) {
  return ModeKeys(mode) + RangeKeys(ranges) + ColourKeys(colours);
}

}  // namespace support
