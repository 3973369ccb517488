// The enhanced keyboard's scan codes as the BIOS reports them through INKEY$.
#include "services/hosts/pc_keys.h"

#include <array>
#include <cctype>
#include <string_view>

#include "services/cp437.h"

namespace services {
namespace {

struct ScanForms {
  std::uint8_t plain, shift, ctrl, alt;
};

// Indexed by NamedKey. Shift leaves the cursor keys as they are.
constexpr std::array<ScanForms, 22> kForms = {{
    {71, 71, 119, 151},   // Home
    {72, 72, 141, 152},   // Up
    {73, 73, 132, 153},   // PgUp
    {75, 75, 115, 155},   // Left
    {77, 77, 116, 157},   // Right
    {79, 79, 117, 159},   // End
    {80, 80, 145, 154},   // Down
    {81, 81, 118, 161},   // PgDn
    {82, 82, 146, 162},   // Ins
    {83, 83, 147, 163},   // Del
    {59, 84, 94, 104},    // F1
    {60, 85, 95, 105},    // F2
    {61, 86, 96, 106},    // F3
    {62, 87, 97, 107},    // F4
    {63, 88, 98, 108},    // F5
    {64, 89, 99, 109},    // F6
    {65, 90, 100, 110},   // F7
    {66, 91, 101, 111},   // F8
    {67, 92, 102, 112},   // F9
    {68, 93, 103, 113},   // F10
    {133, 135, 137, 139}, // F11
    {134, 136, 138, 140}, // F12
}};

// Alt with a letter: the scan code of the letter's key, rows Q..P, A..L, Z..M.
constexpr std::array<std::uint8_t, 26> kAltLetter = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A-M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N-Z
};

// Alt with the top row: 1..9, 0, -, =.
constexpr std::string_view kAltTopRow = "1234567890-=";
constexpr std::uint8_t kAltTopRowFirst = 120;

}  // namespace

Key PcKey(NamedKey key, KeyMods mods) {
  const ScanForms& forms = kForms[static_cast<std::size_t>(key)];
  if (mods.ctrl) return Key::Extended(forms.ctrl);
  if (mods.alt) return Key::Extended(forms.alt);
  if (mods.shift) return Key::Extended(forms.shift);
  return Key::Extended(forms.plain);
}

std::optional<Key> AltKey(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (std::isalpha(u)) {
    return Key::Extended(kAltLetter[static_cast<std::size_t>(std::toupper(u) - 'A')]);
  }
  if (const auto at = kAltTopRow.find(c); at != std::string_view::npos) {
    return Key::Extended(static_cast<std::uint8_t>(kAltTopRowFirst + at));
  }
  return std::nullopt;
}

std::optional<Key> CtrlKey(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (std::isalpha(u)) return Key::Char(static_cast<std::uint8_t>(std::toupper(u) - 'A' + 1));
  switch (c) {
    case '[': return Key::Char(27);
    case '\\': return Key::Char(28);
    case ']': return Key::Char(29);
    default: return std::nullopt;
  }
}

std::optional<Key> TypedCharacter(char32_t c) {
  const auto code = UnicodeToCp437(c);
  if (!code || *code < 0x20) return std::nullopt;
  return Key::Char(*code);
}

}  // namespace services
