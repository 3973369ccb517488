// The key sequences a terminal's terminfo entry records, for the keys of the PC: they add to
// the decoder's built-in table the sequences of terminals that send unusual ones.
#pragma once

#include <string_view>

#include "services/hosts/terminal_keys.h"

namespace services {

// The PC keys of a compiled terminfo entry (either the legacy or the 32-bit format). Only
// sequences that begin with Esc are kept; bad or short data gives what could be read.
KeySequences TerminfoKeysFromEntry(std::string_view entry);

// The entry of terminal `name` from the usual terminfo folders ($TERMINFO, ~/.terminfo,
// $TERMINFO_DIRS, /etc/terminfo, /lib/terminfo, /usr/share/terminfo). A name that could
// reach outside those folders (a slash, a leading dot) is not looked up.
KeySequences TerminfoKeys(std::string_view name);

}  // namespace services
