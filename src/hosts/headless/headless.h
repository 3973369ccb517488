// The headless host: no screen, no keys of its own (they come from the key script), a
// simulated clock that jumps over every wait. Tests and automation use it.
#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "hosts/headless/headless_signals.h"
#include "pc/host.h"

namespace hosts::headless {

class HeadlessHost : public pc::Host {
 public:
  // `endOnSignals`: SIGTERM, SIGINT and SIGHUP end the program cleanly (headless_signals.h),
  // as a run from the command line takes them; a host inside another program (glyforge's,
  // the tests') leaves the process's signals alone.
  explicit HeadlessHost(double startTime = 12 * 3600.0, bool endOnSignals = false);
  ~HeadlessHost() override;

  void Present(const pc::Display& display) override;
  std::optional<pc::Key> Poll(double maxWait) override;  // advances the clock by maxWait
  double Now() override;
  void Tone(double hz, double seconds) override;
  void Suspend() override {}
  void Resume() override {}
  bool Simulated() const override { return true; }
  // Throws HostClosed once a signal asked the end.
  void EndIfAsked() override;

  // The signal that ended the program, when one did (the host threw HostClosed for it).
  std::optional<int> EndedBySignal() const { return endedBy_; }

  double elapsed() const { return elapsed_; }  // simulated seconds since the start
  int presents() const { return presents_; }   // screens handed over that changed
  const std::vector<std::pair<double, double>>& tones() const { return tones_; }

 private:
  double start_;
  double elapsed_ = 0;
  int presents_ = 0;
  std::uint64_t lastVersion_ = ~std::uint64_t{0};
  std::vector<std::pair<double, double>> tones_;
  std::unique_ptr<HeadlessEndSignals> signals_;
  std::optional<int> endedBy_;
};

}  // namespace hosts::headless
