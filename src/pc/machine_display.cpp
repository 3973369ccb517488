// The Machine's screen statements: each hands its arguments to the display's free functions,
// which raise BasicError where the mode or the adapter refuses.
#include "pc/machine.h"

namespace pc {

void Machine::Screen(int mode) { SetScreen(display_, mode); }

void Machine::Width(int columns, int rows) { SetWidth(display_, columns, rows); }

void Machine::Color(std::optional<int> fg, std::optional<int> bg) { SetColor(display_, fg, bg); }

void Machine::Palette(int attribute, std::int32_t colour) {
  SetPalette(display_, attribute, colour);
}

void Machine::Palette() { ResetPalette(display_); }

void Machine::Locate(std::optional<int> row, std::optional<int> column, std::optional<int> cursor) {
  LocateCursor(display_, row, column, cursor);
}

void Machine::Cls() { ClearScreen(display_); }

int Machine::Csrlin() const { return display_.cursorRow; }

int Machine::Pos() const { return display_.cursorColumn; }

// Code 7 prints nothing and sounds the speaker, as on the PC.
void Machine::Print(std::string_view text) {
  PrintText(display_, text, [this] { Beep(); });
}

void Machine::PrintLine(std::string_view text) {
  Print(text);
  EndLine(display_);
}

void Machine::Tab(int column) { TabTo(display_, column); }

void Machine::Pset(int x, int y, std::optional<int> attribute) {
  SetPixel(display_, x, y, attribute);
}

int Machine::Point(int x, int y) const { return PixelAt(display_, x, y); }

void Machine::Line(int x1, int y1, int x2, int y2, std::optional<int> attribute) {
  DrawLine(display_, x1, y1, x2, y2, attribute);
}

void Machine::Get(int x1, int y1, int x2, int y2, std::span<std::int16_t> array,
                  std::size_t index) {
  GetImage(display_, x1, y1, x2, y2, array, index);
}

void Machine::Put(int x, int y, std::span<const std::int16_t> array, std::size_t index, Verb verb) {
  PutImage(display_, x, y, array, index, verb);
}

}  // namespace pc
