// Browser key values to the PC's keys. Named keys come from a table; Ctrl and Alt with a
// letter or digit are taken from the physical key, because the browser's key value under
// Alt is often another character (Option on a Mac) and under Ctrl may be a layout's own.
// Any other single character is typed text, in the user's layout, as CP437.
#include "hosts/web/private/web_keys.h"

#include <array>

#include "base/utf8.h"

namespace hosts::web {
namespace {

struct NamedValue {
  std::string_view key;
  pc::NamedKey named;
};

// Laid out by hand, in groups.
// clang-format off
constexpr std::array<NamedValue, 22> kNamedValues = {{
    {"Home", pc::NamedKey::Home},     {"ArrowUp", pc::NamedKey::Up},       {"PageUp", pc::NamedKey::PgUp},
    {"ArrowLeft", pc::NamedKey::Left}, {"ArrowRight", pc::NamedKey::Right}, {"End", pc::NamedKey::End},
    {"ArrowDown", pc::NamedKey::Down}, {"PageDown", pc::NamedKey::PgDn},   {"Insert", pc::NamedKey::Ins},
    {"Delete", pc::NamedKey::Del},
    {"F1", pc::NamedKey::F1},   {"F2", pc::NamedKey::F2},   {"F3", pc::NamedKey::F3},   {"F4", pc::NamedKey::F4},
    {"F5", pc::NamedKey::F5},   {"F6", pc::NamedKey::F6},   {"F7", pc::NamedKey::F7},   {"F8", pc::NamedKey::F8},
    {"F9", pc::NamedKey::F9},   {"F10", pc::NamedKey::F10}, {"F11", pc::NamedKey::F11}, {"F12", pc::NamedKey::F12},
}};
// clang-format on

// Keys with a character of their own, plain and with Ctrl.
struct CharValue {
  std::string_view key;
  std::uint8_t plain;
  std::uint8_t ctrl;
};
constexpr std::array<CharValue, 4> kCharValues = {{
    {"Enter", 13, 10},
    {"Escape", 27, 27},
    {"Backspace", 8, 127},
    {"Tab", 9, 9},
}};

// Physical keys whose unshifted character Ctrl and Alt combine with.
struct CodeChar {
  std::string_view code;
  char c;
};
constexpr std::array<CodeChar, 5> kPunctuationCodes = {{
    {"Minus", '-'},
    {"Equal", '='},
    {"BracketLeft", '['},
    {"Backslash", '\\'},
    {"BracketRight", ']'},
}};

// The unshifted character of a physical key: "KeyQ" 'q', "Digit4" '4', "Minus" '-'.
std::optional<char> CodeCharacter(std::string_view code) {
  constexpr std::string_view kLetter = "Key", kDigit = "Digit";
  if (code.size() == kLetter.size() + 1 && code.starts_with(kLetter)) {
    const char c = code.back();
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  }
  if (code.size() == kDigit.size() + 1 && code.starts_with(kDigit)) {
    const char c = code.back();
    if (c >= '0' && c <= '9') return c;
  }
  for (const CodeChar& entry : kPunctuationCodes) {
    if (entry.code == code) return entry.c;
  }
  return std::nullopt;
}

// The one character of a key value that types one; nothing for a name.
std::optional<char32_t> SingleCharacter(std::string_view utf8) {
  if (utf8.empty()) return std::nullopt;
  const base::Utf8Step first = base::FirstUtf8(utf8);
  if (first.length != utf8.size()) return std::nullopt;
  return first.character;
}

}  // namespace

std::optional<pc::Key> PcKeyForBrowserKey(std::string_view key, std::string_view code,
                                          pc::KeyMods mods) {
  for (const NamedValue& entry : kNamedValues) {
    if (entry.key == key) return pc::PcKey(entry.named, mods);
  }
  if (key == "Tab" && mods.shift) return pc::Key::Extended(pc::Scan::ShiftTab);
  for (const CharValue& entry : kCharValues) {
    if (entry.key == key) return pc::Key::Char(mods.ctrl ? entry.ctrl : entry.plain);
  }
  // Ctrl and Alt together are AltGr on many layouts: the character it types is the key.
  if (mods.ctrl != mods.alt) {
    if (const auto c = CodeCharacter(code)) return mods.ctrl ? pc::CtrlKey(*c) : pc::AltKey(*c);
  }
  const auto c = SingleCharacter(key);
  if (!c || (mods.ctrl != mods.alt)) return std::nullopt;
  return pc::TypedCharacter(*c);
}

}  // namespace hosts::web
