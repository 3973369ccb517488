// The cursor movement shared by the mode grid and the colour grid. The colour grid's right
// column is one row shorter; its last row is lastRowOfRightColumn (0 in the mode grid), and
// Up and Down then walk both columns as one ring.
#include "maker/maker.h"

namespace maker {
namespace {

constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
              kDown = 80, kPgDn = 81;

}  // namespace

void MoveGridCursor(int key, int& row, int& column, int step, int top, int bottom,
                    int lastRowOfRightColumn, int left, int right) {
  const bool ring = lastRowOfRightColumn != 0;
  auto toggleColumn = [&] { column = column == left ? right : left; };
  switch (key) {
    case kHome:
      if (column > left) column = left;
      else if (row > top) row = top;
      break;
    case kUp:
      if (row == top) {
        row = bottom;
        if (ring) toggleColumn();
      } else {
        --row;
      }
      break;
    case kPgUp:
      row = row == top ? bottom : top;
      break;
    case kLeft:
      column = column > left ? column - step : right;
      break;
    case kRight:
      column = column < right ? column + step : left;
      break;
    case kEnd:
      if (column < right) column = right;
      else if (row < bottom) row = bottom;
      break;
    case kDown:
      if (row == bottom || (row == lastRowOfRightColumn && column == right)) {
        row = top;
        if (ring) toggleColumn();
      } else {
        ++row;
      }
      break;
    case kPgDn:
      row = row == bottom ? top : bottom;
      break;
    default:
      break;
  }
  if (ring && column == right && row > lastRowOfRightColumn) row = lastRowOfRightColumn;
}

}  // namespace maker
