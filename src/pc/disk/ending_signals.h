// SIGTERM, SIGHUP and SIGINT held back while a file is written under a temporary name, so
// that a signal that ends the process never leaves a half-written file in the user's folder:
// it takes effect once the file is in place or removed.
#pragma once

#include <signal.h>

#include <optional>

namespace pc {

// Holds the ending signals back in this thread while it lives (threads started meanwhile
// hold them too); afterwards the thread's signals are as they were, and a signal held back
// meanwhile takes effect at once.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
  ~EndingSignalsHeld();

 private:
  sigset_t previous_{};
};

// Whether an ending signal is held back, waiting to take effect: work of many files stops
// taking new ones. A signal the process ignores does not count: it will end nothing.
bool EndingSignalPending();
// The ending signal held back, when there is one that will take effect.
std::optional<int> PendingEndingSignal();

}  // namespace pc
