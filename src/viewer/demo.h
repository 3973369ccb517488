// The screen-mode demonstration: the mode table, the image store and the drawing of one
// demonstration screen from character images.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "imagefile/mode_table.h"
#include "pc/machine.h"

namespace viewer {

struct Viewer;

// One row of the demonstration's mode table.
struct DemoMode {
  char letter;
  int mode;
  bool tall;
  std::string_view imageFile;
  std::string_view colourFile;   // empty: no colour pass
  std::string_view colourLabel;  // the colour pass's label
  char imageCode;                // the mode's code in file names: slot size and capture box
  double xScale;
  double yScale;
  int rowCount;          // 8-pixel logical rows the screen is laid out on
  int shortRuleLastRow;  // the last row whose rule stops short of the table
  int lastLabelRow;      // the last row with a label and a rule
  int lineGap;           // extra device pixels between explanation lines
};

// The row of a mode (2, 3, 9 or 12) and variant; nullptr for any other mode.
const DemoMode* FindDemoMode(int mode, bool tall);

struct Demo {
  const DemoMode* modeRow = nullptr;
  bool planarImages = false;  // four planes an image (SCREEN 9 and 12), else one
  std::string imageFile;
  std::string colourFile;
  std::string colourLabel = "15.";
  std::string modeNote;
  int imageWords = 1;
  double xScale = 1;
  double yScale = 1;
  int rowCount = 25;
  int shortRuleLastRow = 24;
  int lastLabelRow = 25;
  int lineGap = 3;

  // the pen of the character images
  std::string workText;
  int textX = 0;
  double penX = 0;
  double penY = 0;
  int charIndex = 1;

  // the image of character c fills words c * imageWords to c * imageWords + imageWords - 1
  std::vector<std::int16_t> demoImages = std::vector<std::int16_t>(1, 0);
};

// Switch to the chosen mode and load its file into the store (first pass), or prepare the
// colour pass; may clear demoReady.
void SetUpDemo(Viewer& v);
// Draw the whole screen, run the colour step and wait for the key that ends it.
void DrawDemo(Viewer& v);
// Every image and line of the screen (DrawDemo's drawing, without its completion).
void DrawDemoScreen(Viewer& v);

// The image of character code at the pen, with PRESET (reverse video) or PSET.
void PutImageCode(Viewer& v, std::uint8_t code, pc::Verb verb);
// The image of workText[charIndex] at the pen.
void PutImageChar(Viewer& v, pc::Verb verb);
// workText, 8 logical pixels per character from textX, on the pen's line.
void PutImageText(Viewer& v, pc::Verb verb);

// How a load filled the store.
enum class LoadFit { Complete, Short, Long };
LoadFit ClassifyLoad(const base::BloadResult& result, std::size_t storeBytes);
// Load a file into the store, never past its end. Raises what BLOAD raises.
LoadFit LoadDemoStore(Viewer& v, std::string_view file);
// A file shorter or longer than the store is said on row 24 until a key.
void ReportLoadFit(Viewer& v, LoadFit fit, std::string_view file);
// The notice for a file that did not fill the store exactly (empty for a complete one).
std::string LoadFitNotice(LoadFit fit, std::string_view file);

}  // namespace viewer
