// The key sequences a terminal's terminfo entry records, for the keys of the PC: they add to
// the decoder's built-in table the sequences of terminals that send unusual ones.
#pragma once

#include <string_view>

#include "hosts/terminal/private/terminal_keys.h"

namespace services {

// The PC keys of terminal `name`'s terminfo entry, found where libtinfo looks ($TERMINFO,
// ~/.terminfo, $TERMINFO_DIRS, the system's folders); only sequences that begin with Esc are
// kept. A name that could reach outside those folders (a slash, a leading dot) is not looked
// up; a missing or damaged entry gives no keys.
KeySequences TerminfoKeys(std::string_view name);

}  // namespace services
