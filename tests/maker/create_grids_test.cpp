// The two selection screens of a creation as the user sees them: the mode-and-range grid and
// the colour grid, their texts, colours, cursor and notices.
#include <gtest/gtest.h>

#include <memory>

#include "maker/maker.h"
#include "support/scenario.h"

namespace maker {
namespace {

using support::HasTextAt;
using support::TextAt;

const std::string kCheck = " \xFB ";  // the check-mark cell (√)
// The cursor starts on the second range, so one Left reaches the first, and six Rights then lead
// to the seventh, with a Space choosing each. The trailing blank lets further keys be appended
// directly.
constexpr const char* kAllRanges =
    "Left Space Right Space Right Space Right Space Right Space Right Space Right Space ";

// Keeps the final screen and the maker's state of one run for the checks that follow it.
struct GridRun {
  std::unique_ptr<support::Scenario> scenario;
  std::unique_ptr<Maker> maker;
  const pc::Display& display() const { return scenario->display(); }
};

// Runs `steps` on a fresh maker with the given keys, until the keys run out.
GridRun RunSteps(const support::TempDir& dir, const std::string& keys,
                 const std::function<void(Maker&)>& steps, pc::Adapter adapter = pc::Adapter::All) {
  GridRun run;
  support::ScenarioOptions o;
  o.directory = dir.path();
  o.keys = keys;
  o.adapter = adapter;
  run.scenario = support::RunScenario(o, [&](pc::Machine& pc) {
    run.maker = std::make_unique<Maker>(Maker{pc, {}, {}, {}});
    // The help line under the grids is built from these symbols, so they are set before the steps
    // run.
    run.maker->shell.arrowSymbols = "\x19 \x1A \x1B \x18";
    run.maker->shell.enterSymbol = "\x11\xC4\xD9";
    steps(*run.maker);
  });
  return run;
}

void Grid(Maker& m) { SelectModeAndRanges(m); }
void BothGrids(Maker& m) {
  SelectModeAndRanges(m);
  // The colour grid opens only if the first grid was accepted; after Esc `proceed` is false and
  // the steps end there.
  if (m.shell.proceed) SelectColours(m);
}

// Compares the colours of a single cell and leaves its character to HasTextAt.
bool CellColours(const pc::Display& d, int row, int column, int fg, int bg) {
  return d.At(row, column).fg == fg && d.At(row, column).bg == bg;
}

TEST(ModeGrid, StartsOnModeNineAndThePrintableRange) {
  support::TempDir dir;
  // With no keys at all the run stops at the first key it asks for, so this is the screen as it
  // opens.
  const GridRun run = RunSteps(dir, "", Grid);
  ASSERT_TRUE(run.scenario->waiting);
  const auto& d = run.display();
  EXPECT_TRUE(HasTextAt(
      d, 1, 3, "SELECT ONE     |-------AND SELECT AT LEAST ONE RANGE OF ASCII VALUES-------|"));
  EXPECT_TRUE(HasTextAt(
      d, 2, 3, "SCREEN MODE     0-31 32 33-127  128-167  168-175  176-223  224-235  236-255"));
  const char* labels[] = {" 2", " 3", " 9, 25 ROWS", " 9, 43 ROWS", "12, 30 ROWS", "12, 60 ROWS"};
  for (int row = 3; row <= 8; ++row) {
    EXPECT_TRUE(HasTextAt(d, row, 4, labels[row - 3])) << row;
    // Row 5 is the current row and is drawn in 15 on 7, so it is left out here and checked below.
    if (row != 5) {
      EXPECT_TRUE(CellColours(d, row, 4, 0, 7)) << row;
    }
  }
  // The current row: highlighted, its check mark, the space's fixed check mark.
  EXPECT_TRUE(HasTextAt(d, 5, 1, kCheck + " 9, 25 ROWS"));
  EXPECT_TRUE(CellColours(d, 5, 2, 15, 7));
  EXPECT_TRUE(HasTextAt(d, 5, 24, kCheck));
  // The cursor cell, nothing chosen, with the blinking cursor in its middle.
  EXPECT_TRUE(HasTextAt(d, 5, 28, "   "));
  // The cursor's cell spans columns 28 to 30 and is set off by 15 on 0, where plain cells are 0 on
  // 7.
  EXPECT_TRUE(CellColours(d, 5, 29, 15, 0));
  EXPECT_EQ(d.cursorRow, 5);
  EXPECT_EQ(d.cursorColumn, 29);
  EXPECT_TRUE(d.cursorVisible);
  EXPECT_TRUE(HasTextAt(
      d, 9, 19,
      "\x19 \x1A \x1B \x18 BROWSE    <Spacebar>:SELECT/DE-SELECT    \x11\xC4\xD9:PROCESS "));
  EXPECT_TRUE(CellColours(d, 9, 19, 15, 7));
  EXPECT_TRUE(HasTextAt(d, 10, 1, "This supports EGA and VGA with character colors 1 to 15."));
  EXPECT_TRUE(HasTextAt(d, 11, 1, "ASCII value 32, a space, is always pre-selected."));
  EXPECT_TRUE(HasTextAt(d, 12, 1, "Characters 33-127.   "));
  // Each character takes two columns, a blank and then the character, with 32 to a row. The 95
  // values from 33 to 127 fill rows of 32, 32 and 31.
  EXPECT_TRUE(HasTextAt(d, 13, 1, " ! \" # $"));
  EXPECT_TRUE(CellColours(d, 13, 2, 0, 7));
  EXPECT_TRUE(HasTextAt(d, 15, 61, " \x7F  "));  // 127 ends the third row at column 62
  EXPECT_TRUE(HasTextAt(d, 16, 1, "Your current selection:-"));
  EXPECT_TRUE(CellColours(d, 17, 1, 0, 7));  // the space's cell, alone
  EXPECT_TRUE(CellColours(d, 17, 3, 7, 0));
  // The name grows with the choice: "9" for the mode, then zeros, as neither a range nor a colour
  // is chosen yet.
  EXPECT_TRUE(HasTextAt(d, 25, 1, "Developing filename: QB900000.AGI."));
  EXPECT_TRUE(HasTextAt(d, 25, 66, "<Esc>:WITHDRAW"));
}

TEST(ModeGrid, CgaRowShowsThePaletteNoteAndItsName) {
  support::TempDir dir;
  // Two steps up lead from row 5 to row 3, the mode "2" row.
  const GridRun run = RunSteps(dir, "Up Up", Grid);
  const auto& d = run.display();
  EXPECT_TRUE(HasTextAt(
      d, 11, 1, "For EGA or VGA, any color (1 to 15) can be invoked with a PALETTE statement."));
  EXPECT_TRUE(HasTextAt(d, 3, 1, kCheck + " 2"));
  EXPECT_TRUE(HasTextAt(d, 5, 1, "    9, 25 ROWS"));  // the row left is plain again
  EXPECT_TRUE(HasTextAt(d, 25, 1, "Developing filename: QB200CGA.AGI."));
}

TEST(ModeGrid, RangeOneShowsTheSubstitutionNoteUntilRangeTwoCoversIt) {
  support::TempDir dir;
  const GridRun left = RunSteps(dir, "Left", Grid);
  EXPECT_TRUE(HasTextAt(left.display(), 12, 1, "Characters 0-31.   "));
  // Value v stands in column 2v + 2. Value 0 in column 2 is blank because a space is substituted
  // for it, 1 stands in column 4 and 2 in column 6.
  EXPECT_TRUE(HasTextAt(left.display(), 13, 1, std::string("   \x01 \x02", 6)));
  EXPECT_TRUE(
      HasTextAt(left.display(), 14, 1, "ASCII value 32 (a space) has been substituted for"));
  EXPECT_TRUE(HasTextAt(left.display(), 15, 1, "values 0, 7, 9 through 13 and 28 through 31."));

  const GridRun back = RunSteps(dir, "Left Right", Grid);
  EXPECT_TRUE(HasTextAt(back.display(), 12, 1, "Characters 33-127.   "));
  // The third row of range 2 starts at 33 + 64 = 97, an "a". It lands on row 15, where the second
  // line of the note was, and must replace it.
  EXPECT_TRUE(HasTextAt(back.display(), 15, 1, " a b c"));
  EXPECT_FALSE(HasTextAt(back.display(), 15, 1, "values"));
}

TEST(ModeGrid, ChoicesStayWithTheirRowAndOnlyTheCurrentRowCounts) {
  support::TempDir dir;
  // Choose 33-127 on mode "9", go to mode "P" and press Enter there.
  const GridRun run = RunSteps(dir, "Space Down Enter", Grid);
  const auto& d = run.display();
  EXPECT_TRUE(HasTextAt(d, 25, 1, "There are no characters selected.  Press any key."));
  EXPECT_TRUE(d.cursorVisible);
  EXPECT_TRUE(HasTextAt(d, 5, 1, "    9, 25 ROWS   "));  // the row left is drawn plain
  EXPECT_TRUE(CellColours(d, 5, 29, 0, 7));
  // An empty selection is not a withdrawal: the notice waits for a key and the grid goes on.
  EXPECT_TRUE(run.maker->shell.proceed);

  // The notice goes with a key; back on mode "9" its choice is drawn again.
  const GridRun again = RunSteps(dir, "Space Down Enter Space Up", Grid);
  // The "20" shows that mode "9" kept its range 33 to 127 while the cursor was on another row.
  EXPECT_TRUE(HasTextAt(again.display(), 25, 1, "Developing filename: QB920000.AGI."));
  EXPECT_TRUE(HasTextAt(again.display(), 5, 28, kCheck));
  EXPECT_TRUE(CellColours(again.display(), 5, 29, 15, 0));
}

TEST(ModeGrid, EscWithdraws) {
  support::TempDir dir;
  // Withdrawing ends the step at once, even though a range has already been chosen.
  const GridRun run = RunSteps(dir, "Space Esc", Grid);
  ASSERT_TRUE(run.scenario->ended);
  EXPECT_FALSE(run.maker->shell.proceed);
}

TEST(ModeGrid, MonochromeRedrawsTheLeftCellInBlackAndWhite) {
  support::TempDir dir;
  // After the Right the cursor is on the next range, so the cell checked at column 29 is the one
  // it has left.
  const GridRun run = RunSteps(dir, "Space Right", [](Maker& m) {
    m.shell.noGraphics = true;
    SelectModeAndRanges(m);
  });
  EXPECT_TRUE(HasTextAt(run.display(), 5, 28, kCheck));
  EXPECT_TRUE(CellColours(run.display(), 5, 29, 15, 0));
}

TEST(ModeGrid, AcceptingShowsTheWholeSelection) {
  support::TempDir dir;
  const GridRun run = RunSteps(dir, std::string(kAllRanges) + "Enter", Grid);
  ASSERT_TRUE(run.scenario->ended);
  const auto& d = run.display();
  EXPECT_TRUE(run.maker->shell.proceed);
  EXPECT_EQ(run.maker->create.selectedModeRow, 5);
  EXPECT_TRUE(HasTextAt(d, 2, 8, "Your character selection:-"));
  // 256 cells in eight rows of 32; the substituted values and the space are blank.
  EXPECT_TRUE(HasTextAt(
      d, 3, 8, std::string("   \x01 \x02 \x03 \x04 \x05 \x06   \x08") + std::string(10, ' ')));
  EXPECT_TRUE(HasTextAt(d, 4, 8, "   ! \""));  // the space's cell, then 33 on
  // The last of 32 cells starts at column 8 + 31 * 2 = 70, so 255 closes the eighth row.
  EXPECT_TRUE(HasTextAt(d, 10, 70, " \xFF"));
  EXPECT_EQ(d.cursorRow, 11);
}

TEST(ColourGrid, ModeNineWithAllCharactersAllowsFour) {
  support::TempDir dir;
  const GridRun run = RunSteps(dir, std::string(kAllRanges) + "Enter", BothGrids);
  ASSERT_TRUE(run.scenario->waiting);
  const auto& d = run.display();
  const int t = 14;  // three rows below the selection's eight rows
  EXPECT_EQ(run.maker->create.colourGridTop, t);
  // A layer of 256 characters at 60 bytes takes 15360 bytes. Four layers make 61440, and a fifth
  // would go past the 65535 that the two-byte length in a BSAVE header can hold.
  EXPECT_EQ(run.maker->create.maxColours, 4);
  EXPECT_TRUE(HasTextAt(d, t - 1, 8, "SELECT UP TO 4 FOREGROUND COLORS:-"));
  EXPECT_TRUE(HasTextAt(d, t, 7, " 1     Blue"));
  // The left column has eight colours and the right one seven, so it ends one row earlier, with 15
  // on row t + 6.
  EXPECT_TRUE(HasTextAt(d, t + 7, 7, " 8     Gray"));
  EXPECT_TRUE(HasTextAt(d, t, 28, " 9     Bright Blue"));
  EXPECT_TRUE(HasTextAt(d, t + 6, 28, "15     High-intensity White"));
  EXPECT_TRUE(HasTextAt(d, t - 3, 56, "FOREGROUND COLOR AS SEEN"));
  EXPECT_TRUE(HasTextAt(d, t - 2, 73, "AGAINST"));
  EXPECT_TRUE(HasTextAt(d, t - 1, 73, " Black"));
  EXPECT_TRUE(HasTextAt(d, t + 6, 73, " White"));
  // The hint for colour 8 stands on the row where the right column has no eighth cell.
  EXPECT_TRUE(HasTextAt(d, t + 7, 23, "Select color 8 (Gray) for \"Black\"."));
  EXPECT_TRUE(HasTextAt(d, t + 9, 8, "  \x19 \x1A \x1B \x18 BROWSE"));
  // The sample panel: colour 15 against each background, in a frame.
  EXPECT_TRUE(HasTextAt(d, t - 2, 58, "\xC9" + std::string(12, '\xCD') + "\xBB"));
  // The panel has one row for each background from 0 to 7, starting on row t - 1. The three blanks
  // before "color 15" are where the check mark goes once the colour is chosen.
  for (int b = 0; b <= 7; ++b) {
    EXPECT_TRUE(HasTextAt(d, t - 1 + b, 59, "   color 15 ")) << b;
    EXPECT_TRUE(CellColours(d, t - 1 + b, 62, 15, b)) << b;
  }
  EXPECT_TRUE(HasTextAt(d, 25, 1, "Your file will be named QB9V3000.AGI."));
  // The cursor starts on colour 15: the last row of the right column, in the middle of the
  // three-column cell that begins at column 31.
  EXPECT_EQ(d.cursorRow, t + 6);
  EXPECT_EQ(d.cursorColumn, 32);
}

TEST(ColourGrid, TooManyAndNoColours) {
  support::TempDir dir;
  const std::string grid = std::string(kAllRanges) + "Enter ";
  const GridRun none = RunSteps(dir, grid + "Enter", BothGrids);
  // The message is 43 characters long, and the 37 blanks fill the row to 80, so nothing of the
  // longer file-name line may remain.
  EXPECT_TRUE(HasTextAt(none.display(), 25, 1,
                        "No color has been selected.  Press any key." + std::string(37, ' ')));
  const GridRun five =
      RunSteps(dir, grid + "Space Up Space Up Space Up Space Up Space Enter", BothGrids);
  EXPECT_TRUE(HasTextAt(five.display(), 25, 1, "Too many colors for one file.  Press any key."));
  EXPECT_TRUE(five.maker->shell.proceed);
}

TEST(ColourGrid, PanelFollowsTheCursorAndTheMarkFollowsTheChoice) {
  support::TempDir dir;
  // Choose 15, then move to 10: the panel shows 10 without a mark.
  const GridRun run =
      RunSteps(dir, std::string(kAllRanges) + "Enter Space Up Up Up Up Up", BothGrids);
  const auto& d = run.display();
  const int t = 14;
  EXPECT_TRUE(HasTextAt(d, t - 1, 59, "   color 10 "));
  // The panel's first row is the one with the black background, so colour 10 appears there on 0.
  EXPECT_TRUE(CellColours(d, t - 1, 59, 10, 0));
  // The mark of 15 stays in the grid although the panel now shows another colour.
  EXPECT_TRUE(HasTextAt(d, t + 6, 31, kCheck));
  EXPECT_TRUE(HasTextAt(d, 25, 1, "Your file will be named QB9V300G.AGI."));
  const GridRun chosen =
      RunSteps(dir, std::string(kAllRanges) + "Enter Space Up Up Up Up Up Space", BothGrids);
  EXPECT_TRUE(HasTextAt(chosen.display(), t - 1, 59, kCheck + "color 10 "));
  // Choosing 10 as well changes the second colour character from 0 to G, while the G for 15 stays
  // in the third.
  EXPECT_TRUE(HasTextAt(chosen.display(), 25, 1, "Your file will be named QB9V30GG.AGI."));
}

TEST(ColourGrid, AcceptingNamesTheFile) {
  support::TempDir dir;
  // Takes both grids at their starting cells: the range 33 to 127 and colour 15.
  const GridRun run = RunSteps(dir, "Space Enter Space Enter", BothGrids);
  ASSERT_TRUE(run.scenario->ended);
  EXPECT_EQ(run.maker->create.currentFileName, "QB92000G.AGI");
  EXPECT_EQ(run.maker->create.charCount, 96);
  // 96 characters of 60 bytes take 5760 a layer. Eleven layers make 63360, and a twelfth would go
  // past 65535.
  EXPECT_EQ(run.maker->create.maxColours, 11);
  EXPECT_TRUE(run.maker->create.colourMode);
  EXPECT_TRUE(HasTextAt(run.display(), 25, 1, "This file will be named QB92000G.AGI."));
}

TEST(ColourGrid, FixedColourModesOnlyGetANote) {
  support::TempDir dir;
  struct Case {
    const char* keys;
    const char* note;
    const char* name;
  };
  for (const Case& c : {Case{"Up Up Space Enter", "CGA only.", "QB220CGA.AGI"},
                        Case{"Up Space Enter", "Hercules.", "QB320HRC.AGI"}}) {
    // No keys are given for colours, so the run can only end if these modes pass the colour step
    // without asking.
    const GridRun run = RunSteps(dir, c.keys, BothGrids);
    ASSERT_TRUE(run.scenario->ended) << c.note;
    // The 96 characters fill three rows of 32, on rows 3 to 5, and the colour area starts four
    // rows below the last: 9 here, and 14 when eight rows end on row 10.
    const int t = run.maker->create.colourGridTop;
    EXPECT_EQ(t, 9);  // the three-row selection ends on row 5
    EXPECT_TRUE(HasTextAt(run.display(), t, 10, c.note));
    EXPECT_FALSE(run.maker->create.colourMode);
    EXPECT_EQ(run.maker->create.currentFileName, c.name);
    EXPECT_TRUE(HasTextAt(run.display(), 25, 1, std::string("This file will be named ") + c.name));
  }
}

TEST(ColourGrid, EscWithdrawsWithoutAName) {
  support::TempDir dir;
  const GridRun run = RunSteps(dir, "Space Enter Space Esc", BothGrids);
  ASSERT_TRUE(run.scenario->ended);
  EXPECT_FALSE(run.maker->shell.proceed);
  // The name is stored only when the colours are accepted, so it stays empty although a colour had
  // been chosen before Esc.
  EXPECT_TRUE(run.maker->create.currentFileName.empty());
}

}  // namespace
}  // namespace maker
