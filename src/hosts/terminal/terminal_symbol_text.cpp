// Printed text and placed characters over a graphics screen in block symbols: the cells as
// the screen reads (pc/display/screen_text.h), each in its terminal cell, the pixels of the
// placed characters left out of the symbols around them.
#include "hosts/terminal/private/terminal_symbol_text.h"

#include <algorithm>
#include <optional>
#include <span>

#include "base/cp437.h"

namespace hosts::terminal {
namespace {

// Where (row, column), both from 0, sits in a grid of `columns` columns kept row by row.
std::size_t GridIndex(int row, int column, int columns) {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
         static_cast<std::size_t>(column);
}

// The first of the `count` screen lines (rows or columns) that terminal line `at` of
// `shown` covers, and how many it covers.
struct Span {
  int first = 0;
  int count = 1;
};
Span Covered(int at, int shown, int count) {
  const int first = at * count / shown;
  const int end = std::max(first + 1, (at + 1) * count / shown);
  return {first, end - first};
}

bool HoldsVisibleText(const pc::Display& d, int row) {  // 1-based
  for (int column = 1; column <= d.columns; ++column) {
    const auto text = pc::CellText(d, row, column);
    if (text && text->ch != ' ') return true;
  }
  return false;
}

// On a grid finer than the text rows (the character images' rows), the terminal row under
// the middle of text row `row` (1-based), and the first and last rows under the text row.
struct FineRows {
  int middle, first, last;
};
FineRows UnderTextRow(const pc::Display& d, int row, int rows) {
  const auto at = [&](int y) { return std::clamp(y * rows / d.height, 0, rows - 1); };
  return {at((2 * row - 1) * d.cellHeight / 2), at((row - 1) * d.cellHeight),
          at(row * d.cellHeight - 1)};
}

// The screen row (1-based) whose text terminal row `r` shows, or 0 for none.
int RowShown(const pc::Display& d, int r, int rows) {
  if (rows > d.rows) {
    for (int row = 1; row <= d.rows; ++row) {
      if (UnderTextRow(d, row, rows).middle == r) return row;
    }
    return 0;
  }
  const Span span = Covered(r, rows, d.rows);
  if (span.count == 1) return span.first + 1;
  for (int row = span.first + 1; row <= span.first + span.count; ++row) {
    if (HoldsVisibleText(d, row)) return row;
  }
  return 0;
}

}  // namespace

PictureArea SymbolArea(int rows, int columns, const pc::Display& display) {
  const int shownRows = std::clamp(pc::CharacterGridRows(display), 1, std::max(1, rows));
  const int shownColumns = std::clamp(display.columns, 1, std::max(1, columns));
  return PictureArea{std::max(0, (rows - shownRows) / 2), std::max(0, (columns - shownColumns) / 2),
                     shownRows, shownColumns};
}

void EraseCharacters(const pc::Display& d, std::span<const pc::PlacedCharacter> characters,
                     pc::Frame& frame) {
  if (frame.width != d.width || frame.height != d.height) return;
  for (const pc::PlacedCharacter& c : characters) {
    for (int y = 0; y < c.place.height; ++y) {
      if (y == c.ruleRow) continue;  // a rule across the image stays picture
      std::uint32_t* row =
          frame.pixels.data() +
          static_cast<std::size_t>(c.place.y + y) * static_cast<std::size_t>(frame.width) +
          static_cast<std::size_t>(c.place.x);
      for (int x = 0; x < c.place.width; ++x) {
        if (x != c.ruleColumn) row[x] = d.rgb[c.bg & 15U];
      }
    }
  }
}

void OverlayPrintedText(const pc::Display& d, CellGrid& symbols,
                        std::span<const pc::PlacedCharacter> characters) {
  if (!d.Graphics() || symbols.rows <= 0 || symbols.columns <= 0) return;
  for (int r = 0; r < symbols.rows; ++r) {
    const int row = RowShown(d, r, symbols.rows);
    if (row == 0) continue;
    for (int c = 0; c < symbols.columns; ++c) {
      const int column = Covered(c, symbols.columns, d.columns).first + 1;
      const auto cell = pc::CellText(d, row, column);
      if (!cell) continue;
      symbols.cells[GridIndex(r, c, symbols.columns)] =
          TermCell{base::Cp437ToUnicode(cell->ch), d.rgb[cell->fg & 15U], d.rgb[0]};
      if (symbols.rows <= d.rows) continue;
      // The other rows under the text cell show its background, not its glyph in pieces.
      const FineRows under = UnderTextRow(d, row, symbols.rows);
      for (int other = under.first; other <= under.last; ++other) {
        if (other != r)
          symbols.cells[GridIndex(other, c, symbols.columns)] = TermCell{U' ', d.rgb[0], d.rgb[0]};
      }
    }
  }
  for (const pc::PlacedCharacter& c : characters) {
    if (c.row < 0 || c.row >= symbols.rows || c.column < 0 || c.column >= symbols.columns) continue;
    symbols.cells[GridIndex(c.row, c.column, symbols.columns)] =
        TermCell{base::Cp437ToUnicode(c.ch), d.rgb[c.fg & 15U], d.rgb[c.bg & 15U]};
  }
}

}  // namespace hosts::terminal
