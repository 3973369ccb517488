// Putting the terminal back when the process is stopped or crashes, from a signal handler;
// recording a request to end (SIGTERM, SIGHUP, SIGINT, Ctrl+C typed) for the host to end the
// program cleanly, and ending at once when the program takes too long or the request is repeated;
// waking the host's wait when the terminal is resized, the process continues or an end is
// asked.
#pragma once

#include <string_view>

#include <termios.h>

namespace hosts::terminal {

// Why the host's wait was woken.
enum class TerminalWake : char { Resized = 'w', Continued = 'c', EndAsked = 'e' };

// Install the handlers for this terminal: `saved` are the input's modes before raw mode, `leave`
// the bytes that undo the host's screen set-up. Returns the descriptor to wait on for wakes (one
// byte per TerminalWake), or -1 when the handlers could not be installed.
int InstallTerminalSignals(int inputFd, int outputFd, const termios& saved, std::string_view leave);
// The bytes that undo the screen set-up, when they change after installing.
void SetTerminalLeave(std::string_view leave);
// Whether the handlers should put the terminal back (false while a child program has it).
void SetTerminalSignalsActive(bool active);
// Whether a signal (or Ctrl+C, through AskTerminalEnd) has asked the program to end since
// the handlers were installed.
bool TerminalEndAsked();
// Ask the end as SIGINT does: the first time the end is recorded and its grace starts, a
// second time the process ends at once with the terminal put back.
void AskTerminalEnd();
// Put the signals' handling back as it was (the grace for an asked end stops).
void RemoveTerminalSignals();

}  // namespace hosts::terminal
