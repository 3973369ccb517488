// The cursor movement shared by the mode grid and the colour grid. The colour grid's right
// column is one row shorter; its last row is lastRowOfRightColumn (0 in the mode grid), and
// Up and Down then walk both columns as one ring.
#include "maker/maker.h"

namespace maker {
void MoveGridCursor(pc::Scan key, int& row, int& column, int step, int top, int bottom,
                    int lastRowOfRightColumn, int left, int right) {
  const bool ring = lastRowOfRightColumn != 0;
  auto toggleColumn = [&] { column = column == left ? right : left; };
  switch (key) {
    case pc::Scan::Home:
      if (column > left)
        column = left;
      else if (row > top)
        row = top;
      break;
    case pc::Scan::Up:
      if (row == top) {
        row = bottom;
        if (ring) toggleColumn();
      } else {
        --row;
      }
      break;
    case pc::Scan::PgUp: row = row == top ? bottom : top; break;
    case pc::Scan::Left: column = column > left ? column - step : right; break;
    case pc::Scan::Right: column = column < right ? column + step : left; break;
    case pc::Scan::End:
      if (column < right)
        column = right;
      else if (row < bottom)
        row = bottom;
      break;
    case pc::Scan::Down:
      if (row == bottom || (row == lastRowOfRightColumn && column == right)) {
        row = top;
        if (ring) toggleColumn();
      } else {
        ++row;
      }
      break;
    case pc::Scan::PgDn: row = row == bottom ? top : bottom; break;
    default: break;
  }
  if (ring && column == right && row > lastRowOfRightColumn) row = lastRowOfRightColumn;
}

}  // namespace maker
