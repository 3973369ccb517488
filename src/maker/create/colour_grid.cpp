// The colour grid of the EGA/VGA modes: fifteen foreground colours in two lists, a sample
// panel of the colour under the cursor against the eight backgrounds, and how many colours
// fit in one file. Modes "2" and "3" have one fixed colour and only get a note.
#include <fmt/format.h>

#include "imagefile/colours.h"
#include "imagefile/file_layout.h"
#include "imagefile/ranges.h"
#include "maker/maker.h"

namespace maker {
namespace {

// Lets the user toggle foreground colours with the keyboard and turns the result into the file's
// name. SelectColours works out the character count and the colour limit, draws the fixed text
// once, then hands over to a loop that repaints cells, panel and name from colourChosen before
// each key. The mode grid must have run first, since the selected row, its ranges and the key help
// line come from there. Esc clears the shell's proceed flag, and the name is then not stored.
constexpr int kLeftColumn = 10;   // check-mark cells of colours 1 to 8
constexpr int kRightColumn = 31;  // check-mark cells of colours 9 to 15
constexpr int kColumnStep = 21;
constexpr int kPanelColumn = 59;

const std::string kCheckCell = " \xFB ";  // a check mark (√) between two blanks
const std::string kBlankCell = "   ";

int CellColumn(int column) { return column == 0 ? kLeftColumn : kRightColumn; }

bool& ChosenCell(Create& c, int gridRow, int column) {
  return c.colourChosen[static_cast<std::size_t>(gridRow)][static_cast<std::size_t>(column)];
}

// The screen position of colour n's check-mark cell.
struct CellPlace {
  int row;
  int column;
};
// Colour 12, for example, gives row top + 3 and the right column, 31; ColourOfCell(3, 1) turns
// that cell back into 12.
CellPlace PlaceOf(int top, int n) { return {top + (n - 1) % 8, CellColumn((n - 1) / 8)}; }

void DrawColourGrid(Maker& m, int top) {
  auto& pc = m.pc;
  Create& c = m.create;
  pc.Color(15, 0);
  pc.Locate(top - 1, 8);
  pc.Print(fmt::format("SELECT UP TO {} FOREGROUND COLORS:-", c.maxColours));
  c.colourChosen = {};
  for (int n = 1; n <= imagefile::kColourCount; ++n) {
    // The five blanks after the number leave room for the three-column check-mark cell: columns 10
    // to 12 on the left, 31 to 33 on the right.
    pc.Locate(top + (n - 1) % 8, n <= 8 ? 7 : 28);
    pc.Print(fmt::format("{:>2}     {}", n, imagefile::ColourName(n)));
  }
  pc.Locate(top - 3, 56);
  pc.Print("FOREGROUND COLOR AS SEEN");
  pc.Locate(top - 2, 73);
  pc.Print("AGAINST");
  for (int b = 0; b <= 7; ++b) {
    pc.Locate(top - 1 + b, 73);
    pc.Print(imagefile::BackgroundName(b));
  }
  pc.Locate(top + 7, 23);
  pc.Print("Select color 8 (Gray) for \"Black\".");
  pc.Color(15, 7);
  pc.Locate(top + 9, 8);
  pc.Print("  " + c.keyHelpLine + " ");
}

void DrawSamplePanel(Maker& m, int top, const std::string& mark) {
  auto& pc = m.pc;
  const int colour = m.create.drawColour;
  pc.Color(15, 7);
  DrawFrame(m, top - 2, kPanelColumn - 1, top + 7, kPanelColumn + 12);
  for (int b = 0; b <= 7; ++b) {
    pc.Locate(top - 1 + b, kPanelColumn);
    pc.Color(colour, b);
    // The padding keeps the text at 12 columns, the inside width of the frame: two blanks after
    // "color 8", one after "color 12".
    pc.Print(mark + fmt::format("color {}", colour) +
             std::string(static_cast<std::size_t>(2 - colour / 10), ' '));
  }
}

void EnterNotice(Maker& m, std::string_view message) {
  auto& pc = m.pc;
  // Prints at the cursor, so the caller must already have placed it at row 25, column 1.
  pc.Print(Fixed(std::string(message) + "  Press any key.", 80));
  pc.Drain();
  AlertTone(m);
  pc.WaitKey();
  pc.Locate(25, 1);
  pc.Print(std::string(80, ' '));
}

// True when Enter accepts the choice; otherwise the reason has been shown and acknowledged.
bool AcceptColours(Maker& m) {
  auto& pc = m.pc;
  const int count = ChosenColourCount(m.create);
  pc.Locate(25, 1, 0);
  pc.Color(15, 0);
  // A refusal leaves the check marks as they are, so the user can deselect some and press Enter
  // again.
  if (count > m.create.maxColours) {
    EnterNotice(m, "Too many colors for one file.");
    return false;
  }
  if (count == 0) {
    EnterNotice(m, "No color has been selected.");
    return false;
  }
  return true;
}

// Runs the grid until Enter accepts or Esc withdraws.
void RunColourGrid(Maker& m, int top) {
  auto& pc = m.pc;
  Create& c = m.create;
  // Starts on colour 15: grid row 6 of the right column gives 8 + 6 + 1.
  int row = top + 6, column = kRightColumn;
  for (;;) {
    pc.Locate(25, 66, 0);
    pc.Color(7, 0);
    pc.Print("<Esc>:WITHDRAW");
    pc.Color(15, 7);
    // Repainting every cell also returns the one the cursor just left to the grid's colours.
    for (int n = 1; n <= imagefile::kColourCount; ++n) {
      const CellPlace at = PlaceOf(top, n);
      pc.Locate(at.row, at.column);
      pc.Print(ChosenCell(c, (n - 1) % 8, (n - 1) / 8) ? kCheckCell : kBlankCell);
    }
    const int cellColumn = column == kLeftColumn ? 0 : 1;
    c.drawColour = ColourOfCell(row - top, cellColumn);
    const std::string mark = ChosenCell(c, row - top, cellColumn) ? kCheckCell : kBlankCell;
    DrawSamplePanel(m, top, mark);
    pc.Locate(25, 1);
    pc.Color(7, 0);
    pc.Print("Your file will be named " + BuildFileName(m) + ".");
    pc.Color(15, 0);
    pc.Locate(row, column);
    pc.Print(mark);
    pc.Locate(row, column + 1, 1);

    pc.Drain();
    const std::string key = pc.WaitKey();
    if (key == " ") {
      bool& flag = ChosenCell(c, row - top, cellColumn);
      flag = !flag;
    } else if (key == "\r") {
      if (AcceptColours(m)) return;
    } else if (key == "\x1B") {
      m.shell.proceed = false;
      return;
    } else if (const auto scan = pc::ScanOf(key)) {
      // The right column stops at top + 6 because its eighth cell would be colour 16.
      MoveGridCursor(*scan, row, column, kColumnStep, top, top + 7, top + 6, kLeftColumn,
                     kRightColumn);
    }
  }
}

}  // namespace

void SelectColours(Maker& m) {
  auto& pc = m.pc;
  Create& c = m.create;
  const int top = pc.Csrlin() + 3;
  c.colourGridTop = top;
  c.colourMode = false;
  // Must come before MaxColours, which takes this count.
  c.charCount = imagefile::CharCount(c.rangeChosen[static_cast<std::size_t>(c.selectedModeRow)]);
  const imagefile::ModeEntry& mode = imagefile::ModeAtRow(c.selectedModeRow);

  if (!mode.TakesColours()) {
    pc.Locate(top, 10);
    pc.Print(mode.code == '3' ? "Hercules." : "CGA only.");
  } else {
    c.colourMode = true;
    c.maxColours = imagefile::MaxColours(mode, c.charCount);
    DrawColourGrid(m, top);
    RunColourGrid(m, top);
  }
  if (!m.shell.proceed) return;
  pc.Locate(25, 1);
  pc.Color(15, 0);
  c.currentFileName = BuildFileName(m);
  pc.Print("This file will be named " + c.currentFileName + ".");
}

}  // namespace maker
