// The six graphics modes an image file can be made in: the code that stands third in a file
// name, the capture box of one character cell, the size of one image slot, the grid's texts,
// and how the mode is entered. Both programs take every per-mode value from here.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace imagefile {

struct ModeEntry {
  char code;     // third character of every file name of this mode
  int lastWord;  // index of the last word of one image slot
  int boxRight;  // the capture box: (0, 0) to (boxRight, boxBottom)
  int boxBottom;
  std::string_view label;  // the grid's text (shown padded to kLabelWidth)
  std::string_view help;   // first help line under the grid (kHelpWidth)
  // Entering the mode: SCREEN screen, then WIDTH 80, textRows unless it is 0.
  int screen;
  int textRows;
  std::string_view modeNumberText;  // the screen number as the failure notice names it
  int cellHeight;                   // the text cell's height in pixels
  std::string_view rowsText;        // the text rows as a review title names them
  int planes;                       // bits per pixel of the image layout: 1 or 4
  std::string_view analysisLabel;   // the mode as a file's analysis names it: "9, 25-ROW"

  int SlotWords() const { return lastWord + 1; }
  int BoxWidth() const { return boxRight + 1; }
  int BoxHeight() const { return boxBottom + 1; }
  bool TakesColours() const { return planes > 1; }
};

inline constexpr std::size_t kLabelWidth = 13;
inline constexpr std::size_t kHelpWidth = 76;

// The grid shows the modes on screen rows 3 to 8, and the code indexes them by that row.
inline constexpr int kFirstModeRow = 3;
inline constexpr int kLastModeRow = 8;

// Laid out by hand: one mode to an entry of four lines.
// clang-format off
inline constexpr std::array<ModeEntry, 6> kModeTable{{
    {.code = '2', .lastWord = 10, .boxRight = 7, .boxBottom = 7, .label = " 2",
     .help = "This supports CGA, EGA and VGA with bright white (color 15) characters.",
     .screen = 2, .textRows = 0, .modeNumberText = "2", .cellHeight = 8,
     .rowsText = "", .planes = 1, .analysisLabel = "2"},
    {.code = '3', .lastWord = 15, .boxRight = 8, .boxBottom = 13, .label = " 3",
     .help = "This supports Hercules graphics with white (color 7) characters only.",
     .screen = 3, .textRows = 0, .modeNumberText = "3", .cellHeight = 14,
     .rowsText = "", .planes = 1, .analysisLabel = "3 (Hercules)"},
    {.code = '9', .lastWord = 29, .boxRight = 7, .boxBottom = 13, .label = " 9, 25 ROWS",
     .help = "This supports EGA and VGA with character colors 1 to 15.",
     .screen = 9, .textRows = 0, .modeNumberText = "9", .cellHeight = 14,
     .rowsText = "25", .planes = 4, .analysisLabel = "9, 25-ROW"},
    {.code = 'P', .lastWord = 17, .boxRight = 7, .boxBottom = 7, .label = " 9, 43 ROWS",
     .help = "This supports EGA (WIDTH 80, 43) and VGA with character colors 1 to 15.",
     .screen = 9, .textRows = 43, .modeNumberText = "9", .cellHeight = 8,
     .rowsText = "43", .planes = 4, .analysisLabel = "9, 43-ROW"},
    {.code = 'C', .lastWord = 62, .boxRight = 7, .boxBottom = 15, .label = "12, 30 ROWS",
     .help = "This supports VGA with character colors 1 to 15.",
     .screen = 12, .textRows = 0, .modeNumberText = "12", .cellHeight = 16,
     .rowsText = "30", .planes = 4, .analysisLabel = "12, 30-ROW"},
    {.code = 'S', .lastWord = 32, .boxRight = 7, .boxBottom = 7, .label = "12, 60 ROWS",
     .help = "This supports VGA (WIDTH 80, 60) with character colors 1 to 15.",
     .screen = 12, .textRows = 60, .modeNumberText = "12", .cellHeight = 8,
     .rowsText = "60", .planes = 4, .analysisLabel = "12, 60-ROW"},
}};
// clang-format on

// The second help line: under mode "2" the palette note, under every other mode the space note.
inline constexpr std::string_view kPaletteNote =
    "For EGA or VGA, any color (1 to 15) can be invoked with a PALETTE statement.";
inline constexpr std::string_view kSpaceNote = "ASCII value 32, a space, is always pre-selected.";

// The entry on grid row 3 to 8 (a row outside clamps to the nearest).
const ModeEntry& ModeAtRow(int row);
// The entry of a mode code (upper or lower case), or nullptr for a code no mode has.
const ModeEntry* FindMode(char code);
// The grid row of a mode code, or 0 for a code no mode has.
int RowOfMode(char code);
// The words GET stores for the mode's capture box: 6, 16, 30, 18, 34 and 18.
int ImageWords(const ModeEntry& mode);

}  // namespace imagefile
