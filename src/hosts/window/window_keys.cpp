// SDL's key codes to the PC's. Keys that type text (letters, digits, punctuation, Space)
// come as SDL text input instead, in the user's keyboard layout; only Ctrl and Alt with them
// are taken from the key press.
#include "hosts/window/private/window_keys.h"

#include <array>

#include <SDL2/SDL_keyboard.h>

#include "base/utf8.h"
#include "pc/keyboard/pc_keys.h"

namespace services {
namespace {

struct NamedSym {
  SDL_Keycode sym;
  NamedKey key;
};

constexpr std::array<NamedSym, 22> kNamedSyms = {{
    {SDLK_HOME, NamedKey::Home},  {SDLK_UP, NamedKey::Up},         {SDLK_PAGEUP, NamedKey::PgUp},
    {SDLK_LEFT, NamedKey::Left},  {SDLK_RIGHT, NamedKey::Right},   {SDLK_END, NamedKey::End},
    {SDLK_DOWN, NamedKey::Down},  {SDLK_PAGEDOWN, NamedKey::PgDn}, {SDLK_INSERT, NamedKey::Ins},
    {SDLK_DELETE, NamedKey::Del}, {SDLK_F1, NamedKey::F1},         {SDLK_F2, NamedKey::F2},
    {SDLK_F3, NamedKey::F3},      {SDLK_F4, NamedKey::F4},         {SDLK_F5, NamedKey::F5},
    {SDLK_F6, NamedKey::F6},      {SDLK_F7, NamedKey::F7},         {SDLK_F8, NamedKey::F8},
    {SDLK_F9, NamedKey::F9},      {SDLK_F10, NamedKey::F10},       {SDLK_F11, NamedKey::F11},
    {SDLK_F12, NamedKey::F12},
}};

// The keypad's cursor keys, with Num Lock off.
constexpr std::array<NamedSym, 10> kKeypadSyms = {{
    {SDLK_KP_7, NamedKey::Home},
    {SDLK_KP_8, NamedKey::Up},
    {SDLK_KP_9, NamedKey::PgUp},
    {SDLK_KP_4, NamedKey::Left},
    {SDLK_KP_6, NamedKey::Right},
    {SDLK_KP_1, NamedKey::End},
    {SDLK_KP_2, NamedKey::Down},
    {SDLK_KP_3, NamedKey::PgDn},
    {SDLK_KP_0, NamedKey::Ins},
    {SDLK_KP_PERIOD, NamedKey::Del},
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
std::optional<NamedKey> Find(const std::array<NamedSym, N>& table, SDL_Keycode sym) {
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

std::optional<Key> PcKeyForKeyDown(std::int32_t sym, std::uint16_t mod) {
  const KeyMods mods{(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0};
  if (auto key = Find(kNamedSyms, sym)) return PcKey(*key, mods);
  if ((mod & KMOD_NUM) == 0) {
    if (auto key = Find(kKeypadSyms, sym)) return PcKey(*key, mods);
  }
  if (sym == SDLK_TAB && mods.shift) return Key::Extended(Scan::ShiftTab);
  for (const CharSym& entry : kCharSyms) {
    if (entry.sym == sym) return Key::Char(mods.ctrl ? entry.ctrl : entry.plain);
  }
  if (const auto c = TypingKey(sym)) {
    if (mods.ctrl && !mods.alt) return CtrlKey(*c);
    if (mods.alt && !mods.ctrl) return AltKey(*c);
  }
  return std::nullopt;
}

std::vector<Key> PcKeysForText(std::string_view utf8) {
  std::vector<Key> keys;
  // SDL hands over whole characters; malformed bytes type nothing.
  for (const std::optional<char32_t> c : base::DecodeUtf8(utf8)) {
    if (!c) continue;
    if (auto key = TypedCharacter(*c)) keys.push_back(*key);
  }
  return keys;
}

}  // namespace services
