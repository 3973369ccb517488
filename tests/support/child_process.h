// Running a piece of a test in a child process, for what ends a process: a signal.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

namespace support {

// Runs `child` in a child process; the signal that ended it, or nullopt when it exited (0
// when it could not be started).
inline std::optional<int> EndingSignalOf(const std::function<void()>& child) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    child();
    ::_exit(0);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return 0;
  if (WIFSIGNALED(status)) return WTERMSIG(status);
  return std::nullopt;
}

// The id of a process that has ended and been reaped: a process that is gone.
inline pid_t EndedPid() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

}  // namespace support
