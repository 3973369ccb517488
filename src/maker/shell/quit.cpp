// Quitting: the question on the bottom row and the farewell screen.
#include "maker/maker.h"

namespace maker {

void ConfirmQuit(Maker& m, std::int16_t& answer) {
  if (m.shell.proceed || answer) return;
  auto& pc = m.pc;
  pc.Screen(0);
  pc.Width(80, 25);
  pc.Locate(25, 1);
  pc.Color(15, 1);
  pc.Print(std::string(80, ' '));  // a bright white on blue bar over the bottom row
  pc.Locate(25, 1);
  AlertTone(m);
  answer = AskYesNo(m, "Quit for sure? (Y/N): ") ? -1 : 0;
}

void Farewell(Maker& m) {
  auto& pc = m.pc;
  pc.Color(m.shell.textColor, m.shell.backColor);
  pc.Cls();
  pc.Locate(11, 30);
  pc.PrintLine("Thank you!");
  Pause(m, 0.75);
  pc.Color(7, 0);
  pc.Cls();
}

}  // namespace maker
