// Signal handlers can reach only static storage, so this file keeps the one record of the
// terminal to put back. Everything a handler does is async-signal-safe: write, tcsetattr,
// sigaction, sigprocmask, kill, alarm.
#include "hosts/terminal/private/terminal_signals.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <span>

#include <fcntl.h>
#include <unistd.h>

namespace hosts::terminal {
namespace {

// Signals that ask the program to end, as closing a window does: the first is only recorded
// (and wakes the host), so the program unwinds and removes its scratch files.
constexpr std::array<int, 3> kEndRequests = {SIGINT, SIGTERM, SIGHUP};
// Signals that end the process at once: the terminal is put back, then the signal does what
// it did.
constexpr std::array<int, 6> kFatalSignals = {SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// How long a program asked to end may take before the process ends at once all the same.
constexpr unsigned kEndGraceSeconds = 2;
// The requests and the grace's alarm: none interrupts the handler of another.
constexpr std::array<int, 4> kEndSignals = {SIGINT, SIGTERM, SIGHUP, SIGALRM};

struct TerminalRecord {
  std::atomic<bool> installed{false};
  std::atomic<bool> active{false};
  int inputFd = -1;
  int outputFd = -1;
  termios saved{};
  std::array<char, 128> leave{};
  std::size_t leaveLength = 0;
  std::array<int, 2> wake{-1, -1};
  std::atomic<int> endAsked{0};  // the first signal that asked the end, 0 before any
  std::array<struct sigaction, kEndRequests.size()> oldRequests{};
  std::array<struct sigaction, kFatalSignals.size()> oldFatal{};
  struct sigaction oldAlarm {};
  struct sigaction oldWinch {};
  struct sigaction oldTstp {};
  struct sigaction oldCont {};
};

// The one terminal a process has; static because signal handlers cannot be given state.
TerminalRecord& Record() {
  static TerminalRecord record;
  return record;
}

void PutTerminalBack() {
  TerminalRecord& r = Record();
  if (!r.active.load()) return;
  std::size_t done = 0;
  while (done < r.leaveLength) {
    const ssize_t n = ::write(r.outputFd, r.leave.data() + done, r.leaveLength - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  ::tcsetattr(r.inputFd, TCSAFLUSH, &r.saved);
}

void Wake(TerminalWake why) {
  const int saved = errno;
  const char byte = static_cast<char>(why);
  [[maybe_unused]] const ssize_t n = ::write(Record().wake[1], &byte, 1);
  errno = saved;
}

void EndNow(int sig) {
  PutTerminalBack();
  Record().active.store(false);
  ::signal(sig, SIG_DFL);
  ::raise(sig);  // the default action, with its status (delivered as the handler returns
                 // when `sig` is the signal being handled)
}

void OnFatalSignal(int sig) { EndNow(sig); }

// The first request is recorded and the grace starts; a second SIGINT or SIGTERM insists and
// ends at once. A second SIGHUP does not: a terminal that goes away says so more than once
// (the shell passes its own on, the kernel sends one to the foreground).
void OnEndRequest(int sig) {
  int none = 0;
  if (Record().endAsked.compare_exchange_strong(none, sig)) {
    ::alarm(kEndGraceSeconds);
    Wake(TerminalWake::EndAsked);
  } else if (sig != SIGHUP) {
    EndNow(sig);
  }
}

void OnGraceOver(int) {
  const int sig = Record().endAsked.load();
  if (sig != 0) EndNow(sig);
}

void OnResize(int) { Wake(TerminalWake::Resized); }

void OnStop(int) {
  const int saved = errno;
  const bool wasActive = Record().active.load();
  PutTerminalBack();
  // Stop as the default action would, right here; go on when continued.
  ::signal(SIGTSTP, SIG_DFL);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  ::kill(::getpid(), SIGTSTP);
  struct sigaction again {};
  again.sa_handler = OnStop;
  sigemptyset(&again.sa_mask);
  ::sigaction(SIGTSTP, &again, nullptr);
  if (wasActive) Wake(TerminalWake::Continued);
  errno = saved;
}

void OnContinue(int) {
  if (Record().active.load()) Wake(TerminalWake::Continued);
}

// `blocked` are held back while the handler runs.
void Install(int sig, void (*handler)(int), struct sigaction* old,
             std::span<const int> blocked = {}) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (const int other : blocked) sigaddset(&action.sa_mask, other);
  action.sa_flags = SA_RESTART;
  ::sigaction(sig, &action, old);
}

void AtExit() { PutTerminalBack(); }

}  // namespace

int InstallTerminalSignals(int inputFd, int outputFd, const termios& saved,
                           std::string_view leave) {
  TerminalRecord& r = Record();
  if (r.installed.load()) return -1;  // one terminal host at a time
  if (leave.size() > r.leave.size()) return -1;
  if (::pipe2(r.wake.data(), O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  r.inputFd = inputFd;
  r.outputFd = outputFd;
  r.saved = saved;
  std::memcpy(r.leave.data(), leave.data(), leave.size());
  r.leaveLength = leave.size();
  r.endAsked.store(0);
  for (std::size_t i = 0; i < kEndRequests.size(); ++i) {
    Install(kEndRequests[i], OnEndRequest, &r.oldRequests[i], kEndSignals);
  }
  Install(SIGALRM, OnGraceOver, &r.oldAlarm, kEndSignals);
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    Install(kFatalSignals[i], OnFatalSignal, &r.oldFatal[i]);
  }
  Install(SIGWINCH, OnResize, &r.oldWinch);
  Install(SIGTSTP, OnStop, &r.oldTstp);
  Install(SIGCONT, OnContinue, &r.oldCont);
  static bool atExitRegistered = false;  // std::atexit takes a handler once per process
  if (!atExitRegistered) atExitRegistered = std::atexit(AtExit) == 0;
  r.installed.store(true);
  r.active.store(true);
  return r.wake[0];
}

void SetTerminalLeave(std::string_view leave) {
  TerminalRecord& r = Record();
  if (leave.size() > r.leave.size()) return;
  const bool wasActive = r.active.exchange(false);  // no handler reads it half-written
  std::memcpy(r.leave.data(), leave.data(), leave.size());
  r.leaveLength = leave.size();
  r.active.store(wasActive);
}

void SetTerminalSignalsActive(bool active) { Record().active.store(active); }

bool TerminalEndAsked() { return Record().endAsked.load() != 0; }

void AskTerminalEnd() {
  if (!Record().installed.load()) return;
  // With the end signals held back, so that the handler of a real one meanwhile does not
  // interleave with this.
  sigset_t held;
  sigset_t before;
  sigemptyset(&held);
  for (const int sig : kEndSignals) sigaddset(&held, sig);
  ::sigprocmask(SIG_BLOCK, &held, &before);
  OnEndRequest(SIGINT);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

void RemoveTerminalSignals() {
  TerminalRecord& r = Record();
  if (!r.installed.load()) return;
  r.active.store(false);
  ::alarm(0);  // the program has ended: no grace runs out any more
  for (std::size_t i = 0; i < kEndRequests.size(); ++i) {
    ::sigaction(kEndRequests[i], &r.oldRequests[i], nullptr);
  }
  ::sigaction(SIGALRM, &r.oldAlarm, nullptr);
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    ::sigaction(kFatalSignals[i], &r.oldFatal[i], nullptr);
  }
  r.endAsked.store(0);
  ::sigaction(SIGWINCH, &r.oldWinch, nullptr);
  ::sigaction(SIGTSTP, &r.oldTstp, nullptr);
  ::sigaction(SIGCONT, &r.oldCont, nullptr);
  ::close(r.wake[0]);
  ::close(r.wake[1]);
  r.wake = {-1, -1};
  r.installed.store(false);
}

}  // namespace hosts::terminal
