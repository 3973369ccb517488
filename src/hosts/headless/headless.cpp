// The headless host: every wait passes at once on a simulated clock.
#include "hosts/headless/headless.h"

#include <algorithm>

#include "base/basic_error.h"

namespace hosts::headless {

HeadlessHost::HeadlessHost(double startTime, bool endOnSignals)
    : start_(startTime),
      signals_(endOnSignals ? std::make_unique<HeadlessEndSignals>() : nullptr) {}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::EndIfAsked() {
  // After the first throw `endedBy_` is set, so later calls return quietly and `HostClosed` is
  // thrown once per host.
  if (!signals_ || endedBy_) return;
  if (const int sig = signals_->Asked(); sig != 0) {
    endedBy_ = sig;
    throw base::HostClosed{};
  }
}

void HeadlessHost::Present(const pc::Display& display) {
  // `lastVersion_` starts at all ones, so a first display numbered 0 still counts.
  if (display.version == lastVersion_) return;
  lastVersion_ = display.version;
  ++presents_;
}

std::optional<pc::Key> HeadlessHost::Poll(double maxWait) {
  EndIfAsked();
  // A negative wait counts as zero, so the clock never runs backwards: from 43200, `Poll(0.5)`
  // makes `Now()` 43200.5.
  elapsed_ += std::max(0.0, maxWait);
  return std::nullopt;
}

double HeadlessHost::Now() { return start_ + elapsed_; }

void HeadlessHost::Tone(double hz, double seconds) { tones_.emplace_back(hz, seconds); }

}  // namespace hosts::headless
