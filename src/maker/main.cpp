// glystart: the image-file maker.
#include "app/cli.h"
#include "maker/maker.h"

// Passes the maker's identity and main routine to RunProgram, whose result becomes the exit
// status.
int main(int argc, char** argv) {
  return services::RunProgram(argc, argv, maker::MakerInfo(),
                              [](services::Machine& pc) { maker::RunMaker(pc); });
}
