// The terminal's screen as cells, and the writer that brings it from what it shows to what
// it should show by writing only the cells that changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/display/display.h"

namespace hosts::terminal {

// How colours reach the terminal: its 16 standard colours (whose looks its palette decides),
// the nearest of the 256-colour palette's cube and grey ramp (colours 16-255, the same in
// every terminal), or exact 24-bit ones.
enum class ColourDepth { Sixteen, Palette256, TrueColour };

struct TermCell {
  char32_t ch = U' ';
  std::uint32_t fg = 0xAAAAAA;  // 0xRRGGBB
  std::uint32_t bg = 0x000000;
  bool underline = false;  // a monochrome monitor's underlined attribute
  constexpr bool operator==(const TermCell&) const = default;
};

// A block of cells to show, row by row.
struct CellGrid {
  int rows = 0;
  int columns = 0;
  std::vector<TermCell> cells;
  const TermCell& At(int row, int column) const {  // 0-based
    return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                 static_cast<std::size_t>(column)];
  }
};

// What the terminal shows, as far as the writer knows.
struct TermScreen {
  ColourDepth depth = ColourDepth::Sixteen;
  int rows = 24;  // the terminal's size
  int columns = 80;
  std::vector<std::optional<TermCell>> shown;  // rows * columns; nullopt: not known
  std::optional<std::uint32_t> penFg;          // the colours the next character gets
  std::optional<std::uint32_t> penBg;
  std::optional<bool> penUnderline;
  int cursorRow = -1;  // 0-based; -1 when not known
  int cursorColumn = -1;
  std::optional<bool> cursorShown;
};

// The text grid of the display as cells: CP437 as Unicode, and each cell's colours and
// underline as the monitor shows them (LookOf).
void TextModeCells(const pc::Display& display, CellGrid& out);

// A terminal of this size that shows nothing known: after a clear or a resize.
void ResetScreen(TermScreen& screen, int rows, int columns);

// Append to `out` what makes the terminal show `grid` with its top-left cell at (top, left),
// writing only cells that differ from what it shows.
void WriteCells(TermScreen& screen, const CellGrid& grid, int top, int left, std::string& out);

// Show the cursor at (row, column), 0-based, or hide it.
void PlaceCursor(TermScreen& screen, std::optional<std::pair<int, int>> at, std::string& out);

// Clear the terminal to its default colours (the pen is reset first).
void ClearTerminal(TermScreen& screen, std::string& out);

// The colour of the 256-colour palette's cube (16-231) or grey ramp (232-255) nearest to rgb.
int Nearest256(std::uint32_t rgb);

// The OSC 4 sequences that make the terminal's 16 standard colours the PC's (ANSI colour 4
// #0000AA, not a terminal's own #0000EE), and the OSC 104 one that puts its own back.
std::string PcPaletteSequences();
inline constexpr std::string_view kTerminalPaletteBack = "\x1B]104\x1B\\";

// The SGR parameters of a colour as this depth writes it ("38;2;r;g;b", "38;5;n" or "91").
std::string ColourParameters(ColourDepth depth, std::uint32_t rgb, bool background);

}  // namespace hosts::terminal
