// Placeholder until the terminal host lands; delete this file when terminal.cpp exists.
#include "services/hosts/terminal.h"

namespace services {
std::unique_ptr<Host> MakeTerminalHost() { return nullptr; }
}  // namespace services
