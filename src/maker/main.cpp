// glystart: the image-file maker.
#include "maker/maker.h"
#include "services/cli.h"

int main(int argc, char** argv) {
  const services::ProgramInfo info{"glystart", "1.00", "Program GLYFORGE, ver 1.00"};
  return services::RunProgram(argc, argv, info,
                              [](services::Machine& pc) { maker::RunMaker(pc); });
}
