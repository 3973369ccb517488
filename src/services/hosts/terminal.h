// The terminal host: text mode as terminal cells, graphics through chafa, keys from the
// terminal's escape sequences. Raw mode is restored on every way out.
#pragma once

#include <memory>

#include "services/hosts/host.h"

namespace services {

// nullptr when standard input and output are not a terminal.
std::unique_ptr<Host> MakeTerminalHost();
// The same on a terminal's input and output descriptors (a pseudo-terminal, in tests).
std::unique_ptr<Host> MakeTerminalHost(int input, int output);

}  // namespace services
