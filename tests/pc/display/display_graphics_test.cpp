// PSET, POINT and LINE.
#include <gtest/gtest.h>

#include <climits>

#include "base/basic_error.h"
#include "pc/display/display.h"

namespace pc {
namespace {

Display Screen(int mode) {
  Display d;
  InitDisplay(d, Adapter::All);
  SetScreen(d, mode);
  return d;
}

// Counts pixels of any colour but 0, so one drawn in colour 0 doesn't show and one drawn twice
// counts once.
int Lit(const Display& d) {
  return static_cast<int>(
      std::count_if(d.pixels.begin(), d.pixels.end(), [](auto p) { return p != 0; }));
}

TEST(Pset, DrawsInTheForegroundUnlessGivenAColour) {
  Display d = Screen(12);
  SetColor(d, 6, std::nullopt);
  SetPixel(d, 10, 20, std::nullopt);
  SetPixel(d, 11, 20, 9);
  EXPECT_EQ(PixelAt(d, 10, 20), 6);
  EXPECT_EQ(PixelAt(d, 11, 20), 9);
  SetPixel(d, -1, 5, 3);  // off the screen: nothing, and no error
  SetPixel(d, 640, 5, 3);
  // Nothing wrapped round either: x 640 in row 5 must not light the first pixel of row 6.
  EXPECT_EQ(Lit(d), 2);
  EXPECT_EQ(PixelAt(d, 640, 0), -1);
  EXPECT_EQ(PixelAt(d, 0, -1), -1);
}

// Mode 2 has one bit per pixel: 3 keeps its low bit and becomes 1, while 2 becomes 0.
TEST(Pset, ColoursKeepOnlyTheBitsTheModeHas) {
  Display d = Screen(2);
  SetPixel(d, 0, 0, 3);
  SetPixel(d, 1, 0, 2);
  EXPECT_EQ(PixelAt(d, 0, 0), 1);
  EXPECT_EQ(PixelAt(d, 1, 0), 0);
}

TEST(Line, EndPointsIncludedInEitherDirection) {
  Display d = Screen(9);
  DrawLine(d, 5, 5, 5, 5, 2);
  EXPECT_EQ(Lit(d), 1);
  DrawLine(d, 20, 10, 10, 10, 3);
  EXPECT_EQ(PixelAt(d, 10, 10), 3);
  EXPECT_EQ(PixelAt(d, 20, 10), 3);
  // Columns 10 to 20 are eleven pixels, added to the single one before.
  EXPECT_EQ(Lit(d), 1 + 11);
  DrawLine(d, 0, 0, 9, 3, 4);  // a shallow slope: one pixel per column
  for (int x = 0; x <= 9; ++x) {
    int inColumn = 0;
    for (int y = 0; y <= 3; ++y) inColumn += PixelAt(d, x, y) == 4;
    EXPECT_EQ(inColumn, 1) << x;
  }
}

TEST(Line, IsClippedAndNeverAnError) {
  Display d = Screen(12);
  DrawLine(d, -50, 100, 700, 100, std::nullopt);
  EXPECT_EQ(Lit(d), 640);
  EXPECT_EQ(PixelAt(d, 0, 100), 15) << "the default colour is the foreground";
  ClearScreen(d);
  // The width of this line doesn't fit in an int, and walking it pixel by pixel would take over
  // four billion steps.
  DrawLine(d, INT_MIN, 479, INT_MAX, 479, 1);  // no time wasted off the screen
  EXPECT_EQ(Lit(d), 640);
  ClearScreen(d);
  // Ends at column -1, right beside the screen without touching it.
  DrawLine(d, -10, -10, -1, 2000, 1);
  DrawLine(d, INT_MIN, INT_MIN, INT_MIN, INT_MAX, 1);
  EXPECT_EQ(Lit(d), 0);
  ClearScreen(d);
  // Width and height are equal, so the slope is exactly 1 and clipping must not shift the line off
  // the diagonal.
  DrawLine(d, INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2, 1);  // through (0, 0)
  EXPECT_EQ(PixelAt(d, 100, 100), 1);
  EXPECT_EQ(PixelAt(d, 479, 479), 1);
}

TEST(Graphics, TextModeRefusesPixels) {
  // No SetScreen call follows, so the display is still in text mode.
  Display d;
  InitDisplay(d, Adapter::All);
  EXPECT_THROW(SetPixel(d, 0, 0, 1), base::BasicError);
  EXPECT_THROW(PixelAt(d, 0, 0), base::BasicError);
  EXPECT_THROW(DrawLine(d, 0, 0, 1, 1, 1), base::BasicError);
}

}  // namespace
}  // namespace pc
