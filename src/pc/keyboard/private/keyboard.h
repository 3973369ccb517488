// The keyboard buffer, the key script feeding it, the clock, the timer event and the random
// numbers.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "pc/keyboard/key.h"
#include "pc/keyboard/keyscript.h"

namespace pc {

struct Keyboard {
  std::deque<std::uint8_t> buffer;  // characters not yet read (an extended key is two)
  KeyScript script;
  std::size_t next = 0;  // where the script's next token is (see KeyScript::At)
  // The clock time at which the wait: token at `next` lets the script go on; set when the
  // program reaches it.
  std::optional<double> waitUntil;
  // Looks at an empty keyboard since the program last took a key. The first one polls the
  // host without waiting; from the second on the program is spinning and the host may sleep.
  int emptyLooks = 0;
  // TIMER calls with nothing else in between: a program spinning on the clock alone.
  int clockReads = 0;
};

// The host's clock made monotonic: the host counts seconds since midnight, the Machine
// counts on across midnight so that deadlines and the timer event survive the wrap.
struct Clock {
  double lastRaw = -1;  // the host's last reading
  double days = 0;      // midnights passed since the start
};

// ON TIMER(n) / TIMER ON / TIMER OFF.
struct TimerEvent {
  double interval = 0;
  bool enabled = false;
  double due = 0;        // monotonic clock time of the next event
  bool running = false;  // the handler is running (no nesting)
  std::function<void()> handler;
};

// RANDOMIZE / RND: a splitmix64 sequence; without RANDOMIZE every run gives the same numbers.
struct Random {
  std::uint64_t state = 0x50000;
};

// The next number of the sequence, uniform in [0, 1).
double NextRandom(Random& random);
// Restart the sequence from a seed; equal seeds give equal sequences.
void SeedRandom(Random& random, double seed);

}  // namespace pc
