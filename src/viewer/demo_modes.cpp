// The demonstration's modes: files, scales and the extent of the logical grid.
#include <algorithm>
#include <array>

#include "viewer/demo.h"

namespace viewer {
namespace {

// The scales are the mode's character cell divided by the 8 x 8 logical cell.
constexpr std::array<DemoMode, 6> kDemoModes{{
    // letter mode tall image file      colour file     label code xScale yScale rows short last gap
    {'A', 2, false, "QB2V3CGA.AGI", "", "", '2', 1, 1, 25, 24, 25, 2},
    {'B', 3, false, "QB3V3HRC.AGI", "", "", '3', 1.125, 1.75, 25, 24, 24, 3},
    {'C', 9, false, "QB9V300G.AGI", "QB9V30G0.AGI", "10.", '9', 1, 1.75, 25, 24, 25, 3},
    {'D', 9, true, "QBPV300G.AGI", "QBPV3080.AGI", "9. ", 'P', 1, 1, 43, 26, 43, 3},
    {'E', 12, false, "QBCV300G.AGI", "QBCV3001.AGI", "11.", 'C', 1, 2, 30, 23, 30, 3},
    {'F', 12, true, "QBSV300G.AGI", "QBSV3004.AGI", "13.", 'S', 1, 1, 60, 26, 60, 3},
}};

// SCREEN 2 and 3 have no tall variant.
bool HasTallVariant(int mode) { return mode == 9 || mode == 12; }

}  // namespace

const DemoMode* FindDemoMode(int mode, bool tall) {
  if (!HasTallVariant(mode)) tall = false;
  const auto it = std::find_if(kDemoModes.begin(), kDemoModes.end(),
                               [&](const DemoMode& m) { return m.mode == mode && m.tall == tall; });
  return it == kDemoModes.end() ? nullptr : &*it;
}

}  // namespace viewer
