// Painting a text screen from a script: text at tab columns, cursor moves, colours, marks.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "pc/decimal.h"
#include "viewer/viewer.h"

namespace viewer {
namespace {

constexpr std::array<std::pair<char, ItemKind>, 7> kCommands{{
    {'\x0F', ItemKind::Tab},
    {'\x10', ItemKind::Row},
    {'\x13', ItemKind::End},
    {'\x18', ItemKind::Up},
    {'\x19', ItemKind::Down},
    {'\x1E', ItemKind::Bright},
    {'\x1F', ItemKind::Normal},
}};
constexpr char kRowMark = '\xAD';     // inverted exclamation mark
constexpr char kColumnMark = '\xA8';  // inverted question mark
constexpr int kBright = 15, kNormal = 7;

// The number after a tab or row item's code character, rounded; 0 when there is none.
int ItemNumber(std::string_view item) {
  const auto number = pc::ReadDecimal(item.substr(1));
  return number ? static_cast<int>(std::lrint(number->value)) : 0;
}

// At or before the tab column: blanks up to it. Past it: the tab column of the next row.
void MoveToTabColumn(pc::Machine& pc, int tab) {
  tab = std::max(tab, 1);
  const int column = pc.Pos();
  if (column <= tab) {
    pc.Print(std::string(static_cast<std::size_t>(tab - column), ' '));
  } else {
    pc.PrintLine();
    pc.Print(std::string(static_cast<std::size_t>(tab - 1), ' '));
  }
}

void MoveRows(pc::Machine& pc, int by) {
  const int row = std::clamp(pc.Csrlin() + by, 1, pc.display().rows);
  pc.Locate(row, pc.Pos());
}

}  // namespace

ItemKind ClassifyItem(std::string_view item) {
  if (item.empty()) return ItemKind::Ignored;
  const auto first = static_cast<unsigned char>(item.front());
  if (first < 32) {
    const auto it = std::find_if(kCommands.begin(), kCommands.end(),
                                 [&](const auto& c) { return c.first == item.front(); });
    return it == kCommands.end() ? ItemKind::Ignored : it->second;
  }
  if (first > 127) {
    if (item.size() == 1 && item.front() == kRowMark) return ItemKind::RowMark;
    if (item.size() == 1 && item.front() == kColumnMark) return ItemKind::ColumnMark;
    return ItemKind::Ignored;
  }
  return ItemKind::Text;
}

void PaintScript(Viewer& v, int& rowOut, int& colOut) {
  pc::Machine& pc = v.pc;
  int tab = 0;
  for (;;) {
    const std::string item = ReadText(v);
    switch (ClassifyItem(item)) {
      case ItemKind::Tab: tab = ItemNumber(item); break;
      case ItemKind::Row:
        pc.Locate(std::clamp(ItemNumber(item), 1, pc.display().rows), 1);
        pc.Print(ReadText(v));
        break;
      case ItemKind::End: return;
      case ItemKind::Up: MoveRows(pc, -1); break;
      case ItemKind::Down: MoveRows(pc, +1); break;
      case ItemKind::Bright: pc.Color(kBright); break;
      case ItemKind::Normal: pc.Color(kNormal); break;
      case ItemKind::RowMark: rowOut = pc.Csrlin(); break;
      case ItemKind::ColumnMark: colOut = pc.Pos(); break;
      case ItemKind::Ignored: break;
      case ItemKind::Text:
        MoveToTabColumn(pc, tab);
        pc.Print(item);
        break;
    }
  }
}

}  // namespace viewer
