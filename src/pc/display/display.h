// The state of the emulated display: what the video memory holds, never colours on a monitor.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "pc/display/glyphs.h"

namespace pc {

// The display adapter the PC is fitted with; it decides what SCREEN, WIDTH and PALETTE accept.
enum class Adapter { All, Vga, Ega, Cga, Hercules, Mda };

// One cell of the text grid: the character and its attributes as PRINT left them.
struct Cell {
  std::uint8_t ch = 32;
  std::uint8_t fg = 7;  // 0-15 (16-31 blink in text mode)
  std::uint8_t bg = 0;  // 0-7 in text mode, as shown
  constexpr bool operator==(const Cell&) const = default;
};

// Where a PUT placed an image of at most one character cell's size (x, y its top-left
// pixel). Hosts that show no pixels read those that still show a glyph as characters.
struct PlacedImage {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  constexpr bool operator==(const PlacedImage&) const = default;
};

// The most places a display keeps: the oldest go first (a screen of 80 x 60 cells has 4800).
inline constexpr std::size_t kPlacedImagesKept = 6000;

struct Display {
  Adapter adapter = Adapter::All;
  bool monochrome = false;  // a Hercules or MDA monitor: text shows black, normal and bright

  int mode = 0;     // the SCREEN number: 0, 2, 3, 9 or 12
  int width = 720;  // pixels of the picture (text mode: as drawn, 720 x 400)
  int height = 400;
  int rows = 25;  // the text grid
  int columns = 80;
  int cellWidth = 9;  // the character cell of the text grid's font
  int cellHeight = 16;

  std::vector<Cell> text;  // rows * columns cells, row by row
  int cursorRow = 1;       // 1-based
  int cursorColumn = 1;
  bool cursorVisible = false;
  bool pendingWrap = false;  // text reached column 80; the next character wraps first

  std::uint8_t fg = 7;  // the current COLOR attributes
  std::uint8_t bg = 0;

  std::vector<std::uint8_t> pixels;  // width * height attributes; empty in text mode
  // Another font for the graphics modes' text in its own cell size, in place of the ROM
  // font of that size; its rows belong to whoever set it and must outlive the display.
  std::optional<Font> graphicsFont;

  // What each attribute is mapped to in the current mode: a standard colour number 0-15
  // (text mode, SCREEN 2 and 3), an EGA colour 0-63 (SCREEN 9) or a DAC value
  // 65536 * blue + 256 * green + red with 6-bit channels (SCREEN 12).
  std::array<std::uint32_t, 16> paletteMap{};
  std::array<std::uint32_t, 16> rgb{};  // each attribute as 0xRRGGBB now

  // The cell-sized images PUT placed since the screen was last cleared, in PUT's order (a
  // PUT at a place already recorded moves that record to the end).
  std::vector<PlacedImage> placed;

  std::uint64_t version = 0;  // advances with every change a viewer could see

  const Cell& At(int row, int column) const { return text[CellIndex(row, column)]; }
  Cell& At(int row, int column) { return text[CellIndex(row, column)]; }
  std::size_t CellIndex(int row, int column) const {  // 1-based, as LOCATE counts
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns) +
           static_cast<std::size_t>(column - 1);
  }
  bool Graphics() const { return mode != 0; }
};

// The actions of PUT.
enum class Verb { Pset, Preset, And, Or, Xor };

// ---- The display's statements, as free functions over its state. ----
// Each raises BasicError 5 where the mode or the adapter refuses, and advances `version`
// whenever something a viewer could see changed.

// The power-on state: SCREEN 0, 80 x 25, COLOR 7, 0, cursor at 1, 1 and hidden (a compiled
// program shows no text cursor until it asks for one with LOCATE , , 1).
void InitDisplay(Display& display, Adapter adapter);

void SetScreen(Display& display, int mode);              // SCREEN mode
void SetWidth(Display& display, int columns, int rows);  // WIDTH columns, rows
void SetColor(Display& display, std::optional<int> fg, std::optional<int> bg);  // COLOR
void SetPalette(Display& display, int attribute, std::int32_t colour);          // PALETTE a, c
void ResetPalette(Display& display);                                            // PALETTE

void LocateCursor(Display& display, std::optional<int> row, std::optional<int> column,
                  std::optional<int> cursor);  // LOCATE
void ClearScreen(Display& display);            // CLS
// PRINT text; (CP437 bytes, no line end). `bell` runs for each code 7, which prints nothing.
void PrintText(Display& display, std::string_view text, const std::function<void()>& bell = {});
void EndLine(Display& display);            // the line end of PRINT
void TabTo(Display& display, int column);  // PRINT TAB(column);

void SetPixel(Display& display, int x, int y, std::optional<int> attribute);  // PSET
int PixelAt(const Display& display, int x, int y);  // POINT: -1 off the screen
void DrawLine(Display& display, int x1, int y1, int x2, int y2,
              std::optional<int> attribute);  // LINE, clipped
// The words GET (x1, y1)-(x2, y2) stores for a box of that size in the current mode.
std::size_t ImageWords(const Display& display, int boxWidth, int boxHeight);
void GetImage(const Display& display, int x1, int y1, int x2, int y2, std::span<std::int16_t> array,
              std::size_t index);  // GET
void PutImage(Display& display, int x, int y, std::span<const std::int16_t> array,
              std::size_t index, Verb verb);  // PUT

}  // namespace pc
