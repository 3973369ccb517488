// The mode-and-range grid: one row per graphics mode, one column per range of character
// values. The user picks a mode and its ranges; the screen shows the range under the cursor,
// the selection so far and the file name it makes.
#include <fmt/format.h>

#include "imagefile/ranges.h"
#include "maker/maker.h"

namespace maker {
namespace {

using imagefile::kRangeTable;

constexpr int kTopRow = imagefile::kFirstModeRow;
constexpr int kBottomRow = imagefile::kLastModeRow;
constexpr int kLeftColumn = 19;
constexpr int kRightColumn = 73;
constexpr int kColumnStep = 9;
constexpr int kRangeRow = 12;      // where the range under the cursor is shown
constexpr int kSelectionRow = 17;  // where the selection so far is shown
constexpr int kPieceColumns = 64;  // 32 two-column cells per screen row
constexpr int kLastBlankRow = 24;

const std::string kCheckCell = " \xFB ";  // a check mark (√) between two blanks
const std::string kBlankCell = "   ";

int RangeAtColumn(int column) { return (column - kLeftColumn) / kColumnStep + 1; }
int ColumnOfRange(int range) { return kColumnStep * range + 10; }

bool Chosen(const Create& c, int row, int range) {
  return c.rangeChosen[static_cast<std::size_t>(row)][static_cast<std::size_t>(range)];
}

std::string ModeLine(int row, std::string_view lead) {
  return std::string(lead) + Fixed(imagefile::ModeAtRow(row).label, imagefile::kLabelWidth) +
         std::string(63, ' ');
}

void DrawPlainRow(Maker& m, int row) {
  m.pc.Color(0, 7);
  m.pc.Locate(row, 1);
  m.pc.Print(ModeLine(row, "   "));
}

void DrawCurrentRow(Maker& m, int row) {
  auto& pc = m.pc;
  pc.Color(15, 7);
  pc.Locate(row, 1);
  pc.Print(ModeLine(row, kCheckCell));
  for (int r = 1; r <= imagefile::kRangeCount; ++r) {
    if (!Chosen(m.create, row, r)) continue;
    pc.Locate(row, ColumnOfRange(r));
    pc.Print(kCheckCell);
  }
  pc.Locate(row, imagefile::kSpaceColumn);
  pc.Print(kCheckCell);
}

void DrawHelpLines(Maker& m, int row) {
  auto& pc = m.pc;
  pc.Color(7, 0);
  pc.Locate(10, 1);
  pc.Print(Fixed(imagefile::ModeAtRow(row).help, imagefile::kHelpWidth));
  pc.Locate(11, 1);
  pc.Print(row == kTopRow ? std::string(imagefile::kPaletteNote)
                          : Fixed(imagefile::kSpaceNote, 80));
}

// The range cell the cursor just left, redrawn as part of its row.
void RedrawLeftCell(Maker& m, int row, int column) {
  auto& pc = m.pc;
  const bool chosen = Chosen(m.create, row, RangeAtColumn(column));
  if (m.shell.noGraphics) {
    if (chosen)
      pc.Color(15, 0);
    else
      pc.Color(0, 7);
  } else {
    pc.Color(15, 7);
  }
  pc.Locate(row, column);
  pc.Print(chosen ? kCheckCell : kBlankCell);
}

// Text in pieces of 64 columns, one screen row each from (row, column), each piece in black
// on grey and padded with grey-on-black blanks to 64 columns. The cursor ends at column 1 of
// the row below the last piece.
void PrintPieces(Maker& m, const std::string& text, int row, int column) {
  auto& pc = m.pc;
  for (std::size_t at = 0; at < text.size(); at += kPieceColumns, ++row) {
    const std::string piece = text.substr(at, kPieceColumns);
    pc.Locate(row, column);
    pc.Color(0, 7);
    pc.Print(piece);
    pc.Color(7, 0);
    pc.PrintLine(std::string(kPieceColumns - piece.size(), ' '));
  }
}

// Blanks columns 1 to 64 of every row from the cursor's down to `lastRow`.
void BlankRowsBelow(Maker& m, int lastRow) {
  auto& pc = m.pc;
  pc.Color(7, 0);
  for (int row = pc.Csrlin(); row <= lastRow; ++row) {
    pc.Locate(row, 1);
    pc.Print(std::string(kPieceColumns, ' '));
  }
}

void DrawGridScreen(Maker& m) {
  auto& pc = m.pc;
  pc.Color(15, 0);
  pc.Cls();
  pc.Locate(1, 3);
  pc.Print("SELECT ONE     |-------AND SELECT AT LEAST ONE RANGE OF ASCII VALUES-------|");
  pc.Locate(2, 3);
  pc.Print("SCREEN MODE     0-31 32 33-127  128-167  168-175  176-223  224-235  236-255");
  for (int row = kTopRow; row <= kBottomRow; ++row) DrawPlainRow(m, row);
  m.create.keyHelpLine = m.shell.arrowSymbols + " BROWSE    <Spacebar>:SELECT/DE-SELECT    " +
                         m.shell.enterSymbol + ":PROCESS ";
  pc.Color(15, 7);
  pc.Locate(9, 1);
  pc.Print(std::string(18, ' ') + m.create.keyHelpLine);
}

void ShowDevelopingName(Maker& m, int row) {
  auto& pc = m.pc;
  pc.Locate(16, 1, 0);
  pc.Color(15, 0);
  pc.Print("Your current selection:-");
  pc.Locate(kSelectionRow, 1);
  m.create.selectedModeRow = row;
  ShowSelection(m);
  BlankRowsBelow(m, kLastBlankRow);
  pc.Locate(25, 1);
  pc.Color(7, 0);
  pc.Print("Developing filename: " + BuildFileName(m) + ".");
}

bool AnyRangeChosen(const Create& c, int row) {
  for (int r = 1; r <= imagefile::kRangeCount; ++r)
    if (Chosen(c, row, r)) return true;
  return false;
}

void NoCharactersNotice(Maker& m) {
  auto& pc = m.pc;
  pc.Locate(25, 1, 1);
  pc.Color(15, 0);
  pc.Print("There are no characters selected.  Press any key.");
  pc.Drain();
  AlertTone(m);
  pc.WaitKey();
  pc.Locate(25, 1);
  pc.Print(std::string(80, ' '));
  pc.Locate(std::nullopt, std::nullopt, 0);
}

void ShowAcceptedSelection(Maker& m, int row) {
  auto& pc = m.pc;
  m.create.selectedModeRow = row;
  pc.Color(15, 0);
  pc.Cls();
  pc.Locate(2, 8, 0);
  pc.Print("Your character selection:-");
  pc.Locate(3, 8);
  ShowSelection(m);
}

}  // namespace

void ShowRangeCharacters(Maker& m, int range) {
  auto& pc = m.pc;
  const int top = pc.Csrlin();
  const auto& entry = kRangeTable[static_cast<std::size_t>(range)];
  pc.Locate(top, 1);
  pc.Color(15, 0);
  pc.Print(fmt::format("Characters {}-{}.   ", entry.low, entry.high));
  PrintPieces(m, imagefile::RangeCells(range), top + 1, 1);
  BlankRowsBelow(m, top + 3);
  if (range == 1) {
    pc.Color(7, 0);
    pc.Locate(top + 2, 1);
    pc.Print("ASCII value 32 (a space) has been substituted for");
    pc.Locate(top + 3, 1);
    pc.Print("values 0, 7, 9 through 13 and 28 through 31.");
  }
}

void ShowSelection(Maker& m) {
  std::string cells;
  for (int r = 1; r <= imagefile::kRangeCount; ++r) {
    if (Chosen(m.create, m.create.selectedModeRow, r)) cells += imagefile::RangeCells(r);
    if (r == 1) cells += "  ";  // the space's cell
  }
  PrintPieces(m, cells, m.pc.Csrlin(), m.pc.Pos());
}

void SelectModeAndRanges(Maker& m) {
  auto& pc = m.pc;
  Create& c = m.create;
  DrawGridScreen(m);
  c.rangeChosen = {};
  c.colourChosen = {};  // every creation starts with no colour chosen
  int row = 5, column = 28;
  int drawnRow = 0, drawnColumn = column;
  pc.Locate(kRangeRow, 1);
  ShowRangeCharacters(m, RangeAtColumn(column));

  for (;;) {
    pc.Locate(25, 66, 0);
    pc.Color(7, 0);
    pc.Print("<Esc>:WITHDRAW");
    if (row != drawnRow) {
      DrawHelpLines(m, row);
      if (drawnRow != 0) DrawPlainRow(m, drawnRow);
      DrawCurrentRow(m, row);
      drawnRow = row;
    } else if (column != drawnColumn) {
      RedrawLeftCell(m, row, drawnColumn);
      pc.Locate(kRangeRow, 1);
      ShowRangeCharacters(m, RangeAtColumn(column));
      drawnColumn = column;
    }
    ShowDevelopingName(m, row);
    const int range = RangeAtColumn(column);
    pc.Color(15, 0);
    pc.Locate(row, column);
    pc.Print(Chosen(c, row, range) ? kCheckCell : kBlankCell);
    pc.Locate(row, column + 1, 1);

    pc.Drain();
    const std::string key = pc.WaitKey();
    if (key == " ") {
      auto& flag = c.rangeChosen[static_cast<std::size_t>(row)][static_cast<std::size_t>(range)];
      flag = !flag;
    } else if (key == "\r") {
      if (AnyRangeChosen(c, row)) break;
      NoCharactersNotice(m);
    } else if (key == "\x1B") {
      m.shell.proceed = false;
      return;
    } else if (const auto scan = pc::ScanOf(key)) {
      MoveGridCursor(*scan, row, column, kColumnStep, kTopRow, kBottomRow, 0, kLeftColumn,
                     kRightColumn);
    }
  }
  ShowAcceptedSelection(m, row);
}

}  // namespace maker
