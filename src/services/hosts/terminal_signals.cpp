// Signal handlers can reach only static storage, so this file keeps the one record of the
// terminal to put back. Everything a handler does is async-signal-safe: write, tcsetattr,
// sigaction, sigprocmask, kill.
#include "services/hosts/private/terminal_signals.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace services {
namespace {

// Signals that end the process: the terminal is put back, then the signal does what it did.
constexpr std::array<int, 9> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                               SIGABRT, SIGBUS, SIGFPE, SIGILL};

struct TerminalRecord {
  std::atomic<bool> installed{false};
  std::atomic<bool> active{false};
  int inputFd = -1;
  int outputFd = -1;
  termios saved{};
  std::array<char, 128> leave{};
  std::size_t leaveLength = 0;
  std::array<int, 2> wake{-1, -1};
  std::array<struct sigaction, kEndingSignals.size()> oldEnding{};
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

void OnEndingSignal(int sig) {
  PutTerminalBack();
  Record().active.store(false);
  ::signal(sig, SIG_DFL);
  ::raise(sig);  // delivered as the handler returns: the default action, with its status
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

void Install(int sig, void (*handler)(int), struct sigaction* old) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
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
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    Install(kEndingSignals[i], OnEndingSignal, &r.oldEnding[i]);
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

void RemoveTerminalSignals() {
  TerminalRecord& r = Record();
  if (!r.installed.load()) return;
  r.active.store(false);
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    ::sigaction(kEndingSignals[i], &r.oldEnding[i], nullptr);
  }
  ::sigaction(SIGWINCH, &r.oldWinch, nullptr);
  ::sigaction(SIGTSTP, &r.oldTstp, nullptr);
  ::sigaction(SIGCONT, &r.oldCont, nullptr);
  ::close(r.wake[0]);
  ::close(r.wake[1]);
  r.wake = {-1, -1};
  r.installed.store(false);
}

}  // namespace services
