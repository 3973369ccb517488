// Key scripts: the keys, waits and snapshots that feed a program unattended.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pc/keyboard/key.h"

namespace pc {

struct KeyToken {
  enum class Kind { Key, Wait, Snap };
  Kind kind = Kind::Key;
  Key key;             // Kind::Key
  double seconds = 0;  // Kind::Wait
  std::string name;    // Kind::Snap
};

// A malformed script: names the token and its 1-based position among the tokens.
class KeyScriptError : public std::runtime_error {
 public:
  KeyScriptError(std::string token, int position, std::string why);
  const std::string& token() const { return token_; }
  int position() const { return position_; }

 private:
  std::string token_;
  int position_;
};

// Tokens separated by blanks: Enter Esc Space Tab Backspace Up Down Left Right Home End PgUp
// PgDn Ins Del F1..F12 (any case); "text" (\" and \\ inside); chr:N; scan:N; wait:S; snap:NAME.
std::vector<KeyToken> ParseKeyScript(std::string_view script);

}  // namespace pc
