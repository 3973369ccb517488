// The outside world of the emulated PC: where its screen is shown, its keys come from, its
// clock runs and its tones sound. The Machine knows nothing else of it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/display/display.h"
#include "pc/keyboard/key.h"

namespace pc {

class Host {
 public:
  Host() = default;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  virtual ~Host() = default;

  virtual void Present(const Display&) = 0;  // show the screen if it changed
  // Show a changed screen at once, even inside the host's frame interval: the program is
  // about to be busy (a disk that may be slow) and will not look at the keyboard meanwhile.
  virtual void PresentNow(const Display& display) { Present(display); }
  virtual std::optional<Key> Poll(double maxWait) = 0;  // a key, waiting at most maxWait
  // Throws HostClosed, once, when the user asked the program to end meanwhile (a signal to a
  // terminal program, a window closed): a program busy on the disk ends at its next
  // statement that starts work, as a waiting one does at its next look at the keyboard.
  virtual void EndIfAsked() {}
  virtual double Now() = 0;                          // seconds since midnight
  virtual void Tone(double hz, double seconds) = 0;  // queue a tone; never blocks
  virtual void Suspend() = 0;                        // around a child program
  virtual void Resume() = 0;

  // How long one poll may sleep while the program waits for a key and for nothing else (the
  // PC's own key waits: WaitKey, SLEEP, INPUT$(1)); a key, the timer event and a due tone end
  // it all the same. A host whose every wake-up costs (the web page's) asks for long waits;
  // by default such a wait is no longer than any spinning poll's.
  virtual double KeyWaitLimit() const { return 0; }
  // A disk statement is about to run, so the files of the program's folder may change. A
  // host that shows the folder (the web page's list of files) looks at it again afterwards.
  virtual void FolderMayChange() {}
  // The names of files in the program's folder that the world outside the program added,
  // replaced or removed since the last call (the web page's upload, another tab of the
  // page); each name once. Most hosts share their folder with nothing that tells them.
  virtual std::vector<std::string> TakeOutsideChanges() { return {}; }
  // The program looked at the keyboard and found it empty, every key before taken: the
  // point at which a key script offers its next key and takes its snapshots. A host whose
  // keys come from outside tells whoever types that the key was answered.
  virtual void LookedAtEmptyKeyboard() {}

  // True when the clock is simulated and the host has no keys of its own: once the key
  // script is spent, a program waiting for a key waits forever.
  virtual bool Simulated() const { return false; }
  // Put the outside world back as it was before the program (terminal modes, window).
  virtual void Restore() {}
};

// A host opened for the program, or, when it cannot serve, why not in words for the user
// ("standard input is not a terminal").
struct OpenedHost {
  std::unique_ptr<Host> host;
  std::string reason;  // set when host is null
};

}  // namespace pc
