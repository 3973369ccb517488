// Graphics screens in the terminal: where the picture goes, and what chafa makes of it.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "hosts/terminal/private/terminal_picture.h"
#include "support/inline_image_reader.h"
#include "support/sixel_reader.h"

namespace hosts::terminal {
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

struct StepCase {
  const char* name;
  int rows, columns, cellWidth, cellHeight;
  int frameWidth, frameHeight;
  PictureArea area;
};

class PictureSteps : public ::testing::TestWithParam<StepCase> {};

// Pixel images keep the frame's pixels whole where the terminal has the room.
TEST_P(PictureSteps, WholeStepsWhereTheTerminalHasRoom) {
  const StepCase& c = GetParam();
  EXPECT_EQ(FitPicture(c.rows, c.columns, c.cellWidth, c.cellHeight, PixelMode::Sixel, c.frameWidth,
                       c.frameHeight),
            c.area);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, PictureSteps,
    ::testing::Values(
        // 30 usable rows of 16 pixels: 640 x 480 at one step, 80 of the 100 columns.
        StepCase{"Screen12In100x31", 31, 100, 8, 16, 640, 480, {0, 10, 30, 80, 640, 480}},
        // Twice as large a terminal: two steps.
        StepCase{"Screen12In200x61", 61, 200, 8, 16, 640, 480, {0, 20, 60, 160, 1280, 960}},
        // 350 rows shown as 480 (4:3) where they fit, in cells of 10 x 20 too.
        StepCase{"Screen9In100x31", 31, 100, 8, 16, 640, 350, {0, 10, 30, 80, 640, 480}},
        StepCase{"Screen12InCellsOf10x20", 25, 80, 10, 20, 640, 480, {0, 8, 24, 64, 640, 480}},
        // 4:3 does not fit 384 pixels: 640 wide, as tall as the terminal allows.
        StepCase{"Screen9In80x25", 25, 80, 8, 16, 640, 350, {0, 0, 24, 80, 640, 384}},
        // Narrower than the frame (xterm's 6 x 13 cells): the largest 4:3, scaled down.
        StepCase{"Screen12In80x25Of6x13", 25, 80, 6, 13, 640, 480, {0, 5, 24, 69}}),
    [](const auto& info) { return std::string(info.param.name); });

// A frame with one-pixel lines down the odd columns from 301 to 339, and a dot pattern.
pc::Frame Detailed(int width, int height) {
  pc::Frame frame;
  frame.width = width;
  frame.height = height;
  frame.pixels.assign(static_cast<std::size_t>(width) * height, 0x000000);
  for (int y = 0; y < height; ++y) {
    for (int x = 301; x < 340; x += 2)
      frame.pixels[static_cast<std::size_t>(y) * width + x] = 0xFFFFFF;
    for (int x = (y % 7); x < 200; x += 7)
      frame.pixels[static_cast<std::size_t>(y) * width + x] = 0xFFFF55;
  }
  return frame;
}

// At a whole step the image is the frame pixel for pixel, black beyond it.
TEST(PictureScale, AWholeStepKeepsEveryPixel) {
  const pc::Frame frame = Detailed(640, 480);
  const PictureArea area = FitPicture(31, 110, 6, 16, PixelMode::Iterm2, 640, 480);
  ASSERT_EQ(area.pixelWidth, 640);
  PicturePainter painter;
  const std::string bytes = painter.Image(frame, area, 6, 16, PixelMode::Iterm2);
  const std::optional<support::Inline> image =
      support::ReadInline(bytes.substr(2, bytes.size() - 3));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, area.columns * 6);  // 107 columns: 642 pixels
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      ASSERT_EQ(image->At(x, y), frame.pixels[static_cast<std::size_t>(y * 640 + x)])
          << x << ", " << y;
    }
    EXPECT_EQ(image->At(641, y), 0U);
  }
}

// Scaled down (640 to 414 pixels across), thin lines still show on every row, as greys,
// instead of dropping out where nearest-neighbour sampling would skip their columns; and a
// piece of cells is what the whole image shows there.
TEST(PictureScale, ScalingDownKeepsThinStrokes) {
  const pc::Frame frame = Detailed(640, 480);
  const PictureArea area = FitPicture(25, 80, 6, 13, PixelMode::Iterm2, 640, 480);
  PicturePainter painter;
  const std::string whole = painter.Image(frame, area, 6, 13, PixelMode::Iterm2);
  const std::optional<support::Inline> image =
      support::ReadInline(whole.substr(2, whole.size() - 3));
  ASSERT_TRUE(image);
  for (int y = 0; y < image->height; ++y) {
    for (int x = 302 * image->width / 640; x < 338 * image->width / 640; ++x) {
      ASSERT_NE(image->At(x, y), 0U) << x << ", " << y;
    }
  }
  painter.ImageUpdate(frame, area, 6, 13, PixelMode::Iterm2);
  pc::Frame changed = frame;
  changed.pixels[static_cast<std::size_t>(200 * 640 + 100)] = 0xFF5555;
  const auto pieces = painter.ImageUpdate(changed, area, 6, 13, PixelMode::Iterm2);
  ASSERT_EQ(pieces.size(), 1U);
  ASSERT_FALSE(pieces[0].whole);
  const std::string after = painter.Image(changed, area, 6, 13, PixelMode::Iterm2);
  const auto wholeAfter = support::ReadInline(after.substr(2, after.size() - 3));
  const auto piece = support::ReadInline(pieces[0].bytes.substr(2, pieces[0].bytes.size() - 3));
  ASSERT_TRUE(wholeAfter && piece);
  const int x0 = (pieces[0].column - area.left) * 6;
  const int y0 = (pieces[0].row - area.top) * 13;
  bool red = false;
  for (int y = 0; y < piece->height; ++y) {
    for (int x = 0; x < piece->width; ++x) {
      ASSERT_EQ(piece->At(x, y), wholeAfter->At(x0 + x, y0 + y)) << x << ", " << y;
      red = red || piece->At(x, y) != wholeAfter->At(x0 + x, y0 + y) ||
            (piece->At(x, y) >> 16) > 0x40;
    }
  }
  EXPECT_TRUE(red);
}

pc::Frame HalfAndHalf() {
  pc::Frame frame;
  frame.width = 64;
  frame.height = 48;
  frame.pixels.resize(std::size_t{64} * 48);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x)
      frame.pixels[static_cast<std::size_t>(y) * 64 + x] = x < 32 ? 0x0000AA : 0xFFFF55;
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

// ---- only what changed ----

pc::Frame Plain(int width, int height, std::uint32_t rgb) {
  pc::Frame frame;
  frame.width = width;
  frame.height = height;
  frame.pixels.assign(static_cast<std::size_t>(width) * height, rgb);
  return frame;
}

struct ChangeCase {
  const char* name;
  int x, y;  // the pixel changed in a 640 x 350 frame shown in 25 x 80 cells (8 x 14 each)
  CellBox box;
};

class ChangedCellsTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedCellsTest, CoverThePixelsThatChanged) {
  const pc::Frame before = Plain(640, 350, 0x000000);
  pc::Frame after = before;
  after.pixels[static_cast<std::size_t>(GetParam().y) * 640 + GetParam().x] = 0xFFFFFF;
  EXPECT_EQ(ChangedCells(before, after, 25, 80), GetParam().box);
}

INSTANTIATE_TEST_SUITE_P(
    Pixels, ChangedCellsTest,
    ::testing::Values(ChangeCase{"TopLeft", 0, 0, {0, 0, 1, 1}},
                      ChangeCase{"InsideCell3x10", 85, 45, {3, 10, 4, 11}},
                      ChangeCase{"BottomRightStaysInside", 639, 349, {24, 79, 24, 79}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChangedCells, NoneWhenNothingChangedAllWhenTheSizeDid) {
  const pc::Frame frame = Plain(640, 350, 0x0000AA);
  EXPECT_EQ(ChangedCells(frame, frame, 25, 80), std::nullopt);
  EXPECT_EQ(ChangedCells(Plain(640, 480, 0), frame, 25, 80), (CellBox{0, 0, 24, 79}));
}

TEST(PicturePainter, SixelsAfterTheFirstPictureAreOnlyTheCellsThatChanged) {
  PicturePainter painter;
  const PictureArea area{0, 8, 24, 64};
  pc::Frame frame = Plain(640, 480, 0x0000AA);
  for (std::size_t i = 0; i < frame.pixels.size(); i += 3) frame.pixels[i] = 0xAA5500;  // detail
  const auto first = painter.ImageUpdate(frame, area, 10, 20, PixelMode::Sixel);
  ASSERT_EQ(first.size(), 1U);
  EXPECT_TRUE(first[0].whole);
  EXPECT_TRUE(painter.ImageUpdate(frame, area, 10, 20, PixelMode::Sixel).empty());

  for (int y = 200; y < 210; ++y) frame.pixels[static_cast<std::size_t>(y) * 640 + 300] = 0xFFFF55;
  const auto changed = painter.ImageUpdate(frame, area, 10, 20, PixelMode::Sixel);
  ASSERT_EQ(changed.size(), 1U);
  EXPECT_FALSE(changed[0].whole);
  // Pixel (300, 200) of 640 x 480 lands in cell (10, 30) of the 24 x 64 area.
  EXPECT_EQ(changed[0].row, 10);
  EXPECT_EQ(changed[0].column, 8 + 30);
  EXPECT_TRUE(changed[0].bytes.starts_with("\x1BP"));
  EXPECT_LT(changed[0].bytes.size() * 20, first[0].bytes.size());

  // Once the terminal has been cleared, or for kitty, the picture goes whole.
  painter.Forget();
  EXPECT_TRUE(painter.ImageUpdate(frame, area, 10, 20, PixelMode::Sixel).at(0).whole);
  frame.pixels[0] = 0xFFFFFF;
  EXPECT_TRUE(painter.ImageUpdate(frame, area, 10, 20, PixelMode::Kitty).at(0).whole);
}

TEST(PicturePainter, SymbolsAfterAChangeRedrawOnlyAroundIt) {
  pc::Frame frame = HalfAndHalf();
  PicturePainter painter;
  CellGrid before;
  painter.Symbols(frame, 6, 16, before);
  // A white block over cell (1, 2) of the 6 x 16 cells (4 x 8 pixels each).
  for (int y = 8; y < 16; ++y) {
    for (int x = 8; x < 12; ++x) frame.pixels[static_cast<std::size_t>(y) * 64 + x] = 0xFFFFFF;
  }
  CellGrid after;
  painter.Symbols(frame, 6, 16, after);
  const TermCell& changed = after.At(1, 2);
  EXPECT_TRUE(changed.fg == 0xFFFFFF || changed.bg == 0xFFFFFF);
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 16; ++c) {
      if (r <= 3 && c <= 4) continue;  // the changed cells and their neighbours
      EXPECT_EQ(after.At(r, c), before.At(r, c)) << r << ", " << c;
    }
  }
}

// What a sixel terminal shows in an area of cells of 10 x 20 pixels: each piece drawn at its
// cell, over what was there.
struct SixelCanvas {
  PictureArea area;
  std::vector<std::array<int, 3>> pixels;
  explicit SixelCanvas(const PictureArea& a)
      : area(a), pixels(static_cast<std::size_t>(a.columns * 10 * a.rows * 20), {-1, -1, -1}) {}
  // Draws the pieces; each must fit the limits.
  void Draw(const std::vector<ImagePiece>& pieces, const SixelLimits& limits) {
    for (const ImagePiece& piece : pieces) {
      const support::Sixel image = support::ReadSixel(piece.bytes);
      EXPECT_LE(image.width, limits.width);
      EXPECT_LE(image.height, limits.height);
      const int x0 = (piece.column - area.left) * 10;
      const int y0 = (piece.row - area.top) * 20;
      ASSERT_LE(x0 + image.width, area.columns * 10);
      ASSERT_LE(y0 + image.height, area.rows * 20);
      for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
          if (image.At(x, y)[0] < 0) continue;
          pixels[static_cast<std::size_t>(y0 + y) * area.columns * 10 + x0 + x] = image.At(x, y);
        }
      }
    }
  }
};

struct TileCase {
  const char* name;
  SixelLimits limits;
};

class SixelTiles : public ::testing::TestWithParam<TileCase> {};

// A 640 x 350 screen at twice its width in a terminal of 150 x 57 cells of 10 x 20 pixels
// (1280 x 960: 350 rows are no whole number of 960): the first picture and a later change
// (a magenta block at the bottom cleared to blue) come as images that each fit the limits,
// and leave the terminal showing every pixel of the new frame.
TEST_P(SixelTiles, EveryImageFitsAndTheUpdateShowsTheNewFrame) {
  const SixelLimits& limits = GetParam().limits;
  const PictureArea area = FitPicture(57, 150, 10, 20, PixelMode::Sixel, 640, 350);
  ASSERT_EQ(area, (PictureArea{4, 11, 48, 128, 1280, 960}));
  pc::Frame before = Plain(640, 350, 0x0000AA);
  for (int y = 0; y < 350; y += 5) before.pixels[static_cast<std::size_t>(y) * 640 + y] = 0xFFFFFF;
  pc::Frame after = before;
  for (int y = 336; y < 350; ++y) {
    for (int x = 280; x < 296; ++x) before.pixels[static_cast<std::size_t>(y) * 640 + x] = 0xFF55FF;
  }
  PicturePainter painter;
  painter.SetSixelLimits(limits);
  SixelCanvas terminal(area);
  terminal.Draw(painter.ImageUpdate(before, area, 10, 20, PixelMode::Sixel), limits);
  const std::vector<ImagePiece> update = painter.ImageUpdate(after, area, 10, 20, PixelMode::Sixel);
  ASSERT_FALSE(update.empty());
  EXPECT_FALSE(update.front().whole);
  terminal.Draw(update, limits);
  for (int y = 0; y < 960; ++y) {
    for (int x = 0; x < 1280; ++x) {
      const std::uint32_t want =
          after.pixels[(static_cast<std::size_t>(y) * 350 / 960) * 640 + x / 2];
      ASSERT_EQ(terminal.pixels[static_cast<std::size_t>(y * 1280 + x)], support::Percentages(want))
          << "image pixel " << x << ", " << y << " (frame pixel " << x / 2 << ", " << y * 350 / 960
          << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, SixelTiles,
                         ::testing::Values(TileCase{"UnansweredOrXterms1000x1000", {}},
                                           TileCase{"Large", {4096, 4096, 256}},
                                           TileCase{"Small", {300, 200, 16}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Frame pixel 342 of 350 shown in 960 rows spans image rows 938 to 940, the last in cell
// row 47: the change reaches it.
TEST(ChangedCells, ReachTheLastImageRowOfAPixelAtAScaleOfNoWholeNumber) {
  const pc::Frame before = Plain(640, 350, 0x0000AA);
  pc::Frame after = before;
  after.pixels[static_cast<std::size_t>(342 * 640 + 288)] = 0xFF55FF;
  const PictureArea area{4, 11, 48, 128, 1280, 960};
  EXPECT_EQ(ChangedCells(before, after, area, 10, 20), (CellBox{46, 57, 47, 57}));
}

}  // namespace
}  // namespace hosts::terminal
