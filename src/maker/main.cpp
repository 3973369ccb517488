// glystart: the image-file maker.
#include "maker/maker.h"
#include "app/cli.h"

int main(int argc, char** argv) {
  return services::RunProgram(argc, argv, maker::MakerInfo(),
                              [](services::Machine& pc) { maker::RunMaker(pc); });
}
