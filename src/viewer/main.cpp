// glyviewr: the demonstration viewer.
#include "services/cli.h"
#include "viewer/viewer.h"

int main(int argc, char** argv) {
  const services::ProgramInfo info{"glyviewr", "2.00", "GLYVUE, ver 2.00"};
  return services::RunProgram(argc, argv, info,
                              [](services::Machine& pc) { viewer::RunViewer(pc); });
}
