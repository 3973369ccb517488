// SIGTERM, SIGINT and SIGHUP for a headless run of a program (what `timeout`, CI jobs and
// scripts send): the first is recorded, and the host ends the program at its next look at
// the keyboard or its next disk statement that starts work, so that its scratch files go and
// a file under way is finished first (its write holds the signals back). A second SIGINT or
// SIGTERM, or a program that has not stopped within two seconds, ends the process at once.
// A signal the process was started ignoring (nohup, a script's background job) stays ignored.
#pragma once

namespace hosts::headless {

// Installs the handlers for the life of the object; one at a time in a process.
class HeadlessEndSignals {
 public:
  HeadlessEndSignals();
  HeadlessEndSignals(const HeadlessEndSignals&) = delete;
  HeadlessEndSignals& operator=(const HeadlessEndSignals&) = delete;
  ~HeadlessEndSignals();

  // The signal that asked the end, 0 before any.
  int Asked() const;

 private:
  bool installed_ = false;
};

}  // namespace hosts::headless
