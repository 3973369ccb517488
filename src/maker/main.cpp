// glystart: the image-file maker.
#include "app/cli.h"
#include "maker/maker.h"

// Passes the command line to app::RunProgram, with RunMaker as the program body.
int main(int argc, char** argv) {
  return app::RunProgram(argc, argv, maker::MakerInfo(),
                         [](pc::Machine& pc) { maker::RunMaker(pc); });
}
