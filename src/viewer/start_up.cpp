// The viewer's main sequence: companion check, logo, tour, start notes, then menu and
// demonstrations until the user quits.
#include <fmt/format.h>
#include <array>

#include "viewer/viewer.h"

namespace viewer {
namespace {

struct CompanionFile {
  std::string_view name;
  bool Menu::*found;
};

// In the order they are looked for.
constexpr std::array<CompanionFile, 4> kCompanionFiles{{
    {"GLYTOUR.COM", &Menu::hasTour},
    {"COLRTUTR.COM", &Menu::hasColourTutor},
    {"PUTTUTR.COM", &Menu::hasPutTutor},
    {"GETTUTR.COM", &Menu::hasGetTutor},
}};

constexpr double kFirstPromptIntervalSeconds = 2;

// One menu, then the demonstration it chose: first pass, and the colour pass when asked.
void MenuAndDemonstration(Viewer& v) {
  Menu& m = v.menu;
  ArmExitPromptTimer(v, kFirstPromptIntervalSeconds);
  HelpMenu(v);
  do {
    if (m.demoReady) SetUpDemo(v);
    if (m.demoReady) DrawDemo(v);
  } while (!m.demoComplete && m.demoReady);
  v.pc.Screen(0);
}

}  // namespace

bool CanOpen(pc::Machine& pc, std::string_view name) {
  const int number = pc.FreeFile();
  try {
    pc.Open(name, pc::FileMode::Input, number);
  } catch (const base::BasicError&) {
    return false;
  }
  pc.Close(number);
  return true;
}

void CheckCompanions(Viewer& v) {
  for (const CompanionFile& c : kCompanionFiles) {
    if (!CanOpen(v.pc, c.name)) v.menu.*c.found = false;
  }
}

void RunCompanion(Viewer& v, std::string_view program, pc::ShellStart start) {
  pc::Machine& pc = v.pc;
  try {
    pc.Shell(program, start);
  } catch (const base::BasicError& e) {
    pc.Locate(25, 1, 0);
    pc.Beep();
    pc.Print(fmt::format("Unable to run {}: {}.  Press any key.", program,
                         base::ErrorMessage(e.number())));
    pc.Drain();
    pc.WaitKey();
  }
}

void RunViewer(pc::Machine& pc) {
  Viewer v{pc};
  CheckCompanions(v);
  ShowViewerLogo(v);
  if (v.menu.hasTour) RunCompanion(v, "GLYTOUR", pc::ShellStart::Automatic);

  pc.Color(7, 1);
  pc.Cls();
  int unusedRow = 0, unusedColumn = 0;
  PaintScript(v, unusedRow, unusedColumn);  // the start notes, the table's first script

  do {
    MenuAndDemonstration(v);
  } while (!v.menu.quitRequested);
  pc.TimerOff();
  pc.Cls();
}

}  // namespace viewer
