// SCREEN, WIDTH, COLOR and PALETTE: what each mode and each adapter accepts, and the colours
// that follow.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/basic_error.h"
#include "pc/display/adapters.h"
#include "pc/display/display.h"
#include "pc/display/render.h"
#include "support/scenario.h"

namespace pc {
namespace {

using support::ErrorOf;

// Puts a Display into a mode, applies one statement and checks both the verdict and the state left
// behind. ErrorOf turns the verdict into a number, so the tables compare against 0 for accepted
// and kRefused for refused. Most tests start from On, which gives a fresh display, so no case
// inherits state from another. Colours are checked in the rgb table, which follows the palette
// while the pixels keep their attributes, and through RenderFrame, which joins the two.
constexpr int kRefused = base::err::kIllegalFunctionCall;

// InitDisplay already leaves text mode, so SetScreen runs only for the others. It throws when the
// adapter lacks the mode, so tests of a limited adapter start in mode 0.
Display On(Adapter adapter, int mode = 0) {
  Display d;
  InitDisplay(d, adapter);
  if (mode != 0) SetScreen(d, mode);
  return d;
}

struct AdapterCase {
  Adapter adapter;
  std::string modes;   // one letter per mode 0, 2, 3, 9, 12: y shows it, - refuses
  std::string widths;  // WIDTH 80, 43 in SCREEN 9 and WIDTH 80, 60 in SCREEN 12
  bool palette;        // PALETTE in text mode and SCREEN 2
  bool monochrome;
};

class AdapterTest : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(AdapterTest, RefusesWhatItsHardwareCannotDo) {
  const AdapterCase& c = GetParam();
  const int modes[] = {0, 2, 3, 9, 12};
  for (std::size_t i = 0; i < 5; ++i) {
    // A fresh display each round, so an accepted mode does not affect the next try.
    Display d = On(c.adapter);
    // The letters run parallel to modes: "yy-yy" has its dash at index 2, so SCREEN 3 is refused.
    EXPECT_EQ(ErrorOf([&] { SetScreen(d, modes[i]); }), c.modes[i] == 'y' ? 0 : kRefused)
        << "SCREEN " << modes[i];
  }
  const int tall[] = {9, 12};
  const int tallRows[] = {43, 60};
  for (std::size_t i = 0; i < 2; ++i) {
    Display d;
    InitDisplay(d, Adapter::All);
    // The mode is entered with Adapter::All, because an adapter such as the CGA would refuse
    // SCREEN 9 before its grid could be asked about.
    SetScreen(d, tall[i]);
    d.adapter = c.adapter;  // as if the adapter had shown the mode: only the grid is asked
    EXPECT_EQ(ErrorOf([&] { SetWidth(d, 80, tallRows[i]); }), c.widths[i] == 'y' ? 0 : kRefused)
        << "WIDTH 80, " << tallRows[i];
  }
  Display text = On(c.adapter);
  EXPECT_EQ(ErrorOf([&] { SetWidth(text, 80, 25); }), 0);
  EXPECT_EQ(ErrorOf([&] { SetPalette(text, 1, 4); }), c.palette ? 0 : kRefused);
  EXPECT_EQ(ErrorOf([&] { ResetPalette(text); }), c.palette ? 0 : kRefused);
  EXPECT_EQ(text.monochrome, c.monochrome);
  // Text-mode LOCATE and COLOR are accepted on each of the six adapters, the monochrome ones
  // included.
  EXPECT_EQ(ErrorOf([&] { LocateCursor(text, 25, 80, 1); }), 0);
  EXPECT_EQ(ErrorOf([&] { SetColor(text, 15, 1); }), 0);
}

INSTANTIATE_TEST_SUITE_P(SixAdapters, AdapterTest,
                         ::testing::Values(AdapterCase{Adapter::All, "yyyyy", "yy", true, false},
                                           AdapterCase{Adapter::Vga, "yy-yy", "yy", true, false},
                                           AdapterCase{Adapter::Ega, "yy-y-", "y-", true, false},
                                           AdapterCase{Adapter::Cga, "yy---", "--", false, false},
                                           AdapterCase{Adapter::Hercules, "y-y--", "--", false,
                                                       true},
                                           AdapterCase{Adapter::Mda, "y----", "--", false, true}));

TEST(Adapters, NamedAsOnTheCommandLine) {
  EXPECT_EQ(AdapterNamed("hercules"), Adapter::Hercules);
  // Names match whatever their case; an unknown or empty name gives no adapter instead of an
  // error.
  EXPECT_EQ(AdapterNamed("EGA"), Adapter::Ega);
  EXPECT_EQ(AdapterNamed("svga"), std::nullopt);
  EXPECT_EQ(AdapterNamed(""), std::nullopt);
  EXPECT_EQ(AdapterNames(), "all, vga, ega, cga, hercules, mda");
}

TEST(Screen, ARefusedModeLeavesTheScreenAsItWas) {
  Display d = On(Adapter::Cga);
  PrintText(d, "kept");
  // The refusal has to come before the screen is cleared or the mode is stored, or the checks
  // below would find the text gone.
  EXPECT_EQ(ErrorOf([&] { SetScreen(d, 9); }), kRefused);
  EXPECT_EQ(ErrorOf([&] { SetScreen(d, 1); }), kRefused);
  EXPECT_EQ(d.mode, 0);
  EXPECT_EQ(d.At(1, 1).ch, 'k');
}

// What a mode looks like right after SetScreen.
struct ModeCase {
  int mode;
  int width;
  int height;
  int rows;
  int fg;
};

class ModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeTest, StartsClearInItsDefaults) {
  const ModeCase& c = GetParam();
  // Starts in SCREEN 12 with a changed palette, colour and text, so whatever SetScreen fails to
  // reset will show. The case for mode 12 enters the mode it is already in and must be reset all
  // the same.
  Display d = On(Adapter::All, 12);
  SetPalette(d, 0, 42);
  SetColor(d, 3, std::nullopt);
  PrintText(d, "xyz");
  SetScreen(d, c.mode);
  EXPECT_EQ(d.width, c.width);
  EXPECT_EQ(d.height, c.height);
  EXPECT_EQ(d.rows, c.rows);
  EXPECT_EQ(d.columns, 80);
  EXPECT_EQ(d.fg, c.fg);
  EXPECT_EQ(d.cursorRow, 1);
  EXPECT_EQ(d.cursorColumn, 1);
  EXPECT_EQ(d.At(1, 1).ch, ' ');
  EXPECT_EQ(d.rgb[0], 0x000000U) << "the default palette is back";
  // Text mode keeps no pixel plane; the graphics modes hold one attribute per pixel.
  if (c.mode != 0) {
    EXPECT_EQ(d.pixels.size(), static_cast<std::size_t>(c.width * c.height));
    EXPECT_EQ(std::count(d.pixels.begin(), d.pixels.end(), 0), c.width * c.height);
  }
}

INSTANTIATE_TEST_SUITE_P(FiveModes, ModeTest,
                         ::testing::Values(ModeCase{0, 720, 400, 25, 7},
                                           ModeCase{2, 640, 200, 25, 1},
                                           ModeCase{3, 720, 348, 25, 1},
                                           ModeCase{9, 640, 350, 25, 15},
                                           ModeCase{12, 640, 480, 30, 15}));

TEST(Width, OnlyTheGridsOfTheMode) {
  struct Case {
    int mode;
    int columns;
    int rows;
    bool ok;
  };
  // The row count must belong to the mode itself: 43 is good in SCREEN 9 but refused in SCREEN 12,
  // and 30 the other way round. SCREEN 12 refuses even 25.
  for (const Case& c : {Case{0, 80, 25, true}, Case{0, 80, 43, false}, Case{0, 40, 25, false},
                        Case{2, 80, 25, true}, Case{2, 80, 43, false}, Case{3, 80, 25, true},
                        Case{9, 80, 25, true}, Case{9, 80, 43, true}, Case{9, 80, 60, false},
                        Case{9, 80, 30, false}, Case{12, 80, 30, true}, Case{12, 80, 60, true},
                        Case{12, 80, 43, false}, Case{12, 80, 25, false}}) {
    Display d = On(Adapter::All, c.mode);
    EXPECT_EQ(ErrorOf([&] { SetWidth(d, c.columns, c.rows); }), c.ok ? 0 : kRefused)
        << "SCREEN " << c.mode << ": WIDTH " << c.columns << ", " << c.rows;
  }
}

TEST(Width, ChangesTheGridAndClears) {
  Display d = On(Adapter::All, 9);
  SetColor(d, 4, std::nullopt);
  PrintText(d, "abc");
  SetPixel(d, 600, 340, 5);
  SetWidth(d, 80, 43);
  EXPECT_EQ(d.rows, 43);
  // The cell height follows from the grid: 350 lines hold 43 rows of 8, or 25 rows of 14.
  EXPECT_EQ(d.cellHeight, 8);
  EXPECT_EQ(d.text.size(), 43U * 80U);
  // This pixel lies far from the printed text, so it shows that the whole plane was cleared.
  EXPECT_EQ(PixelAt(d, 600, 340), 0);
  EXPECT_EQ(d.At(1, 1).ch, ' ');
  EXPECT_EQ(d.fg, 4) << "the colours stay";
  SetWidth(d, 80, 25);
  EXPECT_EQ(d.cellHeight, 14);
}

TEST(Color, PerMode) {
  struct Case {
    int mode;
    std::optional<int> fg;
    std::optional<int> bg;
    bool ok;
  };
  const std::optional<int> none;
  // Text mode takes foregrounds up to 31 and backgrounds up to 15. SCREEN 2 and 3 refuse COLOR
  // altogether, SCREEN 9 takes a background up to 63, and SCREEN 12 refuses any background, even
  // 0.
  for (const Case& c : {Case{0, 31, 15, true}, Case{0, 32, 0, false}, Case{0, 7, 16, false},
                        Case{0, -1, none, false}, Case{2, 1, none, false}, Case{2, none, 0, false},
                        Case{3, 1, none, false}, Case{9, 15, 63, true}, Case{9, 16, none, false},
                        Case{9, 1, 64, false}, Case{12, 15, none, true}, Case{12, 15, 0, false},
                        Case{12, 16, none, false}}) {
    Display d = On(Adapter::All, c.mode);
    // In the failure message, -99 stands for an argument left out.
    EXPECT_EQ(ErrorOf([&] { SetColor(d, c.fg, c.bg); }), c.ok ? 0 : kRefused)
        << "SCREEN " << c.mode << ": COLOR " << c.fg.value_or(-99) << ", " << c.bg.value_or(-99);
  }
}

TEST(Color, TextBackgroundsAboveSevenShowAsTheirLowBits) {
  Display d = On(Adapter::All);
  SetColor(d, 11, 13);
  PrintText(d, "x");
  // 13 is 1101 in binary; its low three bits, 101, are the 5 stored in the cell.
  EXPECT_EQ(d.At(1, 1), (Cell{'x', 11, 5}));
  SetColor(d, std::nullopt, 2);
  PrintText(d, "y");
  EXPECT_EQ(d.At(1, 2), (Cell{'y', 11, 2})) << "the foreground is kept";
}

TEST(Color, ScreenNineBackgroundIsTheColourOfAttributeZero) {
  Display d = On(Adapter::All, 9);
  SetColor(d, 13, 1);
  EXPECT_EQ(d.fg, 13);
  // The background goes into the palette entry of attribute 0 and not into the cells, so it
  // recolours what is already on the screen.
  EXPECT_EQ(d.paletteMap[0], 1U);
  EXPECT_EQ(d.rgb[0], 0x0000AAU);
  SetColor(d, 8, 6);
  // Colour 6 as a palette value differs from attribute 6, whose default is the brown 0xAA5500.
  EXPECT_EQ(d.rgb[0], 0xAAAA00U) << "EGA colour 6 is red and green at two thirds";
  EXPECT_EQ(d.rgb[8], 0x555555U);
}

TEST(Palette, TheDefaultMapsAsRgb) {
  EXPECT_EQ(On(Adapter::All, 9).rgb,
            (std::array<std::uint32_t, 16>{
                0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF}));
  // The DAC's 6-bit channels: 42 -> 0xAA, 21 -> 0x55, 63 -> 0xFF.
  EXPECT_EQ(On(Adapter::All, 12).rgb, On(Adapter::All, 9).rgb);
  EXPECT_EQ(On(Adapter::All, 2).rgb[1], 0xFFFFFFU);
}

// One PALETTE statement and the colour it must give, or its refusal.
struct PaletteCase {
  int mode;
  int attribute;
  std::int64_t colour;
  std::uint32_t rgb;  // 0 with ok false: refused
  bool ok;
};

class PaletteTest : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(PaletteTest, MapsAnAttributeOrRefuses) {
  const PaletteCase& c = GetParam();
  Display d = On(Adapter::All, c.mode);
  // The whole table is kept, so a refused change can be shown to have touched no entry.
  const auto before = d.rgb;
  const int error =
      ErrorOf([&] { SetPalette(d, c.attribute, static_cast<std::int32_t>(c.colour)); });
  EXPECT_EQ(error, c.ok ? 0 : kRefused);
  // The attribute is used as an index only when it was accepted; the refused rows include -1 and
  // 16, which lie outside the table.
  if (c.ok) {
    EXPECT_EQ(d.rgb[static_cast<std::size_t>(c.attribute)], c.rgb);
  } else {
    EXPECT_EQ(d.rgb, before);
  }
}

// In SCREEN 9, 0x24 sets both red bits and gives full red. In SCREEN 12, 661770 is 10 * 65536 + 25
// * 256 + 10. There 64 is refused because red ends at 63, and 0x400000 because it asks for a blue
// of 64.
INSTANTIATE_TEST_SUITE_P(
    PerMode, PaletteTest,
    ::testing::Values(PaletteCase{0, 1, 12, 0xFF5555, true}, PaletteCase{0, 16, 1, 0, false},
                      PaletteCase{0, 1, 16, 0, false}, PaletteCase{2, 0, 1, 0x0000AA, true},
                      PaletteCase{2, 1, 10, 0x55FF55, true}, PaletteCase{2, 2, 10, 0, false},
                      PaletteCase{2, 1, 16, 0, false}, PaletteCase{3, 1, 7, 0, false},
                      PaletteCase{9, 15, 0x3F, 0xFFFFFF, true},
                      PaletteCase{9, 3, 0x24, 0xFF0000, true}, PaletteCase{9, 3, 64, 0, false},
                      PaletteCase{9, -1, 0, 0, false},
                      PaletteCase{12, 0, 38 * 65536 + 38 * 256 + 38, 0x9A9A9A, true},
                      PaletteCase{12, 0, 661770, 0x286528, true},  // red 10, green 25, blue 10
                      PaletteCase{12, 0, 42, 0xAA0000, true}, PaletteCase{12, 0, 64, 0, false},
                      PaletteCase{12, 0, -1, 0, false}, PaletteCase{12, 0, 0x400000, 0, false}));

TEST(Palette, AChangeRecoloursWhatIsAlreadyDrawn) {
  Display d = On(Adapter::All, 2);
  // With no colour given, the line takes the mode's foreground, attribute 1.
  DrawLine(d, 0, 10, 639, 10, std::nullopt);
  Frame before;
  RenderFrame(d, before);
  // Frame pixels run row by row, so this index is the point (320, 10) on the line.
  EXPECT_EQ(before.pixels[10 * 640 + 320], 0xFFFFFFU);
  SetPalette(d, 1, 10);
  SetPalette(d, 0, 1);
  EXPECT_EQ(PixelAt(d, 320, 10), 1) << "the plane keeps attributes";
  Frame after;
  RenderFrame(d, after);
  EXPECT_EQ(after.pixels[10 * 640 + 320], 0x55FF55U);
  EXPECT_EQ(after.pixels[0], 0x0000AAU);
  ResetPalette(d);
  // The frame is a snapshot and shows a palette change only after it is rendered again.
  RenderFrame(d, after);
  EXPECT_EQ(after.pixels, before.pixels) << "PALETTE alone restores the defaults";
}

TEST(Palette, MonochromeTextShowsOffNormalAndBright) {
  Display d = On(Adapter::Mda);
  const std::uint32_t off = 0x000000, normal = 0xAAAAAA, bright = 0xFFFFFF;
  // Attribute 0 is off, 1 to 7 are normal and 8 to 15 bright, so the table needs just three
  // shades.
  EXPECT_EQ(d.rgb, (std::array<std::uint32_t, 16>{off, normal, normal, normal, normal, normal,
                                                  normal, normal, bright, bright, bright, bright,
                                                  bright, bright, bright, bright}));
}

}  // namespace
}  // namespace pc
