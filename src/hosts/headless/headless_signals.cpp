// Signal handlers can reach only static storage: this file keeps the one record of a
// headless run's end request. The handlers use only async-signal-safe calls (sigaction,
// raise, alarm).
#include "hosts/headless/headless_signals.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>

namespace hosts::headless {
namespace {

constexpr std::array<int, 3> kEndRequests = {SIGINT, SIGTERM, SIGHUP};
// How long a program asked to end may take before the process ends at once all the same.
constexpr unsigned kEndGraceSeconds = 2;

struct EndRecord {
  std::atomic<bool> installed{false};
  std::atomic<int> asked{0};  // the first signal that asked the end
  std::array<struct sigaction, kEndRequests.size()> old{};
  std::array<bool, kEndRequests.size()> handled{};  // not ignored when the run started
  struct sigaction oldAlarm {};
};

EndRecord& Record() {
  static EndRecord record;
  return record;
}

void EndNow(int sig) {
  ::signal(sig, SIG_DFL);
  ::raise(sig);  // the default action, delivered as the handler returns
}

// The first request is recorded and the grace starts; a second SIGINT or SIGTERM insists.
// A second SIGHUP does not: a session that goes away may say so more than once.
void OnEndRequest(int sig) {
  int none = 0;
  if (Record().asked.compare_exchange_strong(none, sig)) {
    ::alarm(kEndGraceSeconds);
  } else if (sig != SIGHUP) {
    EndNow(sig);
  }
}

void OnGraceOver(int) {
  if (const int sig = Record().asked.load(); sig != 0) EndNow(sig);
}

void Install(int sig, void (*handler)(int), struct sigaction* old) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (const int other : kEndRequests) sigaddset(&action.sa_mask, other);
  sigaddset(&action.sa_mask, SIGALRM);
  action.sa_flags = SA_RESTART;
  ::sigaction(sig, &action, old);
}

}  // namespace

HeadlessEndSignals::HeadlessEndSignals() {
  EndRecord& r = Record();
  if (r.installed.exchange(true)) return;  // another run of this process has them
  installed_ = true;
  r.asked.store(0);
  for (std::size_t i = 0; i < kEndRequests.size(); ++i) {
    struct sigaction current {};
    ::sigaction(kEndRequests[i], nullptr, &current);
    r.handled[i] = current.sa_handler != SIG_IGN;
    if (r.handled[i]) Install(kEndRequests[i], OnEndRequest, &r.old[i]);
  }
  Install(SIGALRM, OnGraceOver, &r.oldAlarm);
}

HeadlessEndSignals::~HeadlessEndSignals() {
  if (!installed_) return;
  EndRecord& r = Record();
  ::alarm(0);  // the program has ended: no grace runs out any more
  for (std::size_t i = 0; i < kEndRequests.size(); ++i)
    if (r.handled[i]) ::sigaction(kEndRequests[i], &r.old[i], nullptr);
  ::sigaction(SIGALRM, &r.oldAlarm, nullptr);
  r.installed.store(false);
}

int HeadlessEndSignals::Asked() const { return installed_ ? Record().asked.load() : 0; }

}  // namespace hosts::headless
