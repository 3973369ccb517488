#include "pc/disk/ending_signals.h"

#include <pthread.h>

#include <array>

namespace services {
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

bool EndingSignalPending() {
  sigset_t pending;
  sigemptyset(&pending);
  if (::sigpending(&pending) != 0) return false;
  for (const int sig : kEndingSignals)
    if (sigismember(&pending, sig) == 1) return true;
  return false;
}

}  // namespace services
