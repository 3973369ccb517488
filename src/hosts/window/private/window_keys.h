// The window's keyboard as the PC's: SDL key presses for the keys that type no text, SDL
// text for the rest.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "pc/keyboard/key.h"

namespace hosts::window {

// The PC key of an SDL key press (SDL_Keycode `sym`, SDL_Keymod `mod`), or nothing when the
// key types text (which arrives as text input) or means nothing to the PC.
std::optional<pc::Key> PcKeyForKeyDown(std::int32_t sym, std::uint16_t mod);

// Typed text (UTF-8) as the PC's characters; characters CP437 lacks are left out.
std::vector<pc::Key> PcKeysForText(std::string_view utf8);

}  // namespace hosts::window
