// Setting up a demonstration: the mode's values and switch, and the load of its file, each
// with its failure handler.
#include <fmt/format.h>

#include "viewer/viewer.h"

namespace viewer {
namespace {

constexpr int kMessageRow = 24;
constexpr int kColourPassFactor = 10;

bool IsColourPass(int modeValue) { return modeValue == 90 || modeValue == 120; }

void TakeModeValues(Demo& d, const DemoMode& row) {
  d.modeRow = &row;
  d.imageFile = row.imageFile;
  d.colourFile = row.colourFile;
  const imagefile::ModeEntry* image = imagefile::FindMode(row.imageCode);
  d.imageWords = image->SlotWords();
  d.planarImages = image->planes > 1;
  d.xScale = row.xScale;
  d.yScale = row.yScale;
  d.rowCount = row.rowCount;
  d.shortRuleLastRow = row.shortRuleLastRow;
  d.lastLabelRow = row.lastLabelRow;
  d.lineGap = row.lineGap;
}

void ReportModeFailure(Viewer& v) {
  pc::Machine& pc = v.pc;
  pc.Cls();
  pc.Locate(kMessageRow, 1);
  pc.Color(15);
  pc.Beep();
  pc.Print(fmt::format("Unable to invoke screen graphics mode {}.  Press any key.",
                       v.menu.modeNumberText));
  pc.Drain();
  pc.SleepKey();  // the key is left for the menu, which discards it
  pc.Color(7);
  pc.Cls();
  v.menu.demoReady = false;
}

// The mode's values and the switch into it; the colour pass only takes its label.
void SetUpMode(Viewer& v) {
  Menu& m = v.menu;
  Demo& d = v.demo;
  d.xScale = 1;
  d.lineGap = 3;
  d.colourLabel = "15.";
  if (IsColourPass(m.currentMode)) {
    const DemoMode* row = FindDemoMode(m.currentMode / kColourPassFactor, m.tallText);
    if (row != nullptr) d.colourLabel = row->colourLabel;
    return;
  }
  const DemoMode* row = FindDemoMode(m.currentMode, m.tallText);
  if (row == nullptr) {
    m.demoReady = false;
    return;
  }
  TakeModeValues(d, *row);
  try {
    v.pc.Screen(row->mode);
  } catch (const base::BasicError&) {
    ReportModeFailure(v);
  }
}

// Load the image file; while it cannot be read, offer to retry.
void LoadImageFile(Viewer& v) {
  pc::Machine& pc = v.pc;
  Demo& d = v.demo;
  for (;;) {
    LoadFit fit{};
    try {
      fit = LoadDemoStore(v, d.imageFile);
    } catch (const base::BasicError& e) {
      const std::string_view verb = e.number() == base::err::kFileNotFound ? "find" : "read";
      pc.Locate(kMessageRow, 1);
      pc.Beep();
      pc.Print(fmt::format("Unable to {} file {}.  Press <R> TO RETRY, any other key to exit.",
                           verb, d.imageFile));
      pc.Drain();
      const std::string key = pc.WaitKey();
      if (key != "R" && key != "r") {
        v.menu.demoReady = false;
        return;
      }
      pc.Cls();
      continue;
    }
    ReportLoadFit(v, fit, d.imageFile);
    return;
  }
}

}  // namespace

void SetUpDemo(Viewer& v) {
  Menu& m = v.menu;
  Demo& d = v.demo;
  SetUpMode(v);
  if (m.currentMode < 13 && m.demoReady) {
    d.demoImages.assign(static_cast<std::size_t>(d.imageWords) * 256, 0);
    LoadImageFile(v);
  }
  d.modeNote.clear();
  if (m.demoReady) ApplyColourSettings(v);
}

}  // namespace viewer
