// The headless host: every wait passes at once on a simulated clock.
#include "hosts/headless/headless.h"

#include <algorithm>

namespace hosts::headless {

HeadlessHost::HeadlessHost(double startTime) : start_(startTime) {}

void HeadlessHost::Present(const pc::Display& display) {
  if (display.version == lastVersion_) return;
  lastVersion_ = display.version;
  ++presents_;
}

std::optional<pc::Key> HeadlessHost::Poll(double maxWait) {
  elapsed_ += std::max(0.0, maxWait);
  return std::nullopt;
}

double HeadlessHost::Now() { return start_ + elapsed_; }

void HeadlessHost::Tone(double hz, double seconds) { tones_.emplace_back(hz, seconds); }

}  // namespace hosts::headless
