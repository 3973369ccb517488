// SIGHUP and a lost X display for the window host. Both reach the process through callbacks
// that carry no data of ours, so what they need is kept in a few process-wide values, set
// before the callbacks are installed and only read by them.
#include "hosts/window/private/window_endings.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <SDL2/SDL.h>

extern char* program_invocation_short_name;

namespace hosts::window {
namespace {

using SignalHandler = void (*)(int);
using IoErrorHandler = int (*)(void*);  // Xlib's XIOErrorHandler, its Display* left opaque
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);

std::atomic<SignalHandler> sdlTermHandler{nullptr};
// "glystart: the X display :0 went away; the program ends.\n", made before it is needed: the
// handler only writes it.
std::array<char, 256> displayGoneLine{};
std::atomic<std::size_t> displayGoneLength{0};

void ForwardHangUp(int) {
  if (const SignalHandler handler = sdlTermHandler.load()) handler(SIGTERM);
}

[[noreturn]] int DisplayGone(void*) {
  [[maybe_unused]] const ssize_t n =
      ::write(STDERR_FILENO, displayGoneLine.data(), displayGoneLength.load());
  ::_exit(1);  // nothing more can be shown, and Xlib cannot go on on a lost connection
}

void AppendLine(std::size_t& at, std::string_view text) {
  const std::size_t n = std::min(text.size(), displayGoneLine.size() - 1 - at);
  std::memcpy(displayGoneLine.data() + at, text.data(), n);
  at += n;
}

}  // namespace

WindowEndings::WindowEndings() {
  struct sigaction term {};
  struct sigaction hangUp {};
  if (::sigaction(SIGTERM, nullptr, &term) == 0 && ::sigaction(SIGHUP, nullptr, &hangUp) == 0 &&
      (term.sa_flags & SA_SIGINFO) == 0 && term.sa_handler != SIG_DFL &&
      term.sa_handler != SIG_IGN && hangUp.sa_handler == SIG_DFL) {
    sdlTermHandler = term.sa_handler;
    struct sigaction forward = term;
    forward.sa_handler = ForwardHangUp;
    hangUpForwarded_ = ::sigaction(SIGHUP, &forward, nullptr) == 0;
  }

  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::string_view(driver) != "x11") return;
  x11_ = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (x11_ == nullptr) return;
  const auto set = reinterpret_cast<SetIoErrorHandler>(::dlsym(x11_, "XSetIOErrorHandler"));
  if (set == nullptr) {
    ::dlclose(x11_);
    x11_ = nullptr;
    return;
  }
  std::size_t at = 0;
  AppendLine(at, program_invocation_short_name);
  AppendLine(at, ": the X display ");
  const char* display = std::getenv("DISPLAY");
  AppendLine(at, display != nullptr ? display : "");
  AppendLine(at, " went away; the program ends.\n");
  displayGoneLength = at;
  previousIoHandler_ = reinterpret_cast<void*>(set(DisplayGone));
}

WindowEndings::~WindowEndings() {
  if (hangUpForwarded_) {
    std::signal(SIGHUP, SIG_DFL);
    sdlTermHandler = nullptr;
  }
  if (x11_ != nullptr) {
    const auto set = reinterpret_cast<SetIoErrorHandler>(::dlsym(x11_, "XSetIOErrorHandler"));
    if (set != nullptr) set(reinterpret_cast<IoErrorHandler>(previousIoHandler_));
    ::dlclose(x11_);
  }
}

}  // namespace hosts::window
