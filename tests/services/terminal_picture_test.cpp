// Graphics screens in the terminal: where the picture goes, and what chafa makes of it.
#include <gtest/gtest.h>

#include "services/hosts/terminal_picture.h"

namespace services {
namespace {

struct FitCase {
  const char* name;
  int rows, columns, cellWidth, cellHeight;
  PixelMode mode;
  PictureArea area;
};

class PictureFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(PictureFit, LargestCentredFourByThree) {
  const FitCase& c = GetParam();
  EXPECT_EQ(FitPicture(c.rows, c.columns, c.cellWidth, c.cellHeight, c.mode), c.area);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, PictureFit,
    ::testing::Values(
        // 25 rows of 1:2 cells: 25 * 2 * 4/3 = 66.7 columns.
        FitCase{"Symbols80x25", 25, 80, 8, 16, PixelMode::Symbols, {0, 6, 25, 67}},
        // Wide terminal: the height decides, centred across.
        FitCase{"Symbols200x50", 50, 200, 8, 16, PixelMode::Symbols, {0, 33, 50, 133}},
        // Narrow terminal: the width decides, centred down.
        FitCase{"Symbols80x60", 60, 80, 8, 16, PixelMode::Symbols, {15, 0, 30, 80}},
        // Images keep off the last row so that drawing never scrolls.
        FitCase{"Sixel80x25", 25, 80, 10, 20, PixelMode::Sixel, {0, 8, 24, 64}}),
    [](const auto& info) { return std::string(info.param.name); });

Frame HalfAndHalf() {
  Frame frame;
  frame.width = 64;
  frame.height = 48;
  frame.pixels.resize(64 * 48);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) frame.pixels[static_cast<std::size_t>(y * 64 + x)] = x < 32 ? 0x0000AA : 0xFFFF55;
  }
  return frame;
}

TEST(PicturePainter, SymbolsCarryThePicturesColours) {
  PicturePainter painter;
  CellGrid grid;
  painter.Symbols(HalfAndHalf(), 6, 16, grid);
  ASSERT_EQ(grid.cells.size(), 96U);
  // The left half shows blue, the right half yellow, whichever of fg and bg the symbol uses.
  const auto shows = [](const TermCell& cell, std::uint32_t rgb) {
    return (cell.ch == U' ' && cell.bg == rgb) || (cell.ch == U'\u2588' && cell.fg == rgb) ||
           cell.fg == rgb || cell.bg == rgb;
  };
  EXPECT_TRUE(shows(grid.At(3, 2), 0x0000AA));
  EXPECT_TRUE(shows(grid.At(3, 13), 0xFFFF55));
}

TEST(PicturePainter, ImagesAreTerminalGraphicsSequences) {
  PicturePainter painter;
  const PictureArea area{0, 0, 6, 16};
  EXPECT_TRUE(painter.Image(HalfAndHalf(), area, 8, 16, PixelMode::Sixel).starts_with("\x1BP"));
  EXPECT_TRUE(painter.Image(HalfAndHalf(), area, 8, 16, PixelMode::Kitty).starts_with("\x1B_G"));
}

}  // namespace
}  // namespace services
