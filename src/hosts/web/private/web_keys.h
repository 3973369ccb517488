// The browser's keyboard as the PC's: a key press as the page sees it (its key value, its
// physical key and the modifiers held) turned into the key INKEY$ would give.
#pragma once

#include <optional>
#include <string_view>

#include "pc/keyboard/key.h"
#include "pc/keyboard/pc_keys.h"

namespace hosts::web {

// `key` is the event's key value ("ArrowUp", "a", "é", "Enter"), `code` its physical key
// ("KeyA", "Digit1"). Nothing for a key that means nothing to the PC (a lone Shift, a dead
// key, a character CP437 lacks): the page then leaves it to the browser.
std::optional<pc::Key> PcKeyForBrowserKey(std::string_view key, std::string_view code,
                                          pc::KeyMods mods);

}  // namespace hosts::web
