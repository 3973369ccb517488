// The create command of the menu: the full-list warning, the three selections, the
// confirmation on the graphics screen, the file itself and its optional review.
#include "maker/maker.h"
#include "maker/manage/listing.h"

namespace maker {
namespace {

// True unless the list is full and the user declines to go on.
bool CreateAllowed(Maker& m) {
  if (FileCount(m.manage) < kFileListCapacity) return true;
  auto& pc = m.pc;
  pc.Color(15, 0);
  pc.Cls();
  pc.Locate(14, 20);
  AlertTone(m);
  return AskYesNo(m, "List of filenames is full.  Continue anyway? (Y/N) ");
}

void ConfirmAndCreate(Maker& m) {
  auto& pc = m.pc;
  const std::string question = "Create file " + m.create.currentFileName + " for sure? (Y/N) ";
  const int column = 40 - static_cast<int>(question.size()) / 2;
  pc.Locate(13, column);
  if (!AskYesNo(m, question)) {
    pc.Screen(0);
    pc.Width(80, 25);
    return;
  }
  pc.Locate(13, column);
  pc.Print(std::string(question.size(), ' '));
  // The declined-review flag is the create command's own, so a later Quit still asks.
  CreateImageFile(m, m.shell.reviewDeclined);
  if (m.shell.reviewRequested) {
    AnalyseFileName(m, 0, m.create.currentFileName);
    ShowFileImages(m);
  }
}

}  // namespace

void CreateCommand(Maker& m) {
  Shell& s = m.shell;
  s.reviewRequested = false;
  if (CreateAllowed(m)) {
    SelectModeAndRanges(m);
    if (s.proceed) SelectColours(m);
    if (s.proceed) EnterImageMode(m);
    if (s.proceed)
      ConfirmAndCreate(m);
    else
      s.proceed = true;  // withdrawn from a selection: back to the menu
  }
  s.menuStart = 9;
  s.redrawMenu = true;
}

}  // namespace maker
