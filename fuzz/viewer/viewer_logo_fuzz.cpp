// The viewer's logo from a LOGO.BDL of any bytes: a short or odd file leaves blanks, never an
// error or a read out of bounds.
#include "fuzz_support.h"
#include "viewer/viewer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::PutFile("LOGO.BDL", fuzzing::AsText(data, size));
  fuzzing::RunOnPc("", "glyviewr", [](pc::Machine& pc) {
    viewer::Viewer v{pc};
    viewer::ShowViewerLogo(v);
  });
  return 0;
}
