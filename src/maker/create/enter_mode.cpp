// Entering the graphics mode that a file name's third character names. Each statement runs
// under the mode-failure trap, so an adapter that refuses the mode and then its text height
// is reported once for each.
#include "imagefile/mode_table.h"
#include "maker/maker.h"

namespace maker {

void EnterImageMode(Maker& m) {
  auto& pc = m.pc;
  Create& c = m.create;
  auto trap = [&m] { ModeFailureTrap(m); };
  c.cellHeight = 8;
  c.rowsText.clear();
  const std::string& name = c.currentFileName;
  const imagefile::ModeEntry* mode = name.size() > 2 ? imagefile::FindMode(name[2]) : nullptr;
  if (mode == nullptr) return;  // a code no mode has changes nothing else

  m.shell.modeNumberText = std::string(mode->modeNumberText);
  Guarded([&] { pc.Screen(mode->screen); }, trap);
  if (mode->textRows != 0) Guarded([&] { pc.Width(80, mode->textRows); }, trap);
  c.imageLastWord = mode->lastWord;
  c.cellHeight = mode->cellHeight;
  c.rowsText = std::string(mode->rowsText);
}

}  // namespace maker
