// Looking modes up by grid row and by code.
#include "imagefile/mode_table.h"

#include <algorithm>

#include "base/display_image.h"

namespace imagefile {

// Turns grid rows and mode codes into entries of the fixed mode table, whose order is the grid's
// row order.
const ModeEntry& ModeAtRow(int row) {
  const int index = std::clamp(row, kFirstModeRow, kLastModeRow) - kFirstModeRow;
  return kModeTable[static_cast<std::size_t>(index)];
}

const ModeEntry* FindMode(char code) {
  const char upper = (code >= 'a' && code <= 'z') ? static_cast<char>(code - 'a' + 'A') : code;
  const auto* found = std::find_if(kModeTable.begin(), kModeTable.end(),
                                   [upper](const ModeEntry& e) { return e.code == upper; });
  return found == kModeTable.end() ? nullptr : found;
}

int RowOfMode(char code) {
  const ModeEntry* mode = FindMode(code);
  // The entry's distance from the table's start is its row offset: 'c' finds 'C' at index 4, which
  // is row 7.
  return mode == nullptr ? 0 : kFirstModeRow + static_cast<int>(mode - kModeTable.data());
}

int ImageWords(const ModeEntry& mode) {
  return static_cast<int>(base::ImageWords(mode.BoxWidth(), mode.BoxHeight(), mode.planes));
}

}  // namespace imagefile
