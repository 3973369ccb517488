#include "pc/disk/ending_signals.h"

#include <pthread.h>

#include <array>
#include <optional>

namespace pc {
namespace {

constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};

sigset_t EndingSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : kEndingSignals) sigaddset(&set, sig);
  return set;
}

}  // namespace

EndingSignalsHeld::EndingSignalsHeld() {
  const sigset_t ending = EndingSet();
  ::pthread_sigmask(SIG_BLOCK, &ending, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

std::optional<int> PendingEndingSignal() {
  sigset_t pending;
  sigemptyset(&pending);
  if (::sigpending(&pending) != 0) return std::nullopt;
  for (const int sig : kEndingSignals) {
    if (sigismember(&pending, sig) != 1) continue;
    // A signal the process ignores (nohup, trap '', a shell's background job) waits while
    // held back, and is dropped once let through: it ends nothing.
    struct sigaction action {};
    if (::sigaction(sig, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) continue;
    return sig;
  }
  return std::nullopt;
}

bool EndingSignalPending() { return PendingEndingSignal().has_value(); }

}  // namespace pc
