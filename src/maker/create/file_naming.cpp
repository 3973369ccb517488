// The maker's current choice as the name scheme sees it: the selected mode, the ranges of
// its row and the colours of the colour grid.
#include "maker/maker.h"

namespace maker {

imagefile::NameContents CurrentChoice(const Maker& m) {
  const Create& c = m.create;
  imagefile::NameContents contents;
  contents.modeCode = imagefile::ModeAtRow(c.selectedModeRow).code;
  contents.ranges = c.rangeChosen[static_cast<std::size_t>(c.selectedModeRow)];
  for (int gridRow = 0; gridRow < 8; ++gridRow)
    for (int column = 0; column < 2; ++column) {
      const int n = ColourOfCell(gridRow, column);
      if (n <= imagefile::kColourCount)
        contents.colours[static_cast<std::size_t>(n)] =
            c.colourChosen[static_cast<std::size_t>(gridRow)][static_cast<std::size_t>(column)];
    }
  return contents;
}

int ChosenColourCount(const Create& c) {
  int count = 0;
  for (int n = 1; n <= imagefile::kColourCount; ++n)
    if (c.colourChosen[static_cast<std::size_t>((n - 1) % 8)]
                      [static_cast<std::size_t>((n - 1) / 8)])
      ++count;
  return count;
}

std::string BuildFileName(const Maker& m) { return imagefile::BuildFileName(CurrentChoice(m)); }

}  // namespace maker
