// The two error traps that tell the user: the disk-full notice of the listing and the
// graphics-mode notice. The silent traps only clear their flag, at their callers.
#include "maker/maker.h"

namespace maker {

void DiskFullTrap(Maker& m, int error) {
  auto& pc = m.pc;
  const std::string& text = error == base::err::kPermissionDenied ? m.shell.writeProtectedMessage
                                                                  : m.shell.diskFullMessage;
  pc.Locate(25, 1);
  pc.Print(text);  // in the listing screen's colours, which are current
  pc.Drain();
  AlertTone(m);
  pc.WaitKey();
  pc.Locate(25, 1);
  pc.Print(std::string(text.size(), ' '));
  m.shell.tempFileOk = false;
}

void ModeFailureTrap(Maker& m) {
  auto& pc = m.pc;
  pc.Locate(25, 1);
  pc.Print("Unable to invoke graphics mode SCREEN " + m.shell.modeNumberText +
           ".  Press any key to continue");
  pc.Drain();
  AlertTone(m);
  pc.WaitKey();
  // The notice stays: whatever the shell shows next clears the screen.
  m.shell.proceed = false;
}

}  // namespace maker
