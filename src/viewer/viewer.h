// The demonstration viewer.
#pragma once

#include "services/machine.h"

namespace viewer {

// The whole program: companion check, logo, tour, then the help menu until the user quits.
void RunViewer(services::Machine& pc);

}  // namespace viewer
