// The character codes PRINT acts on instead of drawing a glyph, and the rule every shown text
// follows: where a byte is meant to be seen (an echoed key, a captured character, a line of a
// document, the logo's picture) such a code stands as a space, so that no byte from outside
// can beep, move the cursor or clear the screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

enum class ControlCode : std::uint8_t {
  Bell = 7,
  Tab = 9,  // to the next column 1 + 8k
  LineFeed = 10,
  Home = 11,  // cursor to row 1, column 1
  ClearScreen = 12,
  Return = 13,  // carriage return and line feed
  Right = 28,
  Left = 29,
  Up = 30,
  Down = 31,
};

// The control code PRINT acts on for `code`; nullopt for a code that prints its glyph.
constexpr std::optional<ControlCode> ControlCodeOf(std::uint8_t code) {
  if (code == 7 || (code >= 9 && code <= 13) || (code >= 28 && code <= 31)) {
    return static_cast<ControlCode>(code);
  }
  return std::nullopt;
}

// True for the codes that never show as a character: the control codes, and 0, which leads
// every extended key.
constexpr bool StandsAsSpace(std::uint8_t code) {
  return code == 0 || ControlCodeOf(code).has_value();
}

constexpr char ShownAs(char c) { return StandsAsSpace(static_cast<std::uint8_t>(c)) ? ' ' : c; }

// `text` as it is meant to be seen: every code that would act, and 0, replaced by a space.
inline std::string Printable(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) c = ShownAs(c);
  return shown;
}

}  // namespace base
