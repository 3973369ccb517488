// The terminal host: text mode as terminal cells, graphics through chafa, keys from the
// terminal's escape sequences. Raw mode is restored on every way out.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pc/host.h"

namespace hosts::terminal {

// Why the descriptors are not a terminal the host can use, or nullopt when they are.
std::optional<std::string> WhyNotATerminal(int input, int output);
// The host on standard input and output, or why they are not a terminal it can use.
pc::OpenedHost MakeTerminalHost();
// The same on a terminal's input and output descriptors (a pseudo-terminal, in tests).
pc::OpenedHost MakeTerminalHost(int input, int output);

}  // namespace hosts::terminal
