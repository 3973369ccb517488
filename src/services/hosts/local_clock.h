// The real clock as the PC's TIMER counts it: seconds since local midnight.
#pragma once

namespace services {

// Seconds since the last local midnight, with the fraction, in [0, 86400).
double SecondsSinceLocalMidnight();

}  // namespace services
