// The Machine's screen statements, as the programs call them.
#include <gtest/gtest.h>

#include <vector>

#include "support/scenario.h"

namespace {

using base::BasicError;
using pc::Adapter;
using pc::Machine;

// Runs a short program against a Machine with a chosen adapter and checks it from two sides:
// inside the program through the Machine's own queries, and afterwards through the display of the
// returned Scenario. Refusals a program expects are caught inside it by ErrorOf, so the program
// carries on to its last statement. The TempDir is local to RunOn and is gone when the tests look
// at the result.
std::unique_ptr<support::Scenario> RunOn(Adapter adapter,
                                         const std::function<void(Machine&)>& program) {
  support::TempDir dir;
  support::ScenarioOptions o;
  o.directory = dir.path();
  o.adapter = adapter;
  return support::RunScenario(o, program);
}

using support::ErrorOf;

TEST(MachineDisplay, StartsInTextModeAndPrintsWithTheCursor) {
  const auto s = RunOn(Adapter::All, [](Machine& pc) {
    EXPECT_EQ(pc.display().mode, 0);
    pc.Color(15, 1);
    pc.Locate(25, 1);
    pc.Print(std::string(80, ' '));
    EXPECT_EQ(pc.Csrlin(), 25);
    // The 80th character leaves the cursor on column 80 with the wrap pending, so neither the row
    // nor the column has moved on.
    EXPECT_EQ(pc.Pos(), 80);
    pc.Locate(2, 27);
    pc.Print("Program GLYFORGE, ver 1.00");
    pc.Locate(5, 1);
    pc.PrintLine("first");
    // PrintLine has moved to row 6, so the tab fills columns 1 to 16 of that row.
    pc.Tab(17);
    pc.Print("tabbed");
  });
  EXPECT_TRUE(s->ended);
  const auto& d = s->display();
  EXPECT_TRUE(support::HasTextAt(d, 2, 27, "Program GLYFORGE, ver 1.00"));
  EXPECT_TRUE(support::HasTextAt(d, 5, 1, "first"));
  EXPECT_TRUE(support::HasTextAt(d, 6, 17, "tabbed"));
  EXPECT_EQ(d.At(25, 80), (pc::Cell{' ', 15, 1}));
  EXPECT_EQ(d.At(1, 1).ch, ' ') << "the bottom bar did not scroll the screen";
}

TEST(MachineDisplay, TheProbeOfAMonochromeDisplayFails) {
  const auto s = RunOn(Adapter::Mda, [](Machine& pc) {
    EXPECT_EQ(ErrorOf([&] { pc.Screen(2); }), 5);
    EXPECT_EQ(ErrorOf([&] { pc.Palette(); }), 5);
    // Called without ErrorOf, since these two must be accepted.
    pc.Screen(0);
    pc.Width(80, 25);
  });
  EXPECT_TRUE(s->ended);
  EXPECT_TRUE(s->display().monochrome);
}

TEST(MachineDisplay, CaptureAndPlaceACharacterCell) {
  const auto s = RunOn(Adapter::Ega, [](Machine& pc) {
    pc.Screen(9);
    pc.Width(80, 43);
    pc.Color(10, 0);
    pc.Locate(1, 1);
    pc.PrintLine("\x03");  // heart
    // An 8 x 8 image in four planes: 2 + 32 / 2 words.
    std::vector<std::int16_t> image(18);
    pc.Get(0, 0, 7, 7, image, 0);
    EXPECT_EQ(image[0], 8);
    EXPECT_EQ(image[1], 8);
    pc.Put(100, 100, image, 0, pc::Verb::Pset);
    pc.Put(200, 100, image, 0);  // XOR onto black: the same picture
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(pc.Point(100 + x, 100 + y), pc.Point(x, y));
        EXPECT_EQ(pc.Point(200 + x, 100 + y), pc.Point(x, y));
      }
    }
    // Shows that the heart was really drawn; the loops above would also pass on blank cells.
    EXPECT_EQ(pc.Point(1, 1), 10);
    EXPECT_EQ(pc.Point(-1, 0), -1);
    EXPECT_EQ(ErrorOf([&] { pc.Screen(12); }), 5) << "EGA has no SCREEN 12";
    // Both ends lie off the screen, so the line must be clipped and still reach column 639 on the
    // last row.
    pc.Line(-100, 349, 1000, 349);
    EXPECT_EQ(pc.Point(639, 349), 10);
  });
  EXPECT_TRUE(s->ended);
}

TEST(MachineDisplay, ScreenTwelvePaletteAndColour) {
  const auto s = RunOn(Adapter::Vga, [](Machine& pc) {
    pc.Screen(12);
    // Red is the low byte, green the next, blue the third, each from 0 to 63; 38 widens to 0x9A in
    // eight bits.
    pc.Palette(0, 38 * 65536 + 38 * 256 + 38);
    pc.Color(15);
    EXPECT_EQ(ErrorOf([&] { pc.Color(15, 0); }), 5);
    pc.Pset(5, 5);
    EXPECT_EQ(pc.Point(5, 5), 15);
  });
  EXPECT_TRUE(s->ended);
  EXPECT_EQ(s->display().rgb[0], 0x9A9A9AU);
}

}  // namespace
