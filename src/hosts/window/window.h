// The window host: the screen in an SDL2 window scaled 4:3, PC key codes, tones on the audio
// device.
#pragma once

#include <memory>
#include <string>

#include "pc/host.h"

namespace hosts::window {

// A window on the display SDL finds, or why there is none: SDL's own words, and a refusal of
// SDL's offscreen and dummy video drivers, which show nobody anything, unless the user
// named one in SDL_VIDEODRIVER.
pc::OpenedHost MakeWindowHost(const std::string& title);

}  // namespace hosts::window
