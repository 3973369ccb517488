// The ways a window process ends from outside: SIGHUP as cleanly as SIGTERM, and an X
// server that goes away with one line that says so.
#pragma once

namespace hosts::window {

// While it lives (between SDL_Init and SDL_Quit): SDL turns SIGINT and SIGTERM into its quit
// event, which ends the program cleanly; SIGHUP (the session that started the window going
// away) is handed to the same handler of SDL's, unless it was ignored at start (nohup). On
// X11, a display that goes away ends the process with status 1 after one line on standard
// error naming the display, instead of Xlib's own report.
class WindowEndings {
 public:
  WindowEndings();
  ~WindowEndings();
  WindowEndings(const WindowEndings&) = delete;
  WindowEndings& operator=(const WindowEndings&) = delete;

 private:
  bool hangUpForwarded_ = false;
  void* x11_ = nullptr;  // libX11 as SDL loaded it, while our handler is set there
  void* previousIoHandler_ = nullptr;
};

}  // namespace hosts::window
