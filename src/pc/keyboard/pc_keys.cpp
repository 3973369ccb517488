// The enhanced keyboard's scan codes as the BIOS reports them through INKEY$.
#include "pc/keyboard/pc_keys.h"

#include <array>
#include <cctype>
#include <string_view>

#include "base/cp437.h"

namespace pc {
namespace {

// Maps host key presses to the Key values that the keyboard buffer holds. Named keys and Alt
// combinations go through constant tables to extended keys, while Ctrl combinations and typed text
// become single character codes. The four functions are independent of each other and keep no
// state, so they can be called in any order. Three of them return nothing for a character they
// have no code for; PcKey has an answer for each named key.
struct ScanForms {
  Scan plain, shift, ctrl, alt;
};

// Indexed by NamedKey. Shift leaves the cursor keys as they are.
constexpr std::array<ScanForms, 22> kForms = {{
    {Scan::Home, Scan::Home, Scan::CtrlHome, Scan::AltHome},
    {Scan::Up, Scan::Up, Scan::CtrlUp, Scan::AltUp},
    {Scan::PgUp, Scan::PgUp, Scan::CtrlPgUp, Scan::AltPgUp},
    {Scan::Left, Scan::Left, Scan::CtrlLeft, Scan::AltLeft},
    {Scan::Right, Scan::Right, Scan::CtrlRight, Scan::AltRight},
    {Scan::End, Scan::End, Scan::CtrlEnd, Scan::AltEnd},
    {Scan::Down, Scan::Down, Scan::CtrlDown, Scan::AltDown},
    {Scan::PgDn, Scan::PgDn, Scan::CtrlPgDn, Scan::AltPgDn},
    {Scan::Ins, Scan::Ins, Scan::CtrlIns, Scan::AltIns},
    {Scan::Del, Scan::Del, Scan::CtrlDel, Scan::AltDel},
    {Scan::F1, Scan::ShiftF1, Scan::CtrlF1, Scan::AltF1},
    {Scan::F2, Scan::ShiftF2, Scan::CtrlF2, Scan::AltF2},
    {Scan::F3, Scan::ShiftF3, Scan::CtrlF3, Scan::AltF3},
    {Scan::F4, Scan::ShiftF4, Scan::CtrlF4, Scan::AltF4},
    {Scan::F5, Scan::ShiftF5, Scan::CtrlF5, Scan::AltF5},
    {Scan::F6, Scan::ShiftF6, Scan::CtrlF6, Scan::AltF6},
    {Scan::F7, Scan::ShiftF7, Scan::CtrlF7, Scan::AltF7},
    {Scan::F8, Scan::ShiftF8, Scan::CtrlF8, Scan::AltF8},
    {Scan::F9, Scan::ShiftF9, Scan::CtrlF9, Scan::AltF9},
    {Scan::F10, Scan::ShiftF10, Scan::CtrlF10, Scan::AltF10},
    {Scan::F11, Scan::ShiftF11, Scan::CtrlF11, Scan::AltF11},
    {Scan::F12, Scan::ShiftF12, Scan::CtrlF12, Scan::AltF12},
}};

// Alt with a letter, A to Z.
constexpr std::array<Scan, 26> kAltLetter = {
    Scan::AltA, Scan::AltB, Scan::AltC, Scan::AltD, Scan::AltE, Scan::AltF, Scan::AltG,
    Scan::AltH, Scan::AltI, Scan::AltJ, Scan::AltK, Scan::AltL, Scan::AltM, Scan::AltN,
    Scan::AltO, Scan::AltP, Scan::AltQ, Scan::AltR, Scan::AltS, Scan::AltT, Scan::AltU,
    Scan::AltV, Scan::AltW, Scan::AltX, Scan::AltY, Scan::AltZ,
};

// Alt with the top row: the characters, and the scan code of each.
constexpr std::string_view kTopRow = "1234567890-=";
// Runs parallel to kTopRow, so both must change together: '0' is at index 9 there, and entry 9
// here is Alt0.
constexpr std::array<Scan, 12> kAltTopRow = {
    Scan::Alt1, Scan::Alt2, Scan::Alt3, Scan::Alt4, Scan::Alt5,     Scan::Alt6,
    Scan::Alt7, Scan::Alt8, Scan::Alt9, Scan::Alt0, Scan::AltMinus, Scan::AltEquals,
};

}  // namespace

Key PcKey(NamedKey key, KeyMods mods) {
  // The enumerator's value is the row number, unchecked: F1 is 10 and picks the eleventh row, so a
  // key added to or moved in NamedKey needs the same change in kForms.
  const ScanForms& forms = kForms[static_cast<std::size_t>(key)];
  if (mods.ctrl) return Key::Extended(forms.ctrl);
  if (mods.alt) return Key::Extended(forms.alt);
  if (mods.shift) return Key::Extended(forms.shift);
  return Key::Extended(forms.plain);
}

std::optional<Key> AltKey(char c) {
  // The cctype functions are undefined for negative values, which a plain char above 127 may have.
  const unsigned char u = static_cast<unsigned char>(c);
  if (std::isalpha(u)) {
    // Both cases meet in one entry: 'c' becomes 'C', index 2, AltC.
    return Key::Extended(kAltLetter[static_cast<std::size_t>(std::toupper(u) - 'A')]);
  }
  if (const auto at = kTopRow.find(c); at != std::string_view::npos) {
    return Key::Extended(kAltTopRow[at]);
  }
  return std::nullopt;
}

std::optional<Key> CtrlKey(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  // 'c' and 'C' both give 67 - 65 + 1 = 3.
  if (std::isalpha(u)) return Key::Char(static_cast<std::uint8_t>(std::toupper(u) - 'A' + 1));
  switch (c) {
    case '[': return Key::Char(27);
    case '\\': return Key::Char(28);
    case ']': return Key::Char(29);
    default: return std::nullopt;
  }
}

std::optional<Key> TypedCharacter(char32_t c) {
  const auto code = base::UnicodeToCp437(c);
  // Code 1 is also what CtrlKey gives for 'A', so a symbol let through with it would read as
  // Ctrl+A. The space, 0x20, is the lowest code that passes.
  if (!code || *code < 0x20) return std::nullopt;
  return Key::Char(*code);
}

}  // namespace pc
