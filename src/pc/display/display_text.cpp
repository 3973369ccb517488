// Text output: the cursor, PRINT with its control codes, the pending wrap at the last column,
// scrolling, TAB and CLS. In the graphics modes every printed cell is also drawn in pixels.
#include <algorithm>
#include <cstring>

#include "base/basic_error.h"
#include "base/control_codes.h"
#include "pc/display/adapters.h"
#include "pc/display/display.h"
#include "pc/display/glyphs.h"

namespace pc {
namespace {

constexpr int kTabStop = 8;

std::uint8_t AttributeMask(const Display& d) {
  const ModeTraits* mode = FindScreenMode(d.mode);
  return mode != nullptr ? mode->AttributeMask() : std::uint8_t{15};
}

// What the grid records for a cell written now: a graphics cell's background is attribute 0;
// a text background of 8-15 shows as its low three bits.
Cell CellOf(const Display& d, std::uint8_t ch) {
  return Cell{ch, d.fg, static_cast<std::uint8_t>(d.Graphics() ? 0 : d.bg & 7)};
}

// The pixel rows the text grid covers (the last row may be cut short by the screen's edge).
int TextAreaHeight(const Display& d) { return std::min(d.rows * d.cellHeight, d.height); }

// Draws a whole cell: the glyph's pixels in the foreground, every other pixel attribute 0.
void DrawCell(Display& d, int row, int column, std::uint8_t ch) {
  const bool replaced = d.graphicsFont && d.graphicsFont->width == d.cellWidth &&
                        d.graphicsFont->height == d.cellHeight;
  const Font& font = replaced ? *d.graphicsFont : FontFor(d.cellWidth, d.cellHeight);
  const auto fg = static_cast<std::uint8_t>(d.fg & AttributeMask(d));
  const int x0 = (column - 1) * d.cellWidth;
  const int y0 = (row - 1) * d.cellHeight;
  const int bottom = std::min(y0 + d.cellHeight, d.height);
  const auto stride = static_cast<std::size_t>(d.width);
  for (int y = y0; y < bottom; ++y) {
    const std::uint16_t bits =
        font.rows[static_cast<std::size_t>(ch) * static_cast<std::size_t>(font.height) +
                  static_cast<std::size_t>(y - y0)];
    std::uint8_t* out =
        d.pixels.data() + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x0);
    for (int x = 0; x < d.cellWidth; ++x) {
      out[x] = ((bits >> (font.width - 1 - x)) & 1U) != 0 ? fg : std::uint8_t{0};
    }
  }
}

void ScrollUp(Display& d) {
  const auto columns = static_cast<std::ptrdiff_t>(d.columns);
  std::move(d.text.begin() + columns, d.text.end(), d.text.begin());
  std::fill(d.text.end() - columns, d.text.end(), CellOf(d, ' '));
  if (!d.Graphics()) return;
  const auto stride = static_cast<std::size_t>(d.width);
  const auto area = static_cast<std::size_t>(TextAreaHeight(d)) * stride;
  const auto shift = static_cast<std::size_t>(d.cellHeight) * stride;
  if (area <= shift) {
    std::fill_n(d.pixels.begin(), area, std::uint8_t{0});
    return;
  }
  std::memmove(d.pixels.data(), d.pixels.data() + shift, area - shift);
  std::fill_n(d.pixels.begin() + static_cast<std::ptrdiff_t>(area - shift), shift, std::uint8_t{0});
}

// The line end: column 1 of the next row, scrolling on the last row.
void NewLine(Display& d) {
  d.pendingWrap = false;
  d.cursorColumn = 1;
  if (d.cursorRow < d.rows) {
    ++d.cursorRow;
  } else {
    ScrollUp(d);
  }
}

// Writes one glyph at the cursor and advances it. At the last column the cursor stays put,
// waiting to wrap until the next character comes, so that filling row 25 does not scroll.
void PrintGlyph(Display& d, std::uint8_t ch) {
  if (d.pendingWrap) NewLine(d);
  d.At(d.cursorRow, d.cursorColumn) = CellOf(d, ch);
  if (d.Graphics()) DrawCell(d, d.cursorRow, d.cursorColumn, ch);
  if (d.cursorColumn < d.columns) {
    ++d.cursorColumn;
  } else {
    d.pendingWrap = true;
  }
}

void TabForward(Display& d) {
  if (d.pendingWrap) {  // the next stop lies past the last column: the next row's first
    NewLine(d);
    return;
  }
  do {
    PrintGlyph(d, ' ');
  } while (!d.pendingWrap && (d.cursorColumn - 1) % kTabStop != 0);
}

// The cursor keys' codes: left and right run on across row ends, nothing scrolls.
void MoveCursor(Display& d, int dRow, int dColumn) {
  d.pendingWrap = false;
  if (dColumn > 0 && d.cursorColumn == d.columns) {
    if (d.cursorRow < d.rows) {
      ++d.cursorRow;
      d.cursorColumn = 1;
    }
  } else if (dColumn < 0 && d.cursorColumn == 1) {
    if (d.cursorRow > 1) {
      --d.cursorRow;
      d.cursorColumn = d.columns;
    }
  } else {
    d.cursorColumn += dColumn;
    d.cursorRow = std::clamp(d.cursorRow + dRow, 1, d.rows);
  }
}

// Acts on a control code; false when `ch` is an ordinary character.
bool Control(Display& d, std::uint8_t ch, const std::function<void()>& bell) {
  const std::optional<base::ControlCode> code = base::ControlCodeOf(ch);
  if (!code) return false;
  switch (*code) {
    case base::ControlCode::Bell:
      if (bell) bell();
      break;
    case base::ControlCode::Tab: TabForward(d); break;
    case base::ControlCode::LineFeed:  // on the PC's screen a line feed starts a new line, as a
                                       // return does
    case base::ControlCode::Return: NewLine(d); break;
    case base::ControlCode::Home:
      d.pendingWrap = false;
      d.cursorRow = 1;
      d.cursorColumn = 1;
      break;
    case base::ControlCode::ClearScreen: ClearScreen(d); break;
    case base::ControlCode::Right: MoveCursor(d, 0, 1); break;
    case base::ControlCode::Left: MoveCursor(d, 0, -1); break;
    case base::ControlCode::Up: MoveCursor(d, -1, 0); break;
    case base::ControlCode::Down: MoveCursor(d, 1, 0); break;
  }
  return true;
}

}  // namespace

void LocateCursor(Display& display, std::optional<int> row, std::optional<int> column,
                  std::optional<int> cursor) {
  if ((row && (*row < 1 || *row > display.rows)) ||
      (column && (*column < 1 || *column > display.columns)) ||
      (cursor && *cursor != 0 && *cursor != 1)) {
    throw base::BasicError(base::err::kIllegalFunctionCall, "LOCATE: outside the text grid");
  }
  if (row) display.cursorRow = *row;
  if (column) display.cursorColumn = *column;
  if (row || column) display.pendingWrap = false;
  if (cursor) display.cursorVisible = *cursor == 1;
  ++display.version;
}

void ClearScreen(Display& display) {
  std::fill(display.text.begin(), display.text.end(), CellOf(display, ' '));
  std::fill(display.pixels.begin(), display.pixels.end(), std::uint8_t{0});
  display.placed.clear();
  display.cursorRow = 1;
  display.cursorColumn = 1;
  display.pendingWrap = false;
  ++display.version;
}

void PrintText(Display& display, std::string_view text, const std::function<void()>& bell) {
  if (text.empty()) return;
  for (const char c : text) {
    const auto ch = static_cast<std::uint8_t>(c);
    if (!Control(display, ch, bell)) PrintGlyph(display, ch);
  }
  ++display.version;
}

void EndLine(Display& display) {
  NewLine(display);
  ++display.version;
}

void TabTo(Display& display, int column) {
  // As TAB does: past the last column counts round again, below 1 means 1.
  column = column < 1 ? 1 : (column - 1) % display.columns + 1;
  if (display.pendingWrap || display.cursorColumn > column) NewLine(display);
  while (display.cursorColumn < column) PrintGlyph(display, ' ');
  ++display.version;
}

}  // namespace pc
