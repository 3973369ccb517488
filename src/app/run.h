// Running one program on a Machine and a host, every way it can end turned into an outcome:
// the exit status and what to tell the user. The command line and the web page share it.
#pragma once

#include <functional>
#include <string>

#include "pc/host.h"
#include "pc/machine.h"

namespace app {

// The exit statuses: the program ended, an error stopped it, a bad command line, the key
// script ran out while the program waited for a key.
inline constexpr int kEnded = 0, kFailed = 1, kBadCommandLine = 2, kScriptRanOut = 3;
// A headless run that SIGTERM, SIGINT or SIGHUP ended: this plus the signal's number.
inline constexpr int kSignalledBase = 128;

struct Outcome {
  int status = kEnded;
  std::string message;  // for the user; empty when there is nothing to say
};

Outcome RunOnHost(pc::Host& host, pc::MachineOptions options, const pc::ProgramInfo& info,
                  const std::function<void(pc::Machine&)>& program);

}  // namespace app
