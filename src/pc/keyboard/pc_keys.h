// The PC keyboard's codes for the keys a host recognises by name, with their Shift, Ctrl and
// Alt forms, so that the window and the terminal deliver the same codes for the same keys.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/keyboard/key.h"

namespace pc {

// Laid out by hand: the keys by group.
// clang-format off
enum class NamedKey {
  Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
// clang-format on

struct KeyMods {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The extended key the PC delivers for a named key held with these modifiers (Ctrl wins
// over Alt, Alt over Shift, as the BIOS reports one of them).
Key PcKey(NamedKey key, KeyMods mods = {});

// Alt held with a letter (either case), a digit, '-' or '=': the extended key of the PC,
// or nothing for any other character.
std::optional<Key> AltKey(char c);

// Ctrl held with a letter: the codes 1-26; with '[', '\\', ']': 27-29.
std::optional<Key> CtrlKey(char c);

// A typed character as the PC's: its CP437 code, or nothing when CP437 lacks it or when it
// would stand for a control key (the symbols of codes 1-31).
std::optional<Key> TypedCharacter(char32_t c);

}  // namespace pc
