// Keys from a terminal's byte stream: xterm, VT220, rxvt and Linux console escape sequences,
// control characters and UTF-8 text, turned into the PC's key codes. An Esc that may begin
// a sequence is held back until the rest arrives or a short delay has passed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/keyboard/key.h"

namespace hosts::terminal {

// How long an Esc waits for the rest of a sequence before it counts as the Esc key.
inline constexpr double kEscapeDelaySeconds = 0.05;

// Sequences of a particular terminal (from its terminfo entry), each beginning with Esc.
using KeySequences = std::vector<std::pair<std::string, pc::Key>>;

struct KeyDecoder {
  std::string pending;      // the start of a sequence or character not yet complete
  double pendingSince = 0;  // when `pending` began, on the caller's clock
  KeySequences sequences;   // tried before the built-in ones
};

// Decode the bytes read at `now`; keys come out in the order typed.
std::vector<pc::Key> DecodeKeys(KeyDecoder& decoder, std::string_view bytes, double now);

// When a held-back start will count as keys of its own, if anything is held back.
std::optional<double> PendingDeadline(const KeyDecoder& decoder);

// The keys of a held-back start whose delay has passed at `now` (a lone Esc, an Alt key
// typed as Esc then a letter).
std::vector<pc::Key> ExpireKeys(KeyDecoder& decoder, double now);

}  // namespace hosts::terminal
