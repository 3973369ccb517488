// The host's clocks: the real clock as the PC's TIMER counts it (seconds since local
// midnight), and the steady clock the hosts time their waits by.
#pragma once

namespace pc {

// Seconds since the last local midnight, with the fraction, in [0, 86400).
double SecondsSinceLocalMidnight();
// Seconds on a clock that only goes forward, from an unspecified start.
double Monotonic();

}  // namespace pc
