// Creating an image file: the mode-and-range grid, the colour grid, entering the image mode,
// and the capture and writing of the file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace maker {

struct Maker;

struct Create {
  int selectedModeRow = 5;                    // grid row 3 to 8 of the accepted mode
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

void SelectModeAndRanges(Maker& m);
// One routine serves both grids; row and column are updated in place.
void MoveGridCursor(int key, int& row, int& column, int step, int top, int bottom,
                    int lastRowOfRightColumn, int left, int right);
void SelectColours(Maker& m);
// The file name the current choices produce.
std::string BuildFileName(const Maker& m);
// Enter the graphics mode of currentFileName's third character, under the mode-failure trap.
void EnterImageMode(Maker& m);
// Draw, capture and write every chosen character; flag is set true when the review is
// declined.
void CreateImageFile(Maker& m, std::int16_t& flag);
void SetDrawColour(Maker& m, bool review);

}  // namespace maker
