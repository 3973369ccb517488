// The screen as a monitor shows it: the attribute frame turned into RGB pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "services/display.h"

namespace services {

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row
};

// Text mode is drawn at 720 x 400 (9 x 16 cells), each graphics mode at its native size.
// The text cursor is drawn when the display shows it and cursorOn is true (its blink phase).
void RenderFrame(const Display& display, Frame& out, bool cursorOn = true);

}  // namespace services
