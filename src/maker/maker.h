// The image-file maker's program-wide state: one group per module, plus the PC it runs on.
#pragma once

#include "maker/create/create.h"
#include "maker/manage/manage.h"
#include "maker/shell/shell.h"
#include "pc/machine.h"

namespace maker {

struct Maker {
  pc::Machine& pc;
  Shell shell;
  Create create;
  Manage manage;
};

// The whole program: start-up, then the main menu until the user quits.
void RunMaker(pc::Machine& pc);

// Its name, version and title, for the command line and the web page.
inline pc::ProgramInfo MakerInfo() { return {"glystart", "1.00", "Program GLYFORGE, ver 1.00"}; }

}  // namespace maker
