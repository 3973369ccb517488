// Placeholder until the window host lands; delete this file when window.cpp exists.
#include "services/hosts/window.h"

namespace services {
std::unique_ptr<Host> MakeWindowHost(const std::string&) { return nullptr; }
}  // namespace services
