// The frame a monitor would show: text cells in the VGA font, the underline cursor, graphics
// attributes through the palette, and the monochrome look.
#include <gtest/gtest.h>

#include "pc/display/display.h"
#include "pc/display/glyphs.h"
#include "pc/display/render.h"

namespace pc {
namespace {

// Prints or plots on a Display, turns it into a Frame with RenderFrame and checks the colour of
// single pixels through At, which indexes row by row and does no range check. Expected glyph
// shapes come from the same FontFor table, so these tests watch placement and colour, not the
// shapes themselves. A Frame does not follow the display: after each change RenderFrame must run
// again before At can show it.
std::uint32_t At(const Frame& f, int x, int y) {
  return f.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width) +
                  static_cast<std::size_t>(x)];
}

Display Text(Adapter adapter = Adapter::All) {
  Display d;
  InitDisplay(d, adapter);
  return d;
}

TEST(RenderText, CellsInTheNineByEighteenFont) {
  Display d = Text();
  SetColor(d, 14, 1);
  // LOCATE counts from 1, so row 3, column 5 begins at pixel (4 * 9, 2 * 16) = (36, 32).
  LocateCursor(d, 3, 5, std::nullopt);
  PrintText(d, "A");
  Frame f;
  RenderFrame(d, f);
  // 80 columns of 9 pixels and 25 rows of 16.
  ASSERT_EQ(f.width, 720);
  ASSERT_EQ(f.height, 400);
  const Font& font = FontFor(9, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 9; ++x) {
      ASSERT_EQ(At(f, 4 * 9 + x, 2 * 16 + y), font.Pixel('A', x, y) ? 0xFFFF55U : 0x0000AAU);
    }
  }
  // The top-left cell was never printed to, so COLOR has left its black background alone.
  EXPECT_EQ(At(f, 0, 0), 0x000000U);
}

TEST(RenderText, BlinkingTextIsDrawnSteadyAndBrightBackgroundsDim) {
  Display d = Text();
  // Foreground 20 is 4 plus 16 for blinking; background 12 loses its top bit and becomes 4.
  SetColor(d, 16 + 4, 12);
  PrintText(d, "\xDB");  // full block
  PrintText(d, " ");
  Frame f;
  RenderFrame(d, f);
  EXPECT_EQ(At(f, 0, 0), 0xAA0000U) << "colour 20 blinks red: drawn red";
  EXPECT_EQ(At(f, 9, 0), 0xAA0000U) << "background 12 shows as 4";
}

TEST(RenderText, TheCursorIsAnUnderlineWhenShownAndInItsBlinkPhase) {
  Display d = Text();
  SetColor(d, 10, 0);
  ClearScreen(d);  // every cell in foreground 10: the cursor takes its cell's colour
  PrintText(d, "ab");
  Frame f;
  RenderFrame(d, f);
  // After "ab" the cursor stands in column 3, whose cell begins at x = 18.
  EXPECT_EQ(At(f, 2 * 9, 13), 0x000000U) << "hidden at power-on";
  LocateCursor(d, std::nullopt, std::nullopt, 1);
  RenderFrame(d, f, true);
  // The underline covers pixel rows 13 and 14 across the nine columns; rows 12 and 15 on either
  // side stay in the background colour.
  EXPECT_EQ(At(f, 2 * 9, 13), 0x55FF55U);
  EXPECT_EQ(At(f, 2 * 9 + 8, 14), 0x55FF55U);
  EXPECT_EQ(At(f, 2 * 9, 12), 0x000000U);
  EXPECT_EQ(At(f, 2 * 9, 15), 0x000000U);
  RenderFrame(d, f, false);
  EXPECT_EQ(At(f, 2 * 9, 13), 0x000000U) << "the blink's off phase";
}

TEST(RenderText, MonochromeAdaptersShowOffNormalAndBright) {
  for (const Adapter adapter : {Adapter::Mda, Adapter::Hercules}) {
    Display d = Text(adapter);
    // Three cells at x = 0, 9 and 18 show bright, normal and reverse. The blocks show the
    // foreground and the space shows the background.
    SetColor(d, 9, 0);
    PrintText(d, "\xDB");
    SetColor(d, 4, 0);
    PrintText(d, "\xDB");
    SetColor(d, 0, 7);
    PrintText(d, " ");
    Frame f;
    RenderFrame(d, f);
    EXPECT_EQ(At(f, 0, 5), 0xFFFFFFU);
    EXPECT_EQ(At(f, 9, 5), 0xAAAAAAU);
    EXPECT_EQ(At(f, 18, 5), 0xAAAAAAU) << "black on white: the bar of a monochrome menu";
  }
}

// The monochrome monitor's attribute rule, cell by cell: what a glyph's lit pixels, its unlit
// pixels and its bottom pixel row show for each attribute.
struct MonoCase {
  int fg, bg;
  std::uint32_t lit, unlit;
  bool underline;
};

TEST(RenderText, MonochromeMonitorsShowEachAttributeByTheirRule) {
  constexpr std::uint32_t kBlack = 0x000000, kLight = 0xAAAAAA, kBright = 0xFFFFFF;
  // Foregrounds 1 and 9 are underlined, as their low three bits are 1. Bit 3 makes 9, 11 and 15
  // bright, yet 8 stays black on 0 and on 7. Only the pairs with 0 or 8 on 7 light the background.
  const MonoCase cases[] = {
      {0, 0, kBlack, kBlack, false},  // does not display
      {8, 0, kBlack, kBlack, false},
      {0, 7, kBlack, kLight, false},  // reverse video
      {8, 7, kBlack, kLight, false},
      {1, 0, kLight, kBlack, true},  // underlined, on any background
      {1, 7, kLight, kBlack, true},
      {9, 3, kBright, kBlack, true},
      {7, 1, kLight, kBlack, false},  // normal video whatever the background
      {11, 1, kBright, kBlack, false},
      {7, 7, kLight, kBlack, false},
      {4, 0, kLight, kBlack, false},
      {0, 1, kLight, kBlack, false},
      {15, 6, kBright, kBlack, false},
      {16 + 2, 1, kLight, kBlack, false},  // blinking shows steady
  };
  const Font& font = FontFor(9, 16);
  for (const Adapter adapter : {Adapter::Mda, Adapter::Hercules}) {
    for (const MonoCase& c : cases) {
      // A fresh display per case, so the character always lands in the top-left cell.
      Display d = Text(adapter);
      SetColor(d, c.fg, c.bg);
      PrintText(d, "A");
      Frame f;
      RenderFrame(d, f);
      const std::string what = std::to_string(c.fg) + " on " + std::to_string(c.bg);
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 9; ++x) {
          // The underline fills the whole bottom row of the cell, on top of any glyph pixels
          // there.
          const bool lit = font.Pixel('A', x, y) || (c.underline && y == 15);
          ASSERT_EQ(At(f, x, y), lit ? c.lit : c.unlit) << what << " at " << x << ", " << y;
        }
      }
      EXPECT_EQ(LookOf(d, d.At(1, 1)).underline, c.underline) << what;
    }
  }
}

TEST(RenderText, ColourMonitorsShowTheCellsOwnAttributes) {
  Display d = Text(Adapter::Cga);
  SetColor(d, 7, 1);
  PrintText(d, "A");
  Frame f;
  RenderFrame(d, f);
  EXPECT_EQ(At(f, 0, 0), 0x0000AAU) << "7 on 1 keeps its blue background";
  EXPECT_EQ(LookOf(d, d.At(1, 1)), (CellLook{7, 1, false}));
  // Foreground 1 on 0 is the pair a monochrome monitor underlines, so row 15 of this blank cell is
  // where a line would show.
  SetColor(d, 1, 0);
  PrintText(d, " ");
  RenderFrame(d, f);
  EXPECT_EQ(At(f, 9, 15), 0x000000U) << "no underline on a colour monitor";
}

TEST(RenderGraphics, AttributesThroughTheirPalette) {
  Display d = Text();
  SetScreen(d, 12);
  SetPixel(d, 639, 479, 9);
  SetPixel(d, 0, 0, 4);
  // Blue is the third byte of the colour, and its maximum of 63 becomes 0xFF.
  SetPalette(d, 4, 63 * 65536);  // pure blue
  Frame f;
  RenderFrame(d, f);
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 480);
  EXPECT_EQ(At(f, 639, 479), 0x5555FFU);
  EXPECT_EQ(At(f, 0, 0), 0x0000FFU);
  EXPECT_EQ(At(f, 1, 0), 0x000000U);
}

TEST(RenderGraphics, EachModeAtItsNativeSize) {
  Frame f;
  for (const auto& [mode, width, height] : std::initializer_list<std::tuple<int, int, int>>{
           {2, 640, 200}, {3, 720, 348}, {9, 640, 350}}) {
    Display d = Text();
    SetScreen(d, mode);
    // The line ends on the last pixel of the mode, which is also the last entry of the frame, so a
    // wrong size or row length shows there.
    DrawLine(d, 0, height - 1, width - 1, height - 1, std::nullopt);
    RenderFrame(d, f);  // the frame is reused across sizes
    EXPECT_EQ(f.width, width);
    EXPECT_EQ(f.height, height);
    EXPECT_EQ(f.pixels.size(), static_cast<std::size_t>(width * height));
    EXPECT_NE(At(f, width - 1, height - 1), 0U) << mode;
  }
}

}  // namespace
}  // namespace pc
