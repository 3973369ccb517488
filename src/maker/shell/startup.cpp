// Start-up of the maker and its top level: the look, the logo, the general-information
// document, the silent listing, then the menu until the user quits.
#include "maker/maker.h"

namespace maker {

void ProbeDisplay(Maker& m) {
  auto& pc = m.pc;
  Shell& s = m.shell;
  s.noGraphics = false;
  Guarded([&] { pc.Screen(2); }, [&] { s.noGraphics = true; });
  if (s.noGraphics) {  // a monochrome display: stay in text mode
    s.backColor = 0;
    s.textColor = 7;
    s.hiColor = 15;
    return;
  }
  s.backColor = 1;
  s.textColor = 11;
  s.hiColor = 14;
  pc.Screen(0);
  pc.Width(80, 25);
}

void StartUp(Maker& m) {
  auto& pc = m.pc;
  Shell& s = m.shell;
  m.manage.fileList.assign(1, FileEntry{});  // element 0 only: no files yet
  pc.Color(7, 0);
  pc.Cls();
  ProbeDisplay(m);
  ShowLogo(m);
  ReadDocumentPrograms(s);
  s.firstRow = 9;
  s.lastRow = s.firstRow + 6;
  ReadMenuItems(s);
  s.menuStart = 9;
  s.menuColumn = 29;
  s.listPurpose = ListPurpose::Refresh;
  RunDocument(m, 0, pc::ShellStart::Automatic);
  ListImageFiles(m, s.listPurpose);
  s.enterSymbol = "\x11\xC4\xD9";                   // ◄ ─ ┘
  s.arrowSymbols = "\x19\x20\x1A\x20\x1B\x20\x18";  // ↓ → ← ↑
  s.proceed = true;
}

void RunMaker(pc::Machine& pc) {
  Maker m{pc, {}, {}, {}};
  StartUp(m);
  DrawMenuScreen(m);
  while (MenuCycle(m)) {
  }
  Farewell(m);
}

}  // namespace maker
