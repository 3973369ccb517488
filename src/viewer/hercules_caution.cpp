// The caution screen before SCREEN 3: what the mode needs, and go on, withdraw or quit.
#include "pc/keyboard/key.h"
#include "viewer/viewer.h"

namespace viewer {
namespace {

constexpr double kEchoSeconds = 0.1;

enum class Reply { Hercules, Withdraw, Quit, Ignored, Unwanted };

// Keys are compared exactly, as typed. The character after a 0 is the code of an extended
// key, never an answer: Up (0, 'H') or PgDn (0, 'Q') must not answer the question.
Reply ReplyTo(char c, bool afterExtendedPrefix) {
  if (afterExtendedPrefix) return Reply::Unwanted;
  switch (c) {
    case 'H':
    case 'h': return Reply::Hercules;
    case 'W':
    case 'w':
    case static_cast<char>(pc::keycode::kEsc): return Reply::Withdraw;
    case 'Q':
    case 'q': return Reply::Quit;
    case static_cast<char>(pc::keycode::kEnter): return Reply::Ignored;
    default: return Reply::Unwanted;
  }
}

}  // namespace

void HerculesCaution(Viewer& v) {
  pc::Machine& pc = v.pc;
  Caution& c = v.caution;
  pc.Color(15);
  pc.Cls();
  Restore(v, Entry::HerculesScript);
  const std::string title = ReadText(v);
  pc.Tab(40 - static_cast<int>(title.size()) / 2);
  pc.PrintLine(title);
  PaintScript(v, c.promptRow, c.promptColumn);
  pc.Drain();

  bool afterExtendedPrefix = false;
  for (;;) {
    pc.Locate(c.promptRow, c.promptColumn, 1);
    const std::string key = pc.InputChar();
    const Reply reply = ReplyTo(key[0], afterExtendedPrefix);
    afterExtendedPrefix = !afterExtendedPrefix && key[0] == '\0';
    switch (reply) {
      case Reply::Hercules: return;
      case Reply::Withdraw:
        pc.Cls();
        v.menu.demoReady = false;
        return;
      case Reply::Quit: v.menu.quitRequested = true; return;
      case Reply::Ignored: break;
      case Reply::Unwanted: PauseWithEcho(v, c.promptRow, c.promptColumn, key, kEchoSeconds); break;
    }
  }
}

}  // namespace viewer
