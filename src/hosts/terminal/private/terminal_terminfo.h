// The key sequences a terminal's terminfo entry records, for the keys of the PC: they add to
// the decoder's built-in table the sequences of terminals that send unusual ones.
#pragma once

#include <string_view>

#include "hosts/terminal/private/terminal_cells.h"
#include "hosts/terminal/private/terminal_keys.h"

namespace hosts::terminal {

// The PC keys of terminal `name`'s terminfo entry, found where libtinfo looks ($TERMINFO,
// ~/.terminfo, $TERMINFO_DIRS, the system's folders); only sequences that begin with Esc are
// kept. A name that could reach outside those folders (a slash, a leading dot) is not looked
// up; a missing or damaged entry gives no keys.
KeySequences TerminfoKeys(std::string_view name);

// The colours terminal `name` shows, by its terminfo entry: 24-bit where the entry says RGB
// (or tmux's Tc) or counts 2^24 colours, 256 where it counts at least 256, else 16 (a missing
// entry too).
ColourDepth TerminfoColourDepth(std::string_view name);

// The depth to send in: 24-bit when COLORTERM says truecolor or 24bit (terminals that set it
// mean it; ssh and sudo drop it, xterm never sets it), else what terminfo says of TERM.
ColourDepth ChooseColourDepth(std::string_view colorTerm, std::string_view term);

}  // namespace hosts::terminal
