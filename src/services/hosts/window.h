// The window host: the screen in an SDL2 window scaled 4:3, PC key codes, tones on the audio
// device.
#pragma once

#include <memory>
#include <string>

#include "services/hosts/host.h"

namespace services {

// nullptr when no graphical display can be opened.
std::unique_ptr<Host> MakeWindowHost(const std::string& title);

}  // namespace services
