// Placeholder until the viewer lands; delete this file when it does.
#include "viewer/viewer.h"

namespace viewer {
void RunViewer(services::Machine&) {}
}  // namespace viewer
