// The keyboard buffer, the key script feeding it, the timer event and the random numbers.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "services/key.h"
#include "services/keyscript.h"

namespace services {

struct Keyboard {
  std::deque<std::uint8_t> buffer;   // characters not yet read (an extended key is two)
  std::vector<KeyToken> script;
  std::size_t next = 0;              // the next token of the script
};

// ON TIMER(n) / TIMER ON / TIMER OFF.
struct TimerEvent {
  double interval = 0;
  bool enabled = false;
  double due = 0;                    // host clock time of the next event
  bool running = false;              // the handler is running (no nesting)
  std::function<void()> handler;
};

struct Random {
  std::uint32_t state = 0x50000;
};

}  // namespace services
