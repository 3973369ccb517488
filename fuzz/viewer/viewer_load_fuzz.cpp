// The viewer's demonstration with a file of any bytes under the name of a mode's image file:
// it draws what it could load or says why, and never raises, reads or writes out of bounds.
// The first input byte picks the demonstration; the rest is the file.
#include <array>

#include "fuzz_support.h"
#include "viewer/viewer.h"

namespace {

struct Choice {
  int mode;
  bool tall;
};
constexpr std::array<Choice, 6> kChoices{{
    {2, false},
    {3, false},
    {9, false},
    {9, true},
    {12, false},
    {12, true},
}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Choice choice = kChoices[data[0] % kChoices.size()];
  const bool colourPass = (data[0] / kChoices.size()) % 2 == 1;
  const viewer::DemoMode* row = viewer::FindDemoMode(choice.mode, choice.tall);
  if (row == nullptr) fuzzing::Fault("a demonstration mode is missing");
  const std::string_view file = fuzzing::AsText(data + 1, size - 1);
  fuzzing::PutFile(colourPass && !row->colourFile.empty() ? row->colourFile : row->imageFile, file);

  fuzzing::RunOnPc("Space Space Space Space", "glyviewr", [&](pc::Machine& pc) {
    viewer::Viewer v{pc};
    v.menu.currentMode = choice.mode;
    v.menu.tallText = choice.tall;
    v.menu.modeNumberText = std::to_string(choice.mode);
    v.menu.demoReady = true;
    viewer::SetUpDemo(v);
    if (v.menu.demoReady) viewer::DrawDemoScreen(v);
    if (colourPass && v.menu.demoReady && !row->colourFile.empty()) {
      // The colour pass loads the second file into the same store.
      v.menu.currentMode *= 10;
      v.demo.demoImages.assign(v.demo.demoImages.size(), 0);
      const viewer::LoadFit fit = viewer::LoadDemoStore(v, row->colourFile);
      viewer::ReportLoadFit(v, fit, row->colourFile);
      viewer::DrawDemoScreen(v);
    }
  });
  return 0;
}
