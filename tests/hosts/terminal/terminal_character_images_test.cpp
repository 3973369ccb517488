// Character images in a terminal that shows no pixels: a review's images, PUT off the text
// grid, come out as their characters in their colours, each in the cell under most of its
// pixels; what is not a character image (a wave's line) stays block symbols.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hosts/terminal/private/terminal_symbol_text.h"
#include "pc/display/display.h"
#include "support/character_image.h"
#include "support/model_terminal.h"
#include "support/pty_terminal.h"

namespace hosts::terminal {
namespace {

using support::CharacterImage;
using support::ModelTerminal;

std::string Rgb(std::uint32_t rgb) {
  return std::to_string(rgb >> 16) + "," + std::to_string((rgb >> 8) & 0xFF) + "," +
         std::to_string(rgb & 0xFF);
}

bool BlockSymbol(char32_t c) { return c == U' ' || (c >= 0x2580 && c <= 0x259F); }

// Whether a cell shows something of the picture: a block symbol, or a blank in a colour.
bool Lit(const ModelTerminal& shown, int row, int column) {
  const char32_t c = shown.text[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  return c != U' ' || !shown.ColoursAt(row, column).ends_with("/0,0,0");
}

using TerminalOfText = support::HostOnPty;

struct ReviewCase {
  const char* name;
  int mode;
};

class ReviewInTerminal : public ::testing::TestWithParam<ReviewCase> {};

// Images PUT at the review's places (10 pixels apart across, 18 down, from 160, 32), a row
// in each of two colours: every one reads as its character in its own colour, in the cell
// under its centre.
TEST_P(ReviewInTerminal, ImagesReadAsTheirCharactersInTheirColours) {
  pc::Display d;
  pc::InitDisplay(d, pc::Adapter::All);
  pc::SetScreen(d, GetParam().mode);
  const std::string rows[2] = {"ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`",
                               "abcdefghijklmnopqrstuvwxyz{|}~\x7F\xE1"};
  const int colours[2] = {10, 12};
  std::vector<std::vector<std::int16_t>> images[2];
  for (int r = 0; r < 2; ++r) {
    for (const char ch : rows[r]) images[r].push_back(CharacterImage(d, ch, colours[r]));
  }
  for (int r = 0; r < 2; ++r) {
    for (std::size_t k = 0; k < images[r].size(); ++k) {
      pc::PutImage(d, 160 + 10 * static_cast<int>(k), 32 + 18 * r, images[r][k], 0, pc::Verb::Pset);
    }
  }
  TerminalOfText terminal(d.rows + 2, 100);
  const ModelTerminal& shown = terminal.Show(d);
  for (int r = 0; r < 2; ++r) {
    for (std::size_t k = 0; k < rows[r].size(); ++k) {
      const int x = 160 + 10 * static_cast<int>(k) + d.cellWidth / 2;
      const int y = 32 + 18 * r + d.cellHeight / 2;
      const int row = 1 + y / d.cellHeight;  // the area starts at row 1, column 10
      const int column = 10 + x / d.cellWidth;
      const char ch = rows[r][k];
      const char32_t want = ch == '\x7F'   ? U'\u2302'
                            : ch == '\xE1' ? U'\u00DF'
                                           : static_cast<char32_t>(ch);  // ⌂ ß
      EXPECT_EQ(shown.text[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)], want)
          << "image " << k << " of row " << r;
      EXPECT_EQ(shown.ColoursAt(row, column), Rgb(d.rgb[colours[r]]) + "/" + Rgb(d.rgb[0]));
    }
  }
  // Nothing else on those rows: the images leave no block symbols beside their characters.
  for (int row = 1; row <= d.rows; ++row) {
    for (int column = 0; column < 100; ++column) {
      const char32_t c =
          shown.text[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
      EXPECT_FALSE(c >= 0x2580 && c <= 0x259F) << "a block symbol at " << row << ", " << column;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ReviewInTerminal,
                         ::testing::Values(ReviewCase{"Screen9", 9}, ReviewCase{"Screen12", 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// A wave drawn with LINE, and a piece of it PUT elsewhere in a cell-sized image, are no
// characters: they stay block symbols, while a character PUT beside them reads as itself.
TEST(CharacterImages, AWaveStaysBlockSymbols) {
  pc::Display d;
  pc::InitDisplay(d, pc::Adapter::All);
  pc::SetScreen(d, 12);
  const std::vector<std::int16_t> letter = CharacterImage(d, 'W', 14);
  for (int x = 0; x < 639; ++x) {  // eight pixels thick
    const auto y = [](int at) {
      return 240 + static_cast<int>(std::lround(60 * std::sin(at / 40.0)));
    };
    for (int t = 0; t < 8; ++t) pc::DrawLine(d, x, y(x) + t, x + 1, y(x + 1) + t, 11);
  }
  std::vector<std::int16_t> piece(pc::ImageWords(d, 8, 16));
  pc::GetImage(d, 100, 268, 107, 283, piece, 0);  // where the wave falls steeply
  pc::PutImage(d, 404, 100, piece, 0, pc::Verb::Pset);
  pc::PutImage(d, 420, 100, letter, 0, pc::Verb::Pset);
  TerminalOfText terminal(32, 100);
  const ModelTerminal& shown = terminal.Show(d);
  int blocks = 0;
  for (int row = 1 + 160 / 16; row <= 1 + 320 / 16; ++row) {
    for (int column = 10; column < 90; ++column) {
      const char32_t c =
          shown.text[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
      EXPECT_TRUE(BlockSymbol(c)) << "a character at " << row << ", " << column;
      blocks += Lit(shown, row, column) ? 1 : 0;
    }
  }
  EXPECT_GE(blocks, 80);  // the wave crosses every column
  for (const pc::PlacedCharacter& c : pc::PlacedCharacters(d, d.rows, d.columns))
    EXPECT_EQ(c.ch, 'W');
  EXPECT_TRUE(BlockSymbol(shown.text[1 + 108 / 16][10 + 408 / 8]));
  EXPECT_TRUE(Lit(shown, 1 + 108 / 16, 10 + 408 / 8));
  EXPECT_EQ(shown.text[1 + 108 / 16][10 + 424 / 8], U'W');
}

// Where two character images fall in one cell the later PUT's is shown; printed text keeps
// its cell; reversed images (PRESET) read as their characters in the reversed colours; an
// image drawn over since is picture again.
TEST(CharacterImages, TheLaterImageWinsAndPrintedTextKeepsItsCell) {
  pc::Display d;
  pc::InitDisplay(d, pc::Adapter::All);
  pc::SetScreen(d, 9);
  const std::vector<std::int16_t> a = CharacterImage(d, 'A', 14);
  const std::vector<std::int16_t> b = CharacterImage(d, 'B', 14);
  const std::vector<std::int16_t> c = CharacterImage(d, 'C', 14);
  pc::PutImage(d, 82, 31, a, 0, pc::Verb::Pset);  // centred in row 3, column 11 (1-based)
  pc::PutImage(d, 81, 47, b, 0, pc::Verb::Pset);  // row 4, column 11, and C a pixel lower: C wins
  pc::PutImage(d, 81, 48, c, 0, pc::Verb::Pset);
  // "Hi" printed at row 10, column 11 stays.
  pc::SetColor(d, 13, std::nullopt);
  pc::LocateCursor(d, 10, 11, std::nullopt);
  pc::PrintText(d, "Hi");
  // A reversed image at row 6, column 21, and one at row 7 crossed by a slanting line
  // afterwards.
  pc::PutImage(d, 160 + 2, 70 + 2, a, 0, pc::Verb::Preset);
  pc::PutImage(d, 160 + 2, 84 + 2, b, 0, pc::Verb::Pset);
  pc::DrawLine(d, 160, 86, 175, 99, 1);

  const std::vector<pc::PlacedCharacter> characters = pc::PlacedCharacters(d, d.rows, d.columns);
  CellGrid grid;
  grid.rows = d.rows;
  grid.columns = d.columns;
  grid.cells.assign(static_cast<std::size_t>(d.rows) * d.columns, TermCell{U'\u2596'});
  OverlayPrintedText(d, grid, characters);
  EXPECT_EQ(grid.At(2, 10), (TermCell{U'A', d.rgb[14], d.rgb[0]}));
  EXPECT_EQ(grid.At(3, 10).ch, U'C');
  EXPECT_EQ(grid.At(9, 10), (TermCell{U'H', d.rgb[13], d.rgb[0]}));
  EXPECT_EQ(grid.At(9, 11).ch, U'i');
  EXPECT_EQ(grid.At(5, 20), (TermCell{U'A', d.rgb[15 - 14], d.rgb[15]}));
  EXPECT_EQ(grid.At(6, 20).ch, U'\u2596');
  for (const pc::PlacedCharacter& shown : characters) EXPECT_NE(shown.ch, 'B');
}

// Labels under rules drawn afterwards, as a ruler and row rules are: a rule across the
// bottom row of "R" (in another colour), one down the left column of "7" (in its own colour)
// and one of each across "x" leave them their characters; the rules stay in the picture.
// Two rows across an image, or a rule across a blank one, make no character.
TEST(CharacterImages, RulesDrawnAcrossLabelsLeaveThemReadable) {
  pc::Display d;
  pc::InitDisplay(d, pc::Adapter::All);
  pc::SetScreen(d, 12);
  const std::vector<std::int16_t> r = CharacterImage(d, 'R', 10);
  const std::vector<std::int16_t> seven = CharacterImage(d, '7', 10);
  const std::vector<std::int16_t> x = CharacterImage(d, 'x', 10);
  const std::vector<std::int16_t> blank = CharacterImage(d, ' ', 10);
  pc::PutImage(d, 3, 50, r, 0, pc::Verb::Pset);
  pc::DrawLine(d, 0, 65, 639, 65, 5);  // the bottom row of R
  pc::PutImage(d, 84, 100, seven, 0, pc::Verb::Pset);
  pc::DrawLine(d, 84, 90, 84, 130, 10);
  pc::PutImage(d, 164, 100, x, 0, pc::Verb::Pset);
  pc::DrawLine(d, 160, 110, 180, 110, 5);
  pc::DrawLine(d, 170, 90, 170, 130, 5);
  pc::PutImage(d, 244, 100, r, 0, pc::Verb::Pset);
  pc::DrawLine(d, 240, 103, 260, 103, 5);
  pc::DrawLine(d, 240, 107, 260, 107, 5);
  pc::PutImage(d, 324, 100, blank, 0, pc::Verb::Pset);
  pc::DrawLine(d, 320, 110, 340, 110, 5);

  std::vector<char> read;
  for (const pc::PlacedCharacter& c : pc::PlacedCharacters(d, d.rows, d.columns))
    read.push_back(static_cast<char>(c.ch));
  EXPECT_EQ(std::string(read.begin(), read.end()), "R7x");
  const std::vector<pc::PlacedCharacter> characters = pc::PlacedCharacters(d, d.rows, d.columns);
  ASSERT_EQ(characters.size(), 3U);
  EXPECT_EQ(characters[0].fg, 10);
  EXPECT_EQ(characters[0].ruleRow, 15);
  EXPECT_EQ(characters[1].ruleColumn, 0);
  pc::Frame frame;
  pc::RenderFrame(d, frame, false);
  EraseCharacters(d, characters, frame);
  const auto pixel = [&](int px, int py) {
    return frame.pixels[static_cast<std::size_t>(py) * frame.width + px];
  };
  EXPECT_EQ(pixel(5, 65), d.rgb[5]);     // the rule under R stays
  EXPECT_EQ(pixel(84, 105), d.rgb[10]);  // the rule down 7's left
  EXPECT_EQ(pixel(170, 104), d.rgb[5]);
  for (int py = 50; py < 65; ++py) {
    for (int px = 3; px < 11; ++px) EXPECT_EQ(pixel(px, py), d.rgb[0]) << px << ", " << py;
  }
}

}  // namespace
}  // namespace hosts::terminal
