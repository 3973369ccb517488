// The colours and the title of one layer in the review, and the colour of the capture.
#include <gtest/gtest.h>

#include <memory>

#include "maker/maker.h"
#include "support/scenario.h"

namespace maker {
namespace {

using support::HasTextAt;

struct Layer {
  const char* name;
  int colour;
  const char* title;
  // For layer 8 the ground is lifted off black: 7 in SCREEN 9, and in SCREEN 12 a word with 38 in
  // each of its three low bytes. The other layers keep 0.
  std::uint32_t groundMap;  // what attribute 0 is mapped to afterwards
};

TEST(SetDrawColour, ReviewTitlesAndGrounds) {
  const Layer layers[] = {
      {"QB9V30G0.AGI", 10, "Bright Green foreground for SCREEN 9, 25-row", 0},
      {"QB9V3080.AGI", 8, "Gray foreground for SCREEN 9, 25-row", 7},
      {"QBSV3004.AGI", 13, "Bright Magenta foreground for SCREEN 12, 60-row", 0},
      {"QBCV3080.AGI", 8, "Gray foreground for SCREEN 12, 30-row", 38 * 65536 + 38 * 256 + 38},
      {"QB2V3CGA.AGI", 15, "High-intensity White foreground for SCREEN 2", 0},
      {"QB3V3HRC.AGI", 7, "White foreground for SCREEN 3", 0},
      {"QBPV3000.AGI", 0, "Color 0 foreground for SCREEN 9, 43-row", 0},
  };
  for (const Layer& l : layers) {
    support::TempDir dir;
    support::ScenarioOptions o;
    o.directory = dir.path();
    const auto s = support::RunScenario(o, [&](pc::Machine& pc) {
      Maker m{pc, {}, {}, {}};
      m.create.currentFileName = l.name;
      // The file name must be set first, because the screen mode and its rows are worked out from
      // the name alone.
      EnterImageMode(m);
      m.create.drawColour = l.colour;
      // With true the layer is set up for the review, which puts the title and the file name on
      // row 1; with false it is set up for the capture.
      SetDrawColour(m, true);
    });
    const auto& d = s->display();
    EXPECT_TRUE(HasTextAt(d, 1, 1, l.title)) << l.name;
    EXPECT_TRUE(HasTextAt(d, 1, 61, std::string(" File ") + l.name)) << l.name;
    EXPECT_EQ(d.paletteMap[0], l.groundMap) << l.name;
    // In these two modes the text colour ends at 15, whatever the layer's colour is. SCREEN 2 and
    // 3 are left out of this check.
    if (d.mode == 9 || d.mode == 12) {
      EXPECT_EQ(d.fg, 15) << l.name;
    }
  }
}

TEST(SetDrawColour, CaptureDrawsInTheLayersColourOnBlack) {
  for (const char* name : {"QB9V30G0.AGI", "QBCV30G0.AGI"}) {
    support::TempDir dir;
    support::ScenarioOptions o;
    o.directory = dir.path();
    const auto s = support::RunScenario(o, [&](pc::Machine& pc) {
      Maker m{pc, {}, {}, {}};
      m.create.currentFileName = name;
      EnterImageMode(m);
      m.create.drawColour = 10;
      SetDrawColour(m, false);
    });
    // Unlike the review, the capture leaves the foreground at the layer's own colour, so what is
    // drawn next comes out in 10 on a ground of 0.
    EXPECT_EQ(s->display().fg, 10) << name;
    EXPECT_EQ(s->display().paletteMap[0], 0U) << name;
    EXPECT_TRUE(HasTextAt(s->display(), 1, 1, "   ")) << name;  // no title
  }
}

}  // namespace
}  // namespace maker
