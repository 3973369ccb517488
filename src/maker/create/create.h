// Creating an image file: the mode-and-range grid, the colour grid, entering the image mode,
// and the capture and writing of the file.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "imagefile/file_name.h"
#include "imagefile/mode_table.h"
#include "pc/keyboard/key.h"

namespace pc {
class Machine;
}

namespace maker {

struct Maker;

struct Create {
  int selectedModeRow = 5;  // grid row 3 to 8 of the accepted mode
  // rangeChosen[row][range]: rows 3 to 8, ranges 1 to 7
  std::array<std::array<bool, 8>, 9> rangeChosen{};
  std::string keyHelpLine;

  // set by EnterImageMode
  int imageLastWord = 0;
  int cellHeight = 8;
  std::string rowsText;

  // colour selection: colourChosen[grid row - colourGridTop][column], rows 0 to 8
  std::array<std::array<bool, 2>, 9> colourChosen{};
  int colourGridTop = 0;
  int maxColours = 0;
  int drawColour = 15;

  // shared with the analysis and the review
  int charCount = 0;
  bool colourMode = false;
  int colourCount = 0;
  std::string currentFileName;

  std::vector<std::int16_t> imageArray;  // first subscript fastest
};

// ---- the mode-and-range grid ----
void SelectModeAndRanges(Maker& m);
// One routine serves both grids; row and column are updated in place.
void MoveGridCursor(pc::Scan key, int& row, int& column, int step, int top, int bottom,
                    int lastRowOfRightColumn, int left, int right);
// The characters of range 1 to 7 from the cursor row down, with the substitution note of
// range 1.
void ShowRangeCharacters(Maker& m, int range);
// The characters of the ranges chosen for selectedModeRow, from the cursor position.
void ShowSelection(Maker& m);

// ---- the colour grid ----
void SelectColours(Maker& m);
// The colour number of a colour-grid cell: column 0 holds 1 to 8, column 1 holds 9 to 15.
inline int ColourOfCell(int gridRow, int column) { return column * 8 + gridRow + 1; }

// How many of the fifteen colours are chosen.
int ChosenColourCount(const Create& c);

// ---- the name ----
// The mode, ranges and colours of the current choice.
imagefile::NameContents CurrentChoice(const Maker& m);
// The file name the current choices produce.
std::string BuildFileName(const Maker& m);

// ---- the image mode and the capture ----
// Enter the graphics mode of currentFileName's third character, under the mode-failure trap.
void EnterImageMode(Maker& m);
// Draw, capture and write every chosen character; flag is set true when the review is
// declined. A file that cannot be written is reported and the menu comes back.
void CreateImageFile(Maker& m, std::int16_t& flag);
// Draw and capture every chosen character of one layer in drawColour.
void CaptureColourLayer(Maker& m, int layer);
// The drawing colour of the capture (review false), or the colours and the title of one
// layer in the review (review true).
void SetDrawColour(Maker& m, bool review);

// ---- the same capture without the screens around it ----
// The foreground of the capture in one screen mode: attribute `colour` on black.
void SetCaptureColour(pc::Machine& pc, int screen, int colour);
// Print each slot's character at the top-left cell and GET the cell into its slot of the
// layer starting at word `layerStart`. The display must be in the mode.
void CaptureSlots(pc::Machine& pc, const imagefile::ModeEntry& mode,
                  const imagefile::RangeSet& ranges, std::span<std::int16_t> array,
                  std::size_t layerStart);
// The whole body of the file a choice names: enters the mode, captures every layer and
// returns to 80 x 25 text mode. For tools and tests that need real image files.
std::vector<std::int16_t> CaptureImageBody(pc::Machine& pc,
                                           const imagefile::NameContents& contents);
// Captures the body and writes it under its name, as the maker does; returns the name.
std::string MakeImageFile(pc::Machine& pc, const imagefile::NameContents& contents);

}  // namespace maker
