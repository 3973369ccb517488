// Colours at display time: SCREEN 2 re-maps its two attributes; SCREEN 9 and 12 draw the
// screen a second time from a file stored in another colour.
#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "viewer/viewer.h"

namespace viewer {
namespace {

struct ColourSetting {
  int modeValue;
  bool tall;
  std::string_view modeNote;
  int foreground;
  std::optional<int> background;         // COLOR's background (SCREEN 9)
  std::optional<std::int32_t> backdrop;  // PALETTE 0's value (SCREEN 12)
};

// SCREEN 9 takes a background colour with COLOR; SCREEN 12 re-maps attribute 0 instead
// (65536 x blue + 256 x green + red, 0-63 each).
constexpr std::array<ColourSetting, 8> kColourSettings{{
    {9, true, "Using  WIDTH 80, 43  statement. ", 9, 0, std::nullopt},
    {9, false, "Using default WIDTH 80, 25.", 13, 0, std::nullopt},
    {90, true, "Using  WIDTH 80, 43  statement. ", 8, 6, std::nullopt},
    {90, false, "Using default WIDTH 80, 25.", 13, 1, std::nullopt},
    {12, true, "Using  WIDTH 80, 60  statement.", 7, std::nullopt, 7680},
    {12, false, "Using default WIDTH 80, 30.", 14, std::nullopt, 661770},
    {120, true, "Using  WIDTH 80, 60  statement.", 12, std::nullopt, 5376},
    {120, false, "Using default WIDTH 80, 30.", 9, std::nullopt, 42},
}};

constexpr std::string_view kDefaultForegroundNote = "Default foreground color number = 15.";
constexpr std::string_view kPaletteForegroundNote =
    "Foreground color using  PALETTE 1, 10  statement.";
constexpr int kCgaBackdrop = 1;     // blue
constexpr int kCgaForeground = 10;  // bright green
constexpr double kColourPauseSeconds = 1.5;

// Every action of the colour settings runs on its own: an error is ignored and the next
// action follows.
bool Attempt(const std::function<void()>& action) {
  try {
    action();
    return true;
  } catch (const base::BasicError&) {
    return false;
  }
}

void LoadColourFile(Viewer& v) {
  Menu& m = v.menu;
  Demo& d = v.demo;
  m.demoComplete = false;
  const Deadline deadline = DeadlineAfter(v.pc, kColourPauseSeconds);
  LoadFit fit{};
  try {
    fit = LoadDemoStore(v, d.colourFile);
  } catch (const base::BasicError&) {
    m.demoComplete = true;  // no colour file: the first pass stands alone
    return;
  }
  ReportLoadFit(v, fit, d.colourFile);
  WaitUntil(v.pc, deadline);
  m.currentMode *= 10;
  d.imageFile = d.colourFile;
}

}  // namespace

void ApplyColourSettings(Viewer& v) {
  pc::Machine& pc = v.pc;
  const int mode = v.menu.currentMode;
  if (mode == 2) {
    v.colour.paletteWorks = Attempt([&] { pc.Palette(0, kCgaBackdrop); });
    if (v.colour.paletteWorks) v.demo.modeNote = kDefaultForegroundNote;
    return;
  }
  const auto it = std::find_if(
      kColourSettings.begin(), kColourSettings.end(),
      [&](const ColourSetting& s) { return s.modeValue == mode && s.tall == v.menu.tallText; });
  if (it == kColourSettings.end()) return;
  v.demo.modeNote = it->modeNote;
  if (it->background) {
    Attempt([&] { pc.Color(it->foreground, *it->background); });
  } else {
    Attempt([&] { pc.Color(it->foreground); });
  }
  if (it->backdrop) Attempt([&] { pc.Palette(0, *it->backdrop); });
}

void RunColourStep(Viewer& v) {
  Demo& d = v.demo;
  const int mode = v.menu.currentMode;
  if (mode == 2) {
    if (!v.colour.paletteWorks) return;
    PauseWithEcho(v, 0, 0, "", kColourPauseSeconds);
    Attempt([&] { v.pc.Palette(1, kCgaForeground); });
    d.textX = 40;
    d.penY = d.yScale * 8;
    d.workText = kPaletteForegroundNote;
    PutImageText(v, pc::Verb::Pset);
    return;
  }
  if ((mode == 9 || mode == 12) && !d.colourFile.empty()) LoadColourFile(v);
}

}  // namespace viewer
