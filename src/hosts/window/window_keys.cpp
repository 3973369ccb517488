// SDL's key codes to the PC's. Keys that type text (letters, digits, punctuation, Space)
// come as SDL text input instead, in the user's keyboard layout; only Ctrl and Alt with them
// are taken from the key press.
#include "hosts/window/private/window_keys.h"

#include <array>

#include <SDL2/SDL_keyboard.h>

#include "base/utf8.h"
#include "pc/keyboard/pc_keys.h"

namespace hosts::window {
namespace {

struct NamedSym {
  SDL_Keycode sym;
  pc::NamedKey key;
};

constexpr std::array<NamedSym, 22> kNamedSyms = {{
    {SDLK_HOME, pc::NamedKey::Home},   {SDLK_UP, pc::NamedKey::Up},
    {SDLK_PAGEUP, pc::NamedKey::PgUp}, {SDLK_LEFT, pc::NamedKey::Left},
    {SDLK_RIGHT, pc::NamedKey::Right}, {SDLK_END, pc::NamedKey::End},
    {SDLK_DOWN, pc::NamedKey::Down},   {SDLK_PAGEDOWN, pc::NamedKey::PgDn},
    {SDLK_INSERT, pc::NamedKey::Ins},  {SDLK_DELETE, pc::NamedKey::Del},
    {SDLK_F1, pc::NamedKey::F1},       {SDLK_F2, pc::NamedKey::F2},
    {SDLK_F3, pc::NamedKey::F3},       {SDLK_F4, pc::NamedKey::F4},
    {SDLK_F5, pc::NamedKey::F5},       {SDLK_F6, pc::NamedKey::F6},
    {SDLK_F7, pc::NamedKey::F7},       {SDLK_F8, pc::NamedKey::F8},
    {SDLK_F9, pc::NamedKey::F9},       {SDLK_F10, pc::NamedKey::F10},
    {SDLK_F11, pc::NamedKey::F11},     {SDLK_F12, pc::NamedKey::F12},
}};

// The keypad's cursor keys, with Num Lock off.
constexpr std::array<NamedSym, 10> kKeypadSyms = {{
    {SDLK_KP_7, pc::NamedKey::Home},
    {SDLK_KP_8, pc::NamedKey::Up},
    {SDLK_KP_9, pc::NamedKey::PgUp},
    {SDLK_KP_4, pc::NamedKey::Left},
    {SDLK_KP_6, pc::NamedKey::Right},
    {SDLK_KP_1, pc::NamedKey::End},
    {SDLK_KP_2, pc::NamedKey::Down},
    {SDLK_KP_3, pc::NamedKey::PgDn},
    {SDLK_KP_0, pc::NamedKey::Ins},
    {SDLK_KP_PERIOD, pc::NamedKey::Del},
}};

// Keys with a character of their own, plain and with Ctrl.
struct CharSym {
  SDL_Keycode sym;
  std::uint8_t plain;
  std::uint8_t ctrl;
};
constexpr std::array<CharSym, 5> kCharSyms = {{
    {SDLK_RETURN, 13, 10},
    {SDLK_KP_ENTER, 13, 10},
    {SDLK_ESCAPE, 27, 27},
    {SDLK_BACKSPACE, 8, 127},
    {SDLK_TAB, 9, 9},
}};

template <std::size_t N>
std::optional<pc::NamedKey> Find(const std::array<NamedSym, N>& table, SDL_Keycode sym) {
  for (const NamedSym& entry : table) {
    if (entry.sym == sym) return entry.key;
  }
  return std::nullopt;
}

// A key that types a plain ASCII character, as the key's unshifted character.
std::optional<char> TypingKey(SDL_Keycode sym) {
  if (sym >= 0x20 && sym < 0x7F) return static_cast<char>(sym);
  return std::nullopt;
}

}  // namespace

std::optional<pc::Key> PcKeyForKeyDown(std::int32_t sym, std::uint16_t mod) {
  const pc::KeyMods mods{(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0};
  if (auto key = Find(kNamedSyms, sym)) return pc::PcKey(*key, mods);
  if ((mod & KMOD_NUM) == 0) {
    if (auto key = Find(kKeypadSyms, sym)) return pc::PcKey(*key, mods);
  }
  if (sym == SDLK_TAB && mods.shift) return pc::Key::Extended(pc::Scan::ShiftTab);
  for (const CharSym& entry : kCharSyms) {
    if (entry.sym == sym) return pc::Key::Char(mods.ctrl ? entry.ctrl : entry.plain);
  }
  if (const auto c = TypingKey(sym)) {
    if (mods.ctrl && !mods.alt) return pc::CtrlKey(*c);
    if (mods.alt && !mods.ctrl) return pc::AltKey(*c);
  }
  return std::nullopt;
}

std::vector<pc::Key> PcKeysForText(std::string_view utf8) {
  std::vector<pc::Key> keys;
  // SDL hands over whole characters; malformed bytes type nothing.
  for (const std::optional<char32_t> c : base::DecodeUtf8(utf8)) {
    if (!c) continue;
    if (auto key = pc::TypedCharacter(*c)) keys.push_back(*key);
  }
  return keys;
}

}  // namespace hosts::window
