// Start-up, the main loop and the help menu: the program-wide choice of demonstration.
#pragma once

#include <string>
#include <string_view>

#include "pc/machine.h"

namespace viewer {

struct Viewer;

struct Menu {
  // the companion programs found at start-up
  bool hasTour = true;
  bool hasPutTutor = true;
  bool hasGetTutor = true;
  bool hasColourTutor = true;

  bool demoReady = false;    // a demonstration may be shown
  bool demoComplete = true;  // cleared by the colour step to ask for a second pass
  bool quitRequested = false;
  int currentMode = 0;         // 2, 3, 9 or 12; 90 or 120 in the colour pass
  bool tallText = false;       // the 43- or 60-row variant
  std::string modeNumberText;  // "2", "3", "9" or "12"
  bool menuShown = false;      // the first drawing does not clear the screen

  int promptRow = 14;  // where the menu waits for its key (from the script's marks)
  int promptColumn = 62;
};

// Clear the flag of each companion program that is not in the current folder.
void CheckCompanions(Viewer& v);
// Draw the menu and read keys until a demonstration is chosen, the user quits or a companion
// program has run.
void HelpMenu(Viewer& v);
// Run a program through the command interpreter; a failure to start it is shown on row 25.
// At start-up (`start` Automatic) a native program of that name is not run.
void RunCompanion(Viewer& v, std::string_view program,
                  pc::ShellStart start = pc::ShellStart::Asked);

}  // namespace viewer
