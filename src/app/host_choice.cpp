// The automatic choice of a host: a window where a graphical display is named, else the
// terminal the program runs in.
#include "app/private/host_choice.h"

#include <cstdlib>

#include <unistd.h>

#include <fmt/format.h>

#include "hosts/terminal/terminal.h"
#include "hosts/window/window.h"

namespace app {
namespace {

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// A window is worth trying only where a display is named (or SDL is told which driver to
// use): on a console or over SSH without forwarding the terminal serves.
std::optional<std::string> NoDisplayNamed() {
  if (Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER")) return std::nullopt;
  return "no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

}  // namespace

ChosenHost ChooseHost(std::span<const HostCandidate> candidates,
                      const std::function<void(const std::string&)>& note) {
  ChosenHost chosen;
  std::optional<std::string> untold;  // why the last candidate tried could not serve
  for (const HostCandidate& candidate : candidates) {
    if (const auto why = candidate.absent ? candidate.absent() : std::nullopt) {
      chosen.reasons.push_back(fmt::format("{}: {}", candidate.name, *why));
      continue;
    }
    if (untold && note) note(*untold);
    untold.reset();
    pc::OpenedHost opened = candidate.open();
    if (opened.host) {
      chosen.host = std::move(opened.host);
      chosen.reasons.clear();
      return chosen;
    }
    chosen.reasons.push_back(fmt::format("{}: {}", candidate.name, opened.reason));
    untold = fmt::format("no {}: {}", candidate.name, opened.reason);
  }
  return chosen;
}

std::vector<HostCandidate> StandardCandidates(const std::string& title) {
  return {
      {"window", NoDisplayNamed, [title] { return hosts::window::MakeWindowHost(title); }},
      {"terminal", [] { return hosts::terminal::WhyNotATerminal(STDIN_FILENO, STDOUT_FILENO); },
       [] { return hosts::terminal::MakeTerminalHost(); }},
  };
}

}  // namespace app
