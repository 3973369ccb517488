// The cell writer: what it writes, read back by a small model terminal, must show the
// screen; and it writes nothing for what the terminal already shows.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "hosts/terminal/private/terminal_cells.h"
#include "pc/display/display.h"
#include "support/model_terminal.h"

namespace hosts::terminal {
namespace {

using support::ModelTerminal;

// The start of the tests' path: a PC display is set up here, Print puts text on it, Write turns it
// into terminal bytes, and a ModelTerminal fed those bytes shows what a user would see. Rows and
// columns count from 1 on the PC display and from 0 on the terminal.
pc::Display TextScreen() {
  pc::Display display;
  pc::InitDisplay(display, pc::Adapter::All);
  return display;
}

// Row and column count from 1, so text printed at 10, 20 is looked up on the model terminal at
// text[9], from index 19.
void Print(pc::Display& display, int row, int column, std::string_view text, int fg, int bg) {
  pc::LocateCursor(display, row, column, std::nullopt);
  pc::SetColor(display, fg, bg);
  pc::PrintText(display, text);
}

// Builds a new grid from the display on each call; what the terminal already shows is remembered
// only in `screen`. A second call with the same `screen` therefore returns just the differences,
// and its bytes make sense only to a terminal that was fed the earlier ones. `top` and `left`
// shift the grid, counted from 0.
std::string Write(TermScreen& screen, const pc::Display& display, int top = 0, int left = 0) {
  CellGrid grid;
  TextModeCells(display, grid);
  std::string out;
  WriteCells(screen, grid, top, left, out);
  return out;
}

TEST(TerminalCells, WhatIsWrittenShowsTheScreen) {
  pc::Display display = TextScreen();
  Print(display, 1, 1, "\xC9\xCD\xBB", 14, 1);  // ╔═╗
  // Ends in column 80 of row 25, so the last cell of the screen is covered too.
  Print(display, 25, 78, "END", 15, 4);
  TermScreen screen;
  ResetScreen(screen, 25, 80);
  ModelTerminal terminal(25, 80);
  terminal.Feed(Write(screen, display));
  EXPECT_EQ(terminal.text[0].substr(0, 3), U"╔═╗");
  EXPECT_EQ(terminal.colours[0][0], "93/44");  // yellow on blue, in the terminal's numbering
  EXPECT_EQ(terminal.text[24].substr(77), U"END");
  // PC colours have blue as 1 and red as 4, ANSI has them the other way round: red 4 becomes
  // background 41, and bright white 15 becomes 97.
  EXPECT_EQ(terminal.colours[24][79], "97/41");
}

TEST(TerminalCells, UnchangedScreenWritesNothing) {
  pc::Display display = TextScreen();
  Print(display, 5, 5, "MENU", 7, 0);
  TermScreen screen;
  ResetScreen(screen, 25, 80);
  // This first write also fills the record in `screen` that the next line depends on.
  EXPECT_FALSE(Write(screen, display).empty());
  EXPECT_EQ(Write(screen, display), "");
}

TEST(TerminalCells, ChangesAreWrittenAloneAndLandRight) {
  pc::Display display = TextScreen();
  Print(display, 10, 20, "CREATE AN .AGI FILE", 15, 1);
  TermScreen screen;
  ResetScreen(screen, 25, 80);
  ModelTerminal terminal(25, 80);
  terminal.Feed(Write(screen, display));
  // Two changes on one row with a short gap, one far away.
  Print(display, 10, 20, "c", 15, 1);
  // Columns 21 and 22 between the two changes stay as they were, while 14 unchanged cells lie
  // before the one in column 38.
  Print(display, 10, 23, "a", 15, 1);
  Print(display, 10, 38, "!", 15, 1);
  const std::string update = Write(screen, display);
  // Fewer bytes than the row has cells, so a writer that sent the whole row again would fail here.
  EXPECT_LT(update.size(), 40U);
  terminal.Feed(update);
  EXPECT_EQ(terminal.text[9].substr(19, 19), U"cREaTE AN .AGI FIL!");
}

TEST(TerminalCells, BrightBackgroundShowsAsItsLowThreeBits) {
  pc::Display display = TextScreen();
  Print(display, 1, 1, "X", 0, 7);
  // Set directly in the cell, after Print has used background 7. The low three bits of 15 are 7,
  // hence 47 in ANSI numbers and 170,170,170 in 24-bit colour.
  display.At(1, 1).bg = 15;  // as the text grid may hold it
  for (const auto& [depth, expected] : std::map<ColourDepth, std::string>{
           {ColourDepth::Sixteen, "30/47"}, {ColourDepth::TrueColour, "0,0,0/170,170,170"}}) {
    TermScreen screen;
    // Chosen before ResetScreen, so the expected colours also need the reset to keep the depth.
    screen.depth = depth;
    ResetScreen(screen, 25, 80);
    ModelTerminal terminal(25, 80);
    terminal.Feed(Write(screen, display));
    EXPECT_EQ(terminal.colours[0][0], expected);
  }
}

// Each colour depth, read back by the model terminal: the 16 colours by their ANSI numbers
// (the terminal's palette decides their looks), the 256-colour palette's cube and grey ramp,
// which show the same in every terminal, and exact 24-bit colours. In 256 colours the PC's
// 16 stay 16 different colours, none from the terminal's own first 16.
TEST(TerminalCells, EveryDepthShowsThePcsColours) {
  struct DepthCase {
    ColourDepth depth;
    std::vector<std::string> shown;  // "fg/bg" of colours 0-15 on colour 1, in that order
  };
  // In the 256-colour cube an index is 16 + 36r + 6g + b, with levels 0 to 5. Colour 6 is
  // 170,85,0, nearest to levels 3, 1, 0: 16 + 108 + 6 = 130. Colour 7, grey 170, is nearer to the
  // ramp's 168 (index 248) than to the cube's 175.
  const std::vector<DepthCase> cases = {
      {ColourDepth::Sixteen,
       {"30/44", "34/44", "32/44", "36/44", "31/44", "35/44", "33/44", "37/44", "90/44", "94/44",
        "92/44", "96/44", "91/44", "95/44", "93/44", "97/44"}},
      {ColourDepth::Palette256,
       {"256:16/256:19", "256:19/256:19", "256:34/256:19", "256:37/256:19", "256:124/256:19",
        "256:127/256:19", "256:130/256:19", "256:248/256:19", "256:240/256:19", "256:63/256:19",
        "256:83/256:19", "256:87/256:19", "256:203/256:19", "256:207/256:19", "256:227/256:19",
        "256:231/256:19"}},
      {ColourDepth::TrueColour,
       {"0,0,0/0,0,170", "0,0,170/0,0,170", "0,170,0/0,0,170", "0,170,170/0,0,170",
        "170,0,0/0,0,170", "170,0,170/0,0,170", "170,85,0/0,0,170", "170,170,170/0,0,170",
        "85,85,85/0,0,170", "85,85,255/0,0,170", "85,255,85/0,0,170", "85,255,255/0,0,170",
        "255,85,85/0,0,170", "255,85,255/0,0,170", "255,255,85/0,0,170", "255,255,255/0,0,170"}},
  };
  pc::Display display = TextScreen();
  // Colour n stands in column 1 + n of row 3, which the model terminal has at row 2, column n.
  for (int colour = 0; colour < 16; ++colour) Print(display, 3, 1 + colour, "#", colour, 1);
  for (const DepthCase& c : cases) {
    TermScreen screen;
    screen.depth = c.depth;
    ResetScreen(screen, 25, 80);
    ModelTerminal terminal(25, 80);
    terminal.Feed(Write(screen, display));
    std::vector<std::string> shown;
    shown.reserve(16);
    for (int colour = 0; colour < 16; ++colour) shown.push_back(terminal.ColoursAt(2, colour));
    EXPECT_EQ(shown, c.shown) << static_cast<int>(c.depth);
  }
}

// The nearest of colours 16-255: the cube's levels 0, 95, 135, 175, 215, 255 and the grey
// ramp 8, 18, ... 238.
TEST(TerminalCells, Nearest256TakesTheCubeOrTheGreyRamp) {
  struct NearCase {
    std::uint32_t rgb;
    int colour;
  };
  // The last case is a near-grey that the ramp wins: 96,96,106 is at a squared distance of 72 from
  // grey 98 (index 241), but 123 from the cube's 95,95,95.
  for (const auto& [rgb, colour] : std::vector<NearCase>{{0x000000, 16},
                                                         {0xFFFFFF, 231},
                                                         {0xFF0000, 196},
                                                         {0x5F87AF, 67},
                                                         {0x080808, 232},
                                                         {0xEEEEEE, 255},
                                                         {0x7F7F7F, 244},
                                                         {0xAA5500, 130},
                                                         {0x60606A, 241}}) {
    EXPECT_EQ(Nearest256(rgb), colour) << std::hex << rgb;
  }
}

TEST(TerminalCells, MonochromeCellsShowAsTheMonitorShowsThem) {
  pc::Display display;
  pc::InitDisplay(display, pc::Adapter::Mda);
  Print(display, 1, 1, "A", 7, 1);   // normal video: the background does not show
  Print(display, 1, 2, "B", 11, 1);  // bright
  Print(display, 1, 3, "C", 1, 0);   // underlined
  Print(display, 1, 4, "D", 0, 7);   // reverse video
  // Background 7 alone does not reverse the cell; in this test only foreground 0 on 7 does.
  Print(display, 1, 5, "E", 9, 7);   // bright, underlined
  TermScreen screen;
  ResetScreen(screen, 25, 80);
  ModelTerminal terminal(25, 80);
  terminal.Feed(Write(screen, display));
  EXPECT_EQ(terminal.text[0].substr(0, 5), U"ABCDE");
  EXPECT_EQ(terminal.colours[0][0], "37/40");
  EXPECT_EQ(terminal.colours[0][1], "97/40");
  EXPECT_EQ(terminal.colours[0][2], "37/40/underlined");
  EXPECT_EQ(terminal.colours[0][3], "30/47");
  EXPECT_EQ(terminal.colours[0][4], "97/40/underlined");
  // The sixth cell was not printed to, so it must come out in normal video straight after an
  // underlined bright one.
  EXPECT_EQ(terminal.colours[0][5], "37/40") << "the underline ends with its cells";
}

TEST(TerminalCells, ScreenGoesWhereItIsPlaced) {
  pc::Display display = TextScreen();
  Print(display, 1, 1, "A", 7, 0);
  Print(display, 25, 80, "Z", 7, 0);
  TermScreen screen;
  ResetScreen(screen, 40, 120);
  ModelTerminal terminal(40, 120);
  // The offsets are added to positions counted from 0: the PC's last cell, 24, 79, lands at 24 + 7
  // = 31 and 79 + 20 = 99.
  terminal.Feed(Write(screen, display, 7, 20));
  EXPECT_EQ(terminal.text[7][20], U'A');
  EXPECT_EQ(terminal.text[31][99], U'Z');
}

TEST(TerminalCells, CursorIsShownPlacedAndHidden) {
  TermScreen screen;
  ResetScreen(screen, 25, 80);
  ModelTerminal terminal(25, 80);
  std::string out;
  PlaceCursor(screen, std::pair{12, 39}, out);
  terminal.Feed(out);
  EXPECT_TRUE(terminal.cursorShown);
  EXPECT_EQ(terminal.row, 12);
  EXPECT_EQ(terminal.column, 39);
  // Emptied so that the next check sees only what the second PlaceCursor call adds.
  out.clear();
  PlaceCursor(screen, std::pair{12, 39}, out);
  EXPECT_EQ(out, "");  // nothing to say twice
  PlaceCursor(screen, std::nullopt, out);
  terminal.Feed(out);
  EXPECT_FALSE(terminal.cursorShown);
}

TEST(TerminalCells, ClearingForgetsWhatWasShown) {
  pc::Display display = TextScreen();
  Print(display, 3, 3, "KEEP", 7, 0);
  TermScreen screen;
  ResetScreen(screen, 25, 80);
  // The bytes are dropped on purpose: only the record in `screen` matters here, which now holds
  // the text as shown.
  Write(screen, display);
  std::string out;
  ClearTerminal(screen, out);
  ModelTerminal terminal(25, 80);
  // The new terminal is blank, so KEEP appears only if ClearTerminal made `screen` forget it;
  // otherwise this Write would return nothing, as for an unchanged screen. The clearing bytes go
  // first, or they would wipe the text.
  terminal.Feed(out + Write(screen, display));
  EXPECT_EQ(terminal.text[2].substr(2, 4), U"KEEP");
}

}  // namespace
}  // namespace hosts::terminal
