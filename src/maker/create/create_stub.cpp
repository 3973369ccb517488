// Placeholder until creation lands; delete each function as its real one is written.
#include "maker/maker.h"

namespace maker {
void SelectModeAndRanges(Maker& m) { m.shell.proceed = false; }
void MoveGridCursor(int, int&, int&, int, int, int, int, int, int) {}
void SelectColours(Maker& m) { m.shell.proceed = false; }
std::string BuildFileName(const Maker&) { return "QB900000.AGI"; }
void EnterImageMode(Maker& m) { m.shell.proceed = false; }
void CreateImageFile(Maker&, std::int16_t&) {}
void SetDrawColour(Maker&, bool) {}
}  // namespace maker
