// The command line shared by both programs: how the emulated PC is shown and fed.
#pragma once

#include <functional>
#include <string>

#include "app/run.h"
#include "pc/machine.h"

namespace app {

// Parse the options, set up the host and the Machine, run the program and map its end to
// the exit status: 0 ended, 1 an error stopped it, 2 bad command line, 3 the key script ran
// out while the program waited for a key.
int RunProgram(int argc, char** argv, const pc::ProgramInfo& info,
               const std::function<void(pc::Machine&)>& program);

}  // namespace app
