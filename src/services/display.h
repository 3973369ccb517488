// The state of the emulated display: what the video memory holds, never colours on a monitor.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace services {

// The display adapter the PC is fitted with; it decides what SCREEN, WIDTH and PALETTE accept.
enum class Adapter { All, Vga, Ega, Cga, Hercules, Mda };

// One cell of the text grid: the character and its attributes as PRINT left them.
struct Cell {
  std::uint8_t ch = 32;
  std::uint8_t fg = 7;  // 0-15 (16-31 blink in text mode)
  std::uint8_t bg = 0;  // 0-7 in text mode, as shown
  constexpr bool operator==(const Cell&) const = default;
};

struct Display {
  Adapter adapter = Adapter::All;
  bool monochrome = false;  // a Hercules or MDA monitor: text shows black, normal and bright

  int mode = 0;                 // the SCREEN number: 0, 2, 3, 9 or 12
  int width = 720;              // pixels of the picture (text mode: as drawn, 720 x 400)
  int height = 400;
  int rows = 25;                // the text grid
  int columns = 80;
  int cellWidth = 9;            // the character cell of the text grid's font
  int cellHeight = 16;

  std::vector<Cell> text;       // rows * columns cells, row by row
  int cursorRow = 1;            // 1-based
  int cursorColumn = 1;
  bool cursorVisible = false;
  bool pendingWrap = false;     // text reached column 80; the next character wraps first

  std::uint8_t fg = 7;          // the current COLOR attributes
  std::uint8_t bg = 0;

  std::vector<std::uint8_t> pixels;  // width * height attributes; empty in text mode

  // What each attribute is mapped to in the current mode: a standard colour number 0-15
  // (text mode, SCREEN 2 and 3), an EGA colour 0-63 (SCREEN 9) or a DAC value
  // 65536 * blue + 256 * green + red with 6-bit channels (SCREEN 12).
  std::array<std::uint32_t, 16> paletteMap{};
  std::array<std::uint32_t, 16> rgb{};  // each attribute as 0xRRGGBB now

  std::uint64_t version = 0;    // advances with every change a viewer could see

  const Cell& At(int row, int column) const {
    return text[static_cast<std::size_t>((row - 1) * columns + (column - 1))];
  }
};

}  // namespace services
