// The screen as a monitor shows it: the attribute frame turned into RGB pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/display/display.h"

namespace pc {

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row
};

// How the monitor shows one text cell: the attributes its lit and unlit pixels show in (each
// an index of display.rgb), and whether its bottom pixel row is lit as an underline. A colour
// monitor shows the cell's own attributes; a monochrome one knows only blank, reverse video,
// underlined and normal video, so 7 on 1 reads as light on black there.
struct CellLook {
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool underline = false;
  constexpr bool operator==(const CellLook&) const = default;
};
CellLook LookOf(const Display& display, const Cell& cell);

// The underline cursor of the VGA text mode: scan lines 13 and 14 of its 16-line cell.
inline constexpr int kCursorFirstLine = 13;
inline constexpr int kCursorLastLine = 14;

// Text mode is drawn at 720 x 400 (9 x 16 cells), each graphics mode at its native size.
// The text cursor is drawn when the display shows it and cursorOn is true (its blink phase).
void RenderFrame(const Display& display, Frame& out, bool cursorOn = true);

}  // namespace pc
