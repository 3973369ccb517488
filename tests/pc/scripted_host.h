// A host for tests that plays a real host: keys typed at it, a clock that wraps at midnight
// like the PC's, and a record of every wait it was asked for.
#pragma once

#include <cmath>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "pc/host.h"
#include "pc/keyboard/keyscript.h"
#include "pc/machine.h"

namespace pc::testing_support {

class ScriptedHost : public Host {
 public:
  explicit ScriptedHost(double start = 12 * 3600.0) : clock_(start) {}

  void Present(const Display&) override { ++presents; }
  void PresentNow(const Display& display) override {
    ++presents;
    shownAtOnce.push_back(display.text);
  }
  std::optional<Key> Poll(double maxWait) override {
    polls.push_back(maxWait);
    if (!typed.empty() && polls.size() > quietPolls) {
      const Key key = typed.front();
      typed.pop_front();
      return key;
    }
    clock_ += maxWait;
    return std::nullopt;
  }
  double Now() override { return std::fmod(clock_, 86400.0); }
  void Tone(double hz, double seconds) override { tones.emplace_back(hz, seconds); }
  void Suspend() override {}
  void Resume() override {}
  double KeyWaitLimit() const override { return keyWaitLimit; }
  void FolderMayChange() override { ++folderNotices; }

  std::deque<Key> typed;       // keys the user has typed, not yet polled
  std::size_t quietPolls = 0;  // polls that find no key before the typed ones come
  double keyWaitLimit = 0;
  int folderNotices = 0;      // times the PC said its folder's files may change
  std::vector<double> polls;  // maxWait of every Poll
  std::vector<std::pair<double, double>> tones;
  int presents = 0;
  std::vector<std::vector<Cell>> shownAtOnce;  // the text grid of every PresentNow

 private:
  double clock_;
};

// Machine options whose key script is `script`.
inline MachineOptions WithKeys(std::string_view script) {
  MachineOptions options;
  options.keys = ParseKeyScript(script);
  return options;
}

}  // namespace pc::testing_support
