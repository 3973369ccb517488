// One key as the PC keyboard delivers it: a character, or 0 and a scan code.
#pragma once

#include <cstdint>
#include <string>

namespace services {

struct Key {
  std::uint8_t code = 0;  // the character; 0 for an extended key
  std::uint8_t scan = 0;  // the scan code of an extended key, else 0

  static constexpr Key Char(std::uint8_t c) { return Key{c, 0}; }
  static constexpr Key Extended(std::uint8_t s) { return Key{0, s}; }
  constexpr bool IsExtended() const { return code == 0; }
  // As INKEY$ returns it: one character, or two (character 0 and the scan code).
  std::string Text() const {
    return IsExtended() ? std::string{'\0', static_cast<char>(scan)}
                        : std::string(1, static_cast<char>(code));
  }
  constexpr bool operator==(const Key&) const = default;
};

// Scan codes of the extended keys (second character of a two-character key).
namespace scan {
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64,
                              kF7 = 65, kF8 = 66, kF9 = 67, kF10 = 68, kF11 = 133, kF12 = 134;
inline constexpr std::uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77,
                              kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
inline constexpr std::uint8_t kCtrlLeft = 115, kCtrlRight = 116;
}  // namespace scan

namespace keycode {
inline constexpr std::uint8_t kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27, kSpace = 32;
}

}  // namespace services
