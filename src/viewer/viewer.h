// The demonstration viewer: its program-wide state, one group per module, and the program.
#pragma once

#include <string_view>

#include "pc/machine.h"
#include "viewer/caution.h"
#include "viewer/colour.h"
#include "viewer/demo.h"
#include "viewer/exit_prompt.h"
#include "viewer/logo.h"
#include "viewer/menu.h"
#include "viewer/script.h"

namespace viewer {

struct Viewer {
  pc::Machine& pc;
  Script script{};
  Menu menu{};
  Demo demo{};
  Colour colour{};
  Caution caution{};
  Logo logo{};
  ExitPrompt exitPrompt{};
};

// The whole program: companion check, logo, tour, then the help menu until the user quits.
void RunViewer(pc::Machine& pc);

// Its name, version and title, for the command line and the web page.
inline pc::ProgramInfo ViewerInfo() { return {"glyviewr", "2.00", "GLYVUE, ver 2.00"}; }

// The viewer's test for a file: it can be opened for input in the current folder.
bool CanOpen(pc::Machine& pc, std::string_view name);

}  // namespace viewer
