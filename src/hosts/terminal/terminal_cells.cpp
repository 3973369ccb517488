// Writing cells to a terminal. The writer remembers what each cell shows, where the cursor
// is and which colours the pen holds, so a change costs only the bytes of what changed: a
// cursor move, a colour change where the colour differs, and the characters.
#include "hosts/terminal/private/terminal_cells.h"

#include <array>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

#include "base/cp437.h"
#include "base/utf8.h"
#include "pc/display/adapters.h"
#include "pc/display/render.h"

namespace hosts::terminal {
namespace {

// The terminal colour number (ANSI order: red is 1, blue 4) of each of the PC's 16 colours.
constexpr std::array<int, 16> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// Unchanged cells this many or fewer between two changes are written again rather than
// jumped over: a cursor move costs more bytes.
constexpr int kRewriteGap = 4;

int Channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFFU); }

int NearestPcColour(std::uint32_t rgb) {
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (int i = 0; i < 16; ++i) {
    int distance = 0;
    for (const int shift : {16, 8, 0}) {
      const std::uint32_t pc = pc::StandardRgb(static_cast<std::uint32_t>(i));
      const int d = Channel(rgb, shift) - Channel(pc, shift);
      distance += d * d;
    }
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// The six levels of each channel of the 256-colour cube, and the grey ramp's 24 steps.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};
constexpr int kGreyFirst = 8;
constexpr int kGreyStep = 10;
constexpr int kGreySteps = 24;

int SquaredDistance(std::uint32_t rgb, int r, int g, int b) {
  const int dr = Channel(rgb, 16) - r;
  const int dg = Channel(rgb, 8) - g;
  const int db = Channel(rgb, 0) - b;
  return dr * dr + dg * dg + db * db;
}

int NearestCubeLevel(int value) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    if (std::abs(value - kCubeLevels[static_cast<std::size_t>(i)]) <
        std::abs(value - kCubeLevels[static_cast<std::size_t>(best)])) {
      best = i;
    }
  }
  return best;
}

std::size_t Index(const TermScreen& screen, int row, int column) {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(screen.columns) +
         static_cast<std::size_t>(column);
}

void MoveTo(TermScreen& screen, int row, int column, std::string& out) {
  if (screen.cursorRow == row && screen.cursorColumn == column) return;
  fmt::format_to(std::back_inserter(out), "\x1B[{};{}H", row + 1, column + 1);
  screen.cursorRow = row;
  screen.cursorColumn = column;
}

void SetPen(TermScreen& screen, const TermCell& cell, std::string& out) {
  std::string parameters;
  const auto add = [&parameters](std::string_view p) {
    if (!parameters.empty()) parameters += ';';
    parameters += p;
  };
  if (screen.penFg != cell.fg) add(ColourParameters(screen.depth, cell.fg, false));
  if (screen.penBg != cell.bg) add(ColourParameters(screen.depth, cell.bg, true));
  // A pen never set is taken as not underlining, as the terminal starts.
  if (screen.penUnderline.value_or(false) != cell.underline) add(cell.underline ? "4" : "24");
  screen.penFg = cell.fg;
  screen.penBg = cell.bg;
  screen.penUnderline = cell.underline;
  if (parameters.empty()) return;
  out += "\x1B[";
  out += parameters;
  out += 'm';
}

void WriteCell(TermScreen& screen, int row, int column, const TermCell& cell, std::string& out) {
  MoveTo(screen, row, column, out);
  SetPen(screen, cell, out);
  base::AppendUtf8(out, cell.ch);
  screen.shown[Index(screen, row, column)] = cell;
  // At the last column the cursor stays put or wraps, as the terminal pleases.
  if (column + 1 < screen.columns) {
    screen.cursorColumn = column + 1;
  } else {
    screen.cursorRow = screen.cursorColumn = -1;
  }
}

bool Shows(const TermScreen& screen, int row, int column, const TermCell& cell) {
  return screen.shown[Index(screen, row, column)] == cell;
}

// Cheap to write again on the way to the next change: known, and in the pen's colours.
bool CheapToRewrite(const TermScreen& screen, int row, int column) {
  const auto& shown = screen.shown[Index(screen, row, column)];
  return shown && screen.penFg == shown->fg && screen.penBg == shown->bg &&
         screen.penUnderline.value_or(false) == shown->underline;
}

// Fill the gap from the cursor up to `column` by writing again what the cells show, when
// that is shorter than a cursor move.
void BridgeGap(TermScreen& screen, int row, int column, std::string& out) {
  if (screen.cursorRow != row || screen.cursorColumn < 0 || screen.cursorColumn >= column) return;
  if (column - screen.cursorColumn > kRewriteGap) return;
  for (int c = screen.cursorColumn; c < column; ++c) {
    if (!CheapToRewrite(screen, row, c)) return;
  }
  for (int c = screen.cursorColumn; c < column; ++c) {
    WriteCell(screen, row, c, *screen.shown[Index(screen, row, c)], out);
  }
}

}  // namespace

int Nearest256(std::uint32_t rgb) {
  // The cube's distance is the sum of its channels', so each channel takes its own nearest.
  const int r = NearestCubeLevel(Channel(rgb, 16));
  const int g = NearestCubeLevel(Channel(rgb, 8));
  const int b = NearestCubeLevel(Channel(rgb, 0));
  const auto level = [](int i) { return kCubeLevels[static_cast<std::size_t>(i)]; };
  int best = 16 + 36 * r + 6 * g + b;
  int bestDistance = SquaredDistance(rgb, level(r), level(g), level(b));
  for (int k = 0; k < kGreySteps; ++k) {
    const int grey = kGreyFirst + kGreyStep * k;
    const int distance = SquaredDistance(rgb, grey, grey, grey);
    if (distance < bestDistance) {
      best = 232 + k;
      bestDistance = distance;
    }
  }
  return best;
}

std::string ColourParameters(ColourDepth depth, std::uint32_t rgb, bool background) {
  if (depth == ColourDepth::TrueColour) {
    return fmt::format("{};2;{};{};{}", background ? 48 : 38, Channel(rgb, 16), Channel(rgb, 8),
                       Channel(rgb, 0));
  }
  if (depth == ColourDepth::Palette256) {
    return fmt::format("{};5;{}", background ? 48 : 38, Nearest256(rgb));
  }
  const int ansi = kAnsiOfPc[static_cast<std::size_t>(NearestPcColour(rgb))];
  const int base = (ansi < 8 ? 30 : 90) + (background ? 10 : 0);
  return fmt::format("{}", base + ansi % 8);
}

std::string PcPaletteSequences() {
  std::string out;
  for (std::size_t pc = 0; pc < kAnsiOfPc.size(); ++pc) {
    const std::uint32_t rgb = pc::StandardRgb(static_cast<std::uint32_t>(pc));
    fmt::format_to(std::back_inserter(out), "\x1B]4;{};rgb:{:02x}/{:02x}/{:02x}\x1B\\",
                   kAnsiOfPc[pc], Channel(rgb, 16), Channel(rgb, 8), Channel(rgb, 0));
  }
  return out;
}

void TextModeCells(const pc::Display& display, CellGrid& out) {
  out.rows = display.rows;
  out.columns = display.columns;
  out.cells.resize(static_cast<std::size_t>(display.rows) *
                   static_cast<std::size_t>(display.columns));
  for (std::size_t i = 0; i < out.cells.size() && i < display.text.size(); ++i) {
    const pc::Cell& cell = display.text[i];
    const pc::CellLook look = pc::LookOf(display, cell);
    out.cells[i] = TermCell{base::Cp437ToUnicode(cell.ch), display.rgb[look.fg],
                            display.rgb[look.bg], look.underline};
  }
}

void ResetScreen(TermScreen& screen, int rows, int columns) {
  screen.rows = rows;
  screen.columns = columns;
  screen.shown.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns),
                      std::nullopt);
  screen.penFg.reset();
  screen.penBg.reset();
  screen.penUnderline.reset();
  screen.cursorRow = screen.cursorColumn = -1;
  screen.cursorShown.reset();
}

void ClearTerminal(TermScreen& screen, std::string& out) {
  out += "\x1B[0m\x1B[2J";
  const std::optional<bool> cursorShown = screen.cursorShown;
  ResetScreen(screen, screen.rows, screen.columns);
  screen.cursorShown = cursorShown;  // clearing leaves the cursor as it was
}

void WriteCells(TermScreen& screen, const CellGrid& grid, int top, int left, std::string& out) {
  for (int r = 0; r < grid.rows; ++r) {
    const int row = top + r;
    if (row < 0 || row >= screen.rows) continue;
    for (int c = 0; c < grid.columns; ++c) {
      const int column = left + c;
      if (column < 0 || column >= screen.columns) continue;
      const TermCell& cell = grid.At(r, c);
      if (Shows(screen, row, column, cell)) continue;
      BridgeGap(screen, row, column, out);
      WriteCell(screen, row, column, cell, out);
    }
  }
}

void PlaceCursor(TermScreen& screen, std::optional<std::pair<int, int>> at, std::string& out) {
  if (at) MoveTo(screen, at->first, at->second, out);
  const bool show = at.has_value();
  if (screen.cursorShown == show) return;
  out += show ? "\x1B[?25h" : "\x1B[?25l";
  screen.cursorShown = show;
}

}  // namespace hosts::terminal
