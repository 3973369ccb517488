// The cell writer: what it writes, read back by a small model terminal, must show the
// screen; and it writes nothing for what the terminal already shows.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "pc/display/display.h"
#include "hosts/terminal/private/terminal_cells.h"

namespace services {
namespace {

// Just enough of a terminal to read the writer's output: cursor moves, colours, the cursor's
// visibility, clearing, and UTF-8 text.
struct ModelTerminal {
  int rows, columns;
  std::vector<std::u32string> text;
  std::vector<std::vector<std::string>> colours;  // "fg/bg" parameters as written
  int row = 0, column = 0;
  std::string fg = "default", bg = "default";
  bool underline = false;
  bool cursorShown = true;

  ModelTerminal(int r, int c)
      : rows(r), columns(c), text(r, std::u32string(c, U' ')),
        colours(r, std::vector<std::string>(c, "default/default")) {}

  void Feed(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      if (bytes[i] == '\x1B') {
        ASSERT_EQ(bytes[i + 1], '[');
        std::size_t end = i + 2;
        while (end < bytes.size() && !std::isalpha(static_cast<unsigned char>(bytes[end]))) ++end;
        Control(bytes.substr(i + 2, end - i - 2), bytes[end]);
        i = end + 1;
        continue;
      }
      const auto lead = static_cast<unsigned char>(bytes[i]);
      const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      char32_t c = length == 1 ? lead : lead & (0x7FU >> length);
      for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (bytes[i + k] & 0x3F);
      i += length;
      ASSERT_LT(row, rows);
      ASSERT_LT(column, columns);
      text[row][column] = c;
      colours[row][column] = fg + "/" + bg + (underline ? "/underlined" : "");
      if (column + 1 < columns) ++column;
    }
  }

  void Control(const std::string& parameters, char final) {
    if (final == 'H') {
      const auto semicolon = parameters.find(';');
      row = std::stoi(parameters.substr(0, semicolon)) - 1;
      column = std::stoi(parameters.substr(semicolon + 1)) - 1;
    } else if (final == 'm') {
      Colours(parameters);
    } else if (parameters == "?25" && (final == 'h' || final == 'l')) {
      cursorShown = final == 'h';
    } else if (parameters == "2" && final == 'J') {
      for (auto& line : text) line.assign(static_cast<std::size_t>(columns), U' ');
    }
  }

  void Colours(const std::string& parameters) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
      const auto end = parameters.find(';', start);
      parts.push_back(parameters.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    for (std::size_t k = 0; k < parts.size(); ++k) {
      const int n = std::stoi(parts[k]);
      if (n == 0) {
        fg = bg = "default";
        underline = false;
      } else if (n == 4 || n == 24) {
        underline = n == 4;
      } else if (n == 38 || n == 48) {
        (n == 38 ? fg : bg) = parts[k + 2] + "," + parts[k + 3] + "," + parts[k + 4];
        k += 4;
      } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
        fg = parts[k];
      } else {
        bg = parts[k];
      }
    }
  }
};

Display TextScreen() {
  Display display;
  InitDisplay(display, Adapter::All);
  return display;
}

void Print(Display& display, int row, int column, std::string_view text, int fg, int bg) {
  LocateCursor(display, row, column, std::nullopt);
  SetColor(display, fg, bg);
  PrintText(display, text);
}

std::string Write(TermScreen& screen, const Display& display, int top = 0, int left = 0) {
  CellGrid grid;
  TextModeCells(display, grid);
  std::string out;
  WriteCells(screen, grid, top, left, out);
  return out;
}

TEST(TerminalCells, WhatIsWrittenShowsTheScreen) {
  Display display = TextScreen();
  Print(display, 1, 1, "\xC9\xCD\xBB", 14, 1);  // ╔═╗
  Print(display, 25, 78, "END", 15, 4);
  TermScreen screen;
  ResetScreen(screen, 25, 80);
  ModelTerminal terminal(25, 80);
  terminal.Feed(Write(screen, display));
  EXPECT_EQ(terminal.text[0].substr(0, 3), U"╔═╗");
  EXPECT_EQ(terminal.colours[0][0], "93/44");  // yellow on blue, in the terminal's numbering
  EXPECT_EQ(terminal.text[24].substr(77), U"END");
  EXPECT_EQ(terminal.colours[24][79], "97/41");
}

TEST(TerminalCells, UnchangedScreenWritesNothing) {
  Display display = TextScreen();
  Print(display, 5, 5, "MENU", 7, 0);
  TermScreen screen;
  ResetScreen(screen, 25, 80);
  EXPECT_FALSE(Write(screen, display).empty());
  EXPECT_EQ(Write(screen, display), "");
}

TEST(TerminalCells, ChangesAreWrittenAloneAndLandRight) {
  Display display = TextScreen();
  Print(display, 10, 20, "CREATE AN .AGI FILE", 15, 1);
  TermScreen screen;
  ResetScreen(screen, 25, 80);
  ModelTerminal terminal(25, 80);
  terminal.Feed(Write(screen, display));
  // Two changes on one row with a short gap, one far away.
  Print(display, 10, 20, "c", 15, 1);
  Print(display, 10, 23, "a", 15, 1);
  Print(display, 10, 38, "!", 15, 1);
  const std::string update = Write(screen, display);
  EXPECT_LT(update.size(), 40U);
  terminal.Feed(update);
  EXPECT_EQ(terminal.text[9].substr(19, 19), U"cREaTE AN .AGI FIL!");
}

TEST(TerminalCells, BrightBackgroundShowsAsItsLowThreeBits) {
  Display display = TextScreen();
  Print(display, 1, 1, "X", 0, 7);
  display.At(1, 1).bg = 15;  // as the text grid may hold it
  for (const auto& [depth, expected] :
       std::map<ColourDepth, std::string>{{ColourDepth::Sixteen, "30/47"},
                                          {ColourDepth::TrueColour, "0,0,0/170,170,170"}}) {
    TermScreen screen;
    screen.depth = depth;
    ResetScreen(screen, 25, 80);
    ModelTerminal terminal(25, 80);
    terminal.Feed(Write(screen, display));
    EXPECT_EQ(terminal.colours[0][0], expected);
  }
}

TEST(TerminalCells, MonochromeCellsShowAsTheMonitorShowsThem) {
  Display display;
  InitDisplay(display, Adapter::Mda);
  Print(display, 1, 1, "A", 7, 1);   // normal video: the background does not show
  Print(display, 1, 2, "B", 11, 1);  // bright
  Print(display, 1, 3, "C", 1, 0);   // underlined
  Print(display, 1, 4, "D", 0, 7);   // reverse video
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
  EXPECT_EQ(terminal.colours[0][5], "37/40") << "the underline ends with its cells";
}

TEST(TerminalCells, ScreenGoesWhereItIsPlaced) {
  Display display = TextScreen();
  Print(display, 1, 1, "A", 7, 0);
  Print(display, 25, 80, "Z", 7, 0);
  TermScreen screen;
  ResetScreen(screen, 40, 120);
  ModelTerminal terminal(40, 120);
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
  out.clear();
  PlaceCursor(screen, std::pair{12, 39}, out);
  EXPECT_EQ(out, "");  // nothing to say twice
  PlaceCursor(screen, std::nullopt, out);
  terminal.Feed(out);
  EXPECT_FALSE(terminal.cursorShown);
}

TEST(TerminalCells, ClearingForgetsWhatWasShown) {
  Display display = TextScreen();
  Print(display, 3, 3, "KEEP", 7, 0);
  TermScreen screen;
  ResetScreen(screen, 25, 80);
  Write(screen, display);
  std::string out;
  ClearTerminal(screen, out);
  ModelTerminal terminal(25, 80);
  terminal.Feed(out + Write(screen, display));
  EXPECT_EQ(terminal.text[2].substr(2, 4), U"KEEP");
}

}  // namespace
}  // namespace services
