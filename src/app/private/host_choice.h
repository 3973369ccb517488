// Which host shows the PC: the one the command line names, or the first of an ordered list
// of candidates that can serve. Each candidate that cannot says why, and the user reads it.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pc/host.h"

namespace app {

enum class HostChoice { Automatic, Window, Terminal, Headless };

struct HostCandidate {
  std::string name;  // "window"
  // Why the host is not worth trying at all (no display named), or nullopt to try it.
  std::function<std::optional<std::string>()> absent;
  std::function<pc::OpenedHost()> open;
};

// What the automatic choice came to: the host, or none and why each candidate could not
// serve, as "name: reason".
struct ChosenHost {
  std::unique_ptr<pc::Host> host;
  std::vector<std::string> reasons;
};

// The first candidate that opens. Why a candidate that was tried could not serve goes to
// `note` before the next one is tried (which may take over the terminal); when none can
// serve, the reasons are all in the answer and nothing is noted.
ChosenHost ChooseHost(std::span<const HostCandidate> candidates,
                      const std::function<void(const std::string&)>& note);

// The window, then the terminal.
std::vector<HostCandidate> StandardCandidates(const std::string& title);

}  // namespace app
