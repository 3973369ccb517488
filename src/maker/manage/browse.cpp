// The browse list: every listed file on one screen in up to five columns, a highlight moved
// with the cursor keys, Enter to pick and Esc to leave. The highlight is remembered between
// calls, so the list comes back on the file last picked.
#include <algorithm>

#include "maker/maker.h"

namespace maker {
namespace {

// Turns a count of files into a column layout, and a key into a new list position, by plain
// arithmetic that touches no screen. BrowseFiles draws the whole list once with that layout, then
// repaints just the entry the highlight leaves and the one it enters. The outcome goes back
// through the shared state: selectedEntry holds the position, and proceed turns false when nothing
// was picked.
constexpr int kFirstRow = 3;
constexpr int kFirstColumn = 5;
constexpr int kColumnStep = 15;
constexpr int kColumns = 5;

struct BrowseColours {
  int foreground;
  int background;
};

BrowseColours ColoursFor(const Shell& s) {
  return s.noGraphics ? BrowseColours{7, 0} : BrowseColours{11, 1};
}

void PrintEntry(Maker& m, const BrowseLayout& layout, int position) {
  const ScreenPlace place = BrowsePlaceOf(layout, position);
  m.pc.Locate(place.row, place.column);
  m.pc.Print(FileNameAt(m.manage, position));
}

void DrawList(Maker& m, std::string_view objectWord, std::string_view actionWord,
              const BrowseLayout& layout, int count) {
  auto& pc = m.pc;
  const Shell& s = m.shell;
  pc.Locate(1, 5);
  pc.Print("SELECT THE " + std::string(objectWord) + " TO BE " + std::string(actionWord));
  pc.Locate(1, 49);
  pc.PrintLine(s.arrowSymbols + " BROWSE    " + s.enterSymbol + " SELECT");
  DrawFrame(m, 2, 1, layout.bottomRow + 1, 80);
  for (int p = 1; p <= count; ++p) PrintEntry(m, layout, p);
  pc.Locate(layout.bottomRow + 2, 68);
  pc.Color(7, ColoursFor(s).background);
  pc.Print("<Esc>EXIT");
}

}  // namespace

BrowseLayout BrowseLayoutOf(int count) {
  BrowseLayout layout;
  // Rounded up so that five columns always suffice: 12 files give (12 + 4) / 5 = 3 rows. At least
  // 1, because the row count is a divisor here and in the functions below.
  layout.rows = std::max(1, (count + kColumns - 1) / kColumns);
  layout.bottomRow = layout.rows + 2;
  // Can be less than 4: 6 files make 2 rows, and 5 / 2 = 2, so three columns are used.
  layout.lastColumnIndex = std::max(0, count - 1) / layout.rows;
  return layout;
}

ScreenPlace BrowsePlaceOf(const BrowseLayout& layout, int position) {
  const int k = position - 1;
  // With 3 rows, position 5 has k = 4: row 3 + 1 = 4, column 5 + 15 = 20.
  return {kFirstRow + k % layout.rows, kFirstColumn + kColumnStep * (k / layout.rows)};
}

int BrowseMove(const BrowseLayout& layout, int count, int cursor, pc::Scan scan) {
  using pc::Scan;
  const int rows = layout.rows;
  const int rowOffset = (cursor - 1) % rows;
  const int columnIndex = (cursor - 1) / rows;
  int c = cursor;
  switch (scan) {
    case Scan::Right:
      // May overshoot a short last column; the final min pulls it back. With 11 files in 3 rows, 9
      // goes to 12, then 11.
      if (columnIndex < layout.lastColumnIndex) c += rows;
      break;
    case Scan::Left:
      if (c > rows) c -= rows;
      break;
    case Scan::Up:
      if (rows > 1 && c > 1) --c;
      break;
    case Scan::Down:
      if (rows > 1 && c < count) ++c;
      break;
    case Scan::Home: c = 1; break;
    case Scan::End: c = count; break;
    case Scan::PgUp:
      // To the top of the column, or from there to the top of the previous one: with 3 rows, 6
      // goes to 4, then 1.
      if (c > rows)
        c -= rowOffset != 0 ? rowOffset : rows;
      else
        c = 1;
      break;
    case Scan::PgDn:
      if (c < count) {
        const int m = c % rows;
        // The mirror of PgUp, by column bottoms: 4 goes to 6, then 9.
        c = m != 0 ? c - m + rows : c + rows;
      }
      break;
    default: break;
  }
  return std::min(c, count);
}

void BrowseFiles(Maker& m, std::string_view objectWord, std::string_view actionWord) {
  auto& pc = m.pc;
  Manage& g = m.manage;
  if (objectWord.empty()) {  // the reset call: back to the first file next time
    g.browseCursor = 1;
    g.selectedEntry = 1;
    return;
  }
  const int count = FileCount(g);
  if (count < 1) {  // nothing to pick from: leave as Esc would
    m.shell.proceed = false;
    return;
  }
  const BrowseColours colours = ColoursFor(m.shell);
  pc.Color(colours.foreground, colours.background);
  pc.Cls();
  const BrowseLayout layout = BrowseLayoutOf(count);
  DrawList(m, objectWord, actionWord, layout, count);
  // The list may have shrunk since the last call, and the cursor starts out as 0.
  if (g.browseCursor < 1 || g.browseCursor > count) g.browseCursor = 1;

  for (;;) {
    const int old = g.browseCursor;
    pc.Color(0, colours.foreground);
    PrintEntry(m, layout, old);
    pc.Drain();
    const std::string key = pc.WaitKey();
    if (const auto scan = pc::ScanOf(key)) {
      g.browseCursor = BrowseMove(layout, count, old, *scan);
      if (g.browseCursor != old) {
        pc.Color(colours.foreground, colours.background);
        PrintEntry(m, layout, old);
      }
      continue;
    }
    pc.Color(15, 0);
    const auto code = static_cast<std::uint8_t>(key.empty() ? 0 : key[0]);
    if (code == pc::keycode::kEnter) break;
    if (code == pc::keycode::kEsc) {
      m.shell.proceed = false;
      break;
    }
  }
  // Reached after Esc too, so callers must tell the two apart by proceed, which Enter leaves as it
  // was.
  g.selectedEntry = g.browseCursor;
}

}  // namespace maker
