// Key scripts: the keys, waits and snapshots that feed a program unattended.
#pragma once

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "pc/keyboard/key.h"

namespace pc {

// One step of a script as the keyboard takes it: a key, a wait or a snapshot.
struct KeyToken {
  enum class Kind { Key, Wait, Snap };
  Kind kind = Kind::Key;
  Key key;             // Kind::Key
  double seconds = 0;  // Kind::Wait
  std::string name;    // Kind::Snap
};

// A parsed script, packed so that it costs about what its text is long however it is
// written: every key as INKEY$ gives it (one byte, or 0 and the scan code), and a wait, a
// snapshot or the key 0, 0 behind the two bytes 0, 0 and a byte saying which. A quoted text
// of a million characters is a million bytes, still read one key at a time.
class KeyScript {
 public:
  class Iterator;

  void AddKey(Key key);
  void AddWait(double seconds);
  void AddSnap(std::string_view name);  // at most 255 bytes

  bool empty() const { return packed_.empty(); }
  // Where the steps are: offsets from 0 to size(), each step at one.
  std::size_t size() const { return packed_.size(); }
  // The step at offset `at` (below size()) and the offset of the one after it.
  std::pair<KeyToken, std::size_t> At(std::size_t at) const;

  Iterator begin() const;
  Iterator end() const;

 private:
  std::string packed_;
};

// Reads the steps in order, each one made as it is reached.
class KeyScript::Iterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = KeyToken;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = KeyToken;

  Iterator() = default;
  Iterator(const KeyScript& script, std::size_t at) : script_(&script), at_(at) {}
  KeyToken operator*() const { return script_->At(at_).first; }
  Iterator& operator++() {
    at_ = script_->At(at_).second;
    return *this;
  }
  Iterator operator++(int) {
    Iterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const Iterator& other) const { return at_ == other.at_; }

 private:
  const KeyScript* script_ = nullptr;
  std::size_t at_ = 0;
};

inline KeyScript::Iterator KeyScript::begin() const { return {*this, 0}; }
inline KeyScript::Iterator KeyScript::end() const { return {*this, packed_.size()}; }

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
KeyScript ParseKeyScript(std::string_view script);

}  // namespace pc
