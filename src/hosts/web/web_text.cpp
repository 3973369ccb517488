// The screen's text face: the cells as the screen reads, CP437 as Unicode.
#include "hosts/web/private/web_text.h"

#include <vector>

#include "base/cp437.h"
#include "base/utf8.h"
#include "pc/display/screen_text.h"

namespace hosts::web {

// Flattens a display into UTF-8 text, one background digit per cell and a cursor position, walking
// the cells row by row.
TextFace TextFaceOf(const pc::Display& d) {
  TextFace face;
  const std::vector<pc::Cell> cells = pc::ScreenCells(d);
  // A cell count that doesn't match the grid returns the face untouched, since the loops below
  // index by row and column.
  if (cells.size() != static_cast<std::size_t>(d.rows) * static_cast<std::size_t>(d.columns)) {
    return face;
  }
  face.rows = d.rows;
  face.columns = d.columns;
  face.backgrounds.reserve(cells.size());
  for (int row = 1; row <= d.rows; ++row) {
    if (row > 1) face.text += '\n';
    for (int column = 1; column <= d.columns; ++column) {
      const pc::Cell& cell = cells[d.CellIndex(row, column)];
      base::AppendUtf8(face.text, base::Cp437ToUnicode(cell.ch));
      // No row separators here, unlike the text: with 80 columns, row 2 starts at index 80. The
      // mask keeps the lookup within sixteen digits.
      face.backgrounds += "0123456789abcdef"[cell.bg & 15U];
    }
  }
  if (!d.Graphics() && d.cursorVisible && d.cursorRow >= 1 && d.cursorRow <= d.rows &&
      d.cursorColumn >= 1 && d.cursorColumn <= d.columns) {
    face.cursorRow = d.cursorRow;
    face.cursorColumn = d.cursorColumn;
  }
  return face;
}

}  // namespace hosts::web
