// glyviewr: the demonstration viewer.
#include "app/cli.h"
#include "viewer/viewer.h"

// Wraps RunViewer in a callback for RunProgram, whose result becomes the exit status.
int main(int argc, char** argv) {
  return app::RunProgram(argc, argv, viewer::ViewerInfo(),
                         [](pc::Machine& pc) { viewer::RunViewer(pc); });
}
