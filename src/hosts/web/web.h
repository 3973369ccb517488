// The web host: the WebAssembly build's screen on the page's canvas, keys from the page's
// keyboard events, tones through Web Audio, waits that hand the browser back its thread.
#pragma once

#include <filesystem>
#include <memory>

#include "pc/host.h"

namespace hosts::web {

struct WebHostOptions {
  // The program's folder in the page's file system: the page keeps it between visits and
  // lists it, and is told whenever the program changed what it holds.
  std::filesystem::path folder;
  // Pauses pass at once: the clock jumps over every wait that no key ends (for measuring
  // and testing; a waiting program then keeps a core busy).
  bool skipPauses = false;
};

std::unique_ptr<pc::Host> MakeWebHost(WebHostOptions options);

}  // namespace hosts::web
