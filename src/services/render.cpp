// The attribute frame as a monitor shows it. Graphics modes map each pixel's attribute
// through the palette's RGB; text mode draws every cell with the 9 x 16 VGA font.
#include "services/render.h"

#include <algorithm>

#include "services/glyphs.h"

namespace services {
namespace {

// The underline cursor of the VGA text mode: scan lines 13 and 14 of the 16.
constexpr int kCursorTop = 13;
constexpr int kCursorBottom = 14;

void RenderGraphics(const Display& d, Frame& out) {
  const std::size_t count = std::min(d.pixels.size(), out.pixels.size());
  const auto& rgb = d.rgb;
  const std::uint8_t* in = d.pixels.data();
  std::uint32_t* px = out.pixels.data();
  for (std::size_t i = 0; i < count; ++i) px[i] = rgb[in[i] & 15U];
}

void RenderCell(const Display& d, const Font& font, int row, int column, Frame& out) {
  const Cell& cell = d.At(row, column);
  // Blinking text is drawn steady; a background of 8-15 shows as its low three bits.
  const std::uint32_t fg = d.rgb[cell.fg & 15U];
  const std::uint32_t bg = d.rgb[cell.bg & 7U];
  const int x0 = (column - 1) * font.width;
  const int y0 = (row - 1) * font.height;
  const std::size_t base =
      static_cast<std::size_t>(cell.ch) * static_cast<std::size_t>(font.height);
  for (int y = 0; y < font.height && y0 + y < out.height; ++y) {
    const std::uint16_t bits = font.rows[base + static_cast<std::size_t>(y)];
    std::uint32_t* px = out.pixels.data() +
                        static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(out.width) +
                        static_cast<std::size_t>(x0);
    for (int x = 0; x < font.width; ++x) px[x] = ((bits >> (font.width - 1 - x)) & 1U) ? fg : bg;
  }
}

void RenderCursor(const Display& d, const Font& font, Frame& out) {
  if (d.cursorRow < 1 || d.cursorRow > d.rows || d.cursorColumn < 1 || d.cursorColumn > d.columns) {
    return;
  }
  const std::uint32_t colour = d.rgb[d.At(d.cursorRow, d.cursorColumn).fg & 15U];
  const int x0 = (d.cursorColumn - 1) * font.width;
  const int y0 = (d.cursorRow - 1) * font.height;
  for (int y = y0 + kCursorTop; y <= y0 + kCursorBottom && y < out.height; ++y) {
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

}  // namespace services
