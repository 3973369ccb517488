// One key as the PC keyboard delivers it: a character, or 0 and a scan code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// Every scan code the enhanced keyboard's BIOS delivers after character 0 (the second
// character of a two-character INKEY$), named by the key and the modifier that give it.
// Pad keys are the numeric keypad's; Center is its 5.
// Laid out by hand: the codes grouped as the keyboard groups them.
// clang-format off
enum class Scan : std::uint8_t {
  AltEsc = 1, CtrlAt = 3,
  AltBackspace = 14, ShiftTab = 15,
  AltQ = 16, AltW, AltE, AltR, AltT, AltY, AltU, AltI, AltO, AltP,
  AltLeftBracket = 26, AltRightBracket, AltEnter,
  AltA = 30, AltS, AltD, AltF, AltG, AltH, AltJ, AltK, AltL,
  AltSemicolon = 39, AltQuote, AltBackquote,
  AltBackslash = 43,
  AltZ = 44, AltX, AltC, AltV, AltB, AltN, AltM,
  AltComma = 51, AltPeriod, AltSlash,
  AltPadStar = 55,
  F1 = 59, F2, F3, F4, F5, F6, F7, F8, F9, F10,
  Home = 71, Up, PgUp, AltPadMinus, Left, Center, Right, AltPadPlus, End, Down, PgDn, Ins, Del,
  ShiftF1 = 84, ShiftF2, ShiftF3, ShiftF4, ShiftF5, ShiftF6, ShiftF7, ShiftF8, ShiftF9, ShiftF10,
  CtrlF1 = 94, CtrlF2, CtrlF3, CtrlF4, CtrlF5, CtrlF6, CtrlF7, CtrlF8, CtrlF9, CtrlF10,
  AltF1 = 104, AltF2, AltF3, AltF4, AltF5, AltF6, AltF7, AltF8, AltF9, AltF10,
  CtrlPrtSc = 114, CtrlLeft, CtrlRight, CtrlEnd, CtrlPgDn, CtrlHome,
  Alt1 = 120, Alt2, Alt3, Alt4, Alt5, Alt6, Alt7, Alt8, Alt9, Alt0, AltMinus, AltEquals,
  CtrlPgUp = 132,
  F11 = 133, F12, ShiftF11, ShiftF12, CtrlF11, CtrlF12, AltF11, AltF12,
  CtrlUp = 141, CtrlPadMinus, CtrlCenter, CtrlPadPlus, CtrlDown, CtrlIns, CtrlDel, CtrlTab,
  CtrlPadSlash, CtrlPadStar,
  AltHome = 151, AltUp, AltPgUp,
  AltLeft = 155,
  AltRight = 157,
  AltEnd = 159, AltDown, AltPgDn, AltIns, AltDel, AltPadSlash, AltTab, AltPadEnter,
};
// clang-format on

struct Key {
  std::uint8_t code = 0;  // the character; 0 for an extended key
  std::uint8_t scan = 0;  // the scan code of an extended key, else 0

  static constexpr Key Char(std::uint8_t c) { return Key{c, 0}; }
  static constexpr Key Extended(Scan s) { return Key{0, static_cast<std::uint8_t>(s)}; }
  // Any scan code, named or not (a key script's scan:N).
  static constexpr Key Extended(std::uint8_t s) { return Key{0, s}; }
  constexpr bool IsExtended() const { return code == 0; }
  // As INKEY$ returns it: one character, or two (character 0 and the scan code).
  std::string Text() const {
    return IsExtended() ? std::string{'\0', static_cast<char>(scan)}
                        : std::string(1, static_cast<char>(code));
  }
  constexpr bool operator==(const Key&) const = default;
};

// The scan code of a key as INKEY$ returned it, when it is an extended key.
constexpr std::optional<Scan> ScanOf(std::string_view key) {
  if (key.size() != 2 || key[0] != '\0') return std::nullopt;
  return static_cast<Scan>(static_cast<unsigned char>(key[1]));
}

namespace keycode {
inline constexpr std::uint8_t kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27, kSpace = 32;
}

}  // namespace pc
