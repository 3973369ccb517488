// The screen's text face for the page: what assistive technology reads of the canvas.
#pragma once

#include <string>

#include "pc/display/display.h"

namespace hosts::web {

// The screen as it reads (pc/display/screen_text.h): its rows in reading order as UTF-8,
// each `columns` characters, joined by '\n'; each cell's background attribute as one hex
// digit, row by row (what the page tells highlighted items by); the text cursor's cell
// (1-based), or 0, 0 when none shows.
struct TextFace {
  std::string text;
  std::string backgrounds;
  int rows = 0;
  int columns = 0;
  int cursorRow = 0;
  int cursorColumn = 0;
  bool operator==(const TextFace&) const = default;
};

TextFace TextFaceOf(const pc::Display& display);

}  // namespace hosts::web
