// Timed pauses on the seconds-since-midnight clock, and the brief echo of an unwanted key.
#include <algorithm>

#include "base/control_codes.h"
#include "viewer/viewer.h"

namespace viewer {
namespace {

constexpr double kSecondsPerDay = 86400;
// The shortest wait handed to the host, so that a clock a hair short of its deadline still
// moves on.
constexpr double kMinimumIdleSeconds = 1e-3;
constexpr std::string_view kEchoEraser = "  ";

void IdleFor(pc::Machine& pc, double seconds) { pc.Idle(std::max(seconds, kMinimumIdleSeconds)); }

}  // namespace

Deadline DeadlineAfter(pc::Machine& pc, double seconds) {
  const double now = pc.Timer();
  Deadline d{now + seconds, false, now};
  if (d.time >= kSecondsPerDay) {
    d.time -= kSecondsPerDay;
    d.pastMidnight = true;
  }
  return d;
}

void WaitUntil(pc::Machine& pc, const Deadline& deadline) {
  if (deadline.pastMidnight) {
    // first the rest of the day, until the clock has gone round
    for (double now = pc.Timer(); now > deadline.time; now = pc.Timer())
      IdleFor(pc, kSecondsPerDay - now);
  }
  // A deadline in the day's last instant is also reached when the clock goes round first.
  const auto due = [&deadline](double now) {
    return now >= deadline.time || (!deadline.pastMidnight && now < deadline.from);
  };
  for (double now = pc.Timer(); !due(now); now = pc.Timer()) IdleFor(pc, deadline.time - now);
}

void PauseWithEcho(Viewer& v, int row, int col, std::string_view text, double seconds) {
  pc::Machine& pc = v.pc;
  if (row > 0) {
    pc.Locate(row, col, 0);
    pc.Print(base::Printable(text));  // a control key is echoed as a blank, not obeyed
  }
  WaitUntil(pc, DeadlineAfter(pc, seconds));
  if (row > 0) {
    pc.Locate(row, col);
    pc.Print(kEchoEraser);
  }
}

}  // namespace viewer
