// The attribute frame as a monitor shows it. Graphics modes map each pixel's attribute
// through the palette's RGB; text mode draws every cell with the 9 x 16 VGA font.
#include "pc/display/render.h"

#include <algorithm>

#include "pc/display/glyphs.h"

namespace pc {
namespace {

// The monochrome monitor's attribute rule: a foreground of 0 (or 8) shows nothing on a black
// background and reverse video on a light one; every other attribute shows light (bright for
// 8-15) on black, whatever the background, underlined for a foreground of 1 or 9.
CellLook MonochromeLook(const Cell& cell) {
  const unsigned fg = cell.fg & 15U;
  const unsigned bg = cell.bg & 7U;
  if ((fg & 7U) == 0 && bg == 0) return {0, 0, false};
  if ((fg & 7U) == 0 && bg == 7) return {0, 7, false};
  return {static_cast<std::uint8_t>(fg >= 8 ? 15 : 7), 0, (fg & 7U) == 1};
}

void RenderGraphics(const Display& d, Frame& out) {
  const std::size_t count = std::min(d.pixels.size(), out.pixels.size());
  const auto& rgb = d.rgb;
  const std::uint8_t* in = d.pixels.data();
  std::uint32_t* px = out.pixels.data();
  for (std::size_t i = 0; i < count; ++i) px[i] = rgb[in[i] & 15U];
}

void RenderCell(const Display& d, const Font& font, int row, int column, Frame& out) {
  const Cell& cell = d.At(row, column);
  const CellLook look = LookOf(d, cell);
  const std::uint32_t fg = d.rgb[look.fg];
  const std::uint32_t bg = d.rgb[look.bg];
  const int x0 = (column - 1) * font.width;
  const int y0 = (row - 1) * font.height;
  const std::size_t base =
      static_cast<std::size_t>(cell.ch) * static_cast<std::size_t>(font.height);
  for (int y = 0; y < font.height && y0 + y < out.height; ++y) {
    const std::uint16_t bits = font.rows[base + static_cast<std::size_t>(y)];
    std::uint32_t* px = out.pixels.data() +
                        static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(out.width) +
                        static_cast<std::size_t>(x0);
    const bool underline = look.underline && y == font.height - 1;
    for (int x = 0; x < font.width; ++x) {
      px[x] = (underline || ((bits >> (font.width - 1 - x)) & 1U) != 0) ? fg : bg;
    }
  }
}

void RenderCursor(const Display& d, const Font& font, Frame& out) {
  if (d.cursorRow < 1 || d.cursorRow > d.rows || d.cursorColumn < 1 || d.cursorColumn > d.columns) {
    return;
  }
  const std::uint32_t colour = d.rgb[LookOf(d, d.At(d.cursorRow, d.cursorColumn)).fg];
  const int x0 = (d.cursorColumn - 1) * font.width;
  const int y0 = (d.cursorRow - 1) * font.height;
  for (int y = y0 + kCursorFirstLine; y <= y0 + kCursorLastLine && y < out.height; ++y) {
    std::uint32_t* px = out.pixels.data() +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                        static_cast<std::size_t>(x0);
    std::fill_n(px, font.width, colour);
  }
}

void RenderText(const Display& d, Frame& out, bool cursorOn) {
  if (d.text.size() < static_cast<std::size_t>(d.rows) * static_cast<std::size_t>(d.columns)) {
    std::fill(out.pixels.begin(), out.pixels.end(), 0U);  // a display never laid out
    return;
  }
  const Font& font = FontFor(9, 16);
  const int rows = std::min(d.rows, out.height / font.height);
  const int columns = std::min(d.columns, out.width / font.width);
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) RenderCell(d, font, row, column, out);
  }
  if (d.cursorVisible && cursorOn) RenderCursor(d, font, out);
}

}  // namespace

CellLook LookOf(const Display& display, const Cell& cell) {
  const auto fg = static_cast<std::uint8_t>(cell.fg & 15U);  // blinking text shows steady
  // A graphics mode shows its pixels; its grid keeps the attributes PRINT wrote.
  if (display.Graphics()) return {fg, static_cast<std::uint8_t>(cell.bg & 15U), false};
  if (display.monochrome) return MonochromeLook(cell);
  return {fg, static_cast<std::uint8_t>(cell.bg & 7U), false};  // a background 8-15 shows dim
}

void RenderFrame(const Display& display, Frame& out, bool cursorOn) {
  out.width = display.width;
  out.height = display.height;
  out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  if (display.Graphics()) {
    RenderGraphics(display, out);
  } else {
    RenderText(display, out, cursorOn);
  }
}

}  // namespace pc
