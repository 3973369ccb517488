// The browser's key presses as the PC's key codes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "hosts/web/private/web_keys.h"

namespace services {
namespace {

// KeyMods is filled by position: shift, control, alt. Reordering its members would silently change
// what these rows test. kAltGr sets control and alt together, as browsers on Windows report that
// key.
constexpr KeyMods kNone{}, kShift{true, false, false}, kCtrl{false, true, false},
    kAlt{false, false, true}, kAltGr{false, true, true};

struct BrowserCase {
  // Becomes the suffix of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  // The text the press produces, in UTF-8, or a word such as "ArrowUp" for a key without text.
  const char* key;
  // The physical key, whatever the layout: "KeyY" gives a 'z' on a German keyboard.
  const char* code;
  KeyMods mods;
  // Empty when the press must give the program nothing, as for Shift alone or a dead key.
  std::optional<Key> pc;
};

class BrowserKeyPress : public ::testing::TestWithParam<BrowserCase> {};

TEST_P(BrowserKeyPress, GivesThePcKey) {
  // Both sides are optionals, so a row with an empty `pc` fails if any key at all comes back.
  EXPECT_EQ(PcKeyForBrowserKey(GetParam().key, GetParam().code, GetParam().mods), GetParam().pc);
}

// Plain and AltGr presses go by `key`: é is U+00E9, which is 0x82 in CP437, while € has no place
// there and gives nothing. Alt alone goes by `code`, since Option on a Mac turns "a" into "å", yet
// Alt+A must still be 30. Control keeps the low five bits of a letter or bracket: 'z' is 122, and
// 122 - 96 = 26. The comma is refused, though its low bits would give 12, the code of Ctrl+L. A
// lone 0xC3 is a cut UTF-8 sequence and gives no key.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, BrowserKeyPress,
    ::testing::Values(
        BrowserCase{"Enter", "Enter", "Enter", kNone, Key::Char(13)},
        BrowserCase{"KeypadEnter", "Enter", "NumpadEnter", kNone, Key::Char(13)},
        BrowserCase{"CtrlEnter", "Enter", "Enter", kCtrl, Key::Char(10)},
        BrowserCase{"Esc", "Escape", "Escape", kNone, Key::Char(27)},
        BrowserCase{"Backspace", "Backspace", "Backspace", kNone, Key::Char(8)},
        BrowserCase{"CtrlBackspace", "Backspace", "Backspace", kCtrl, Key::Char(127)},
        BrowserCase{"Tab", "Tab", "Tab", kNone, Key::Char(9)},
        BrowserCase{"ShiftTab", "Tab", "Tab", kShift, Key::Extended(15)},
        BrowserCase{"Space", " ", "Space", kNone, Key::Char(32)},
        BrowserCase{"Letter", "a", "KeyA", kNone, Key::Char('a')},
        BrowserCase{"ShiftedLetter", "A", "KeyA", kShift, Key::Char('A')},
        BrowserCase{"LayoutLetter", "z", "KeyY", kNone, Key::Char('z')},
        BrowserCase{"Accented", "\xC3\xA9", "Digit2", kNone, Key::Char(0x82)},      // é
        BrowserCase{"BoxDrawing", "\xE2\x95\x94", "KeyX", kNone, Key::Char(0xC9)},  // ╔
        BrowserCase{"EuroLacking", "\xE2\x82\xAC", "KeyE", kAltGr, std::nullopt},   // €
        BrowserCase{"AltGrAt", "@", "KeyQ", kAltGr, Key::Char('@')},
        BrowserCase{"CtrlA", "a", "KeyA", kCtrl, Key::Char(1)},
        BrowserCase{"CtrlZ", "z", "KeyZ", kCtrl, Key::Char(26)},
        BrowserCase{"CtrlBracket", "[", "BracketLeft", kCtrl, Key::Char(27)},
        BrowserCase{"AltA", "a", "KeyA", kAlt, Key::Extended(30)},
        BrowserCase{"AltOptionCharacter", "\xC3\xA5", "KeyA", kAlt, Key::Extended(30)},  // å
        BrowserCase{"Alt1", "1", "Digit1", kAlt, Key::Extended(120)},
        BrowserCase{"AltEqual", "=", "Equal", kAlt, Key::Extended(131)},
        BrowserCase{"CtrlComma", ",", "Comma", kCtrl, std::nullopt},
        BrowserCase{"F1", "F1", "F1", kNone, Key::Extended(59)},
        BrowserCase{"ShiftF1", "F1", "F1", kShift, Key::Extended(84)},
        BrowserCase{"F10", "F10", "F10", kNone, Key::Extended(68)},
        BrowserCase{"F12", "F12", "F12", kNone, Key::Extended(134)},
        BrowserCase{"Home", "Home", "Home", kNone, Key::Extended(71)},
        BrowserCase{"Up", "ArrowUp", "ArrowUp", kNone, Key::Extended(72)},
        BrowserCase{"KeypadUp", "ArrowUp", "Numpad8", kNone, Key::Extended(72)},
        BrowserCase{"PgUp", "PageUp", "PageUp", kNone, Key::Extended(73)},
        BrowserCase{"Left", "ArrowLeft", "ArrowLeft", kNone, Key::Extended(75)},
        BrowserCase{"Right", "ArrowRight", "ArrowRight", kNone, Key::Extended(77)},
        BrowserCase{"End", "End", "End", kNone, Key::Extended(79)},
        BrowserCase{"Down", "ArrowDown", "ArrowDown", kNone, Key::Extended(80)},
        BrowserCase{"PgDn", "PageDown", "PageDown", kNone, Key::Extended(81)},
        BrowserCase{"Ins", "Insert", "Insert", kNone, Key::Extended(82)},
        BrowserCase{"Del", "Delete", "Delete", kNone, Key::Extended(83)},
        BrowserCase{"CtrlLeft", "ArrowLeft", "ArrowLeft", kCtrl, Key::Extended(115)},
        BrowserCase{"ShiftAlone", "Shift", "ShiftLeft", kShift, std::nullopt},
        BrowserCase{"DeadKey", "Dead", "BracketLeft", kNone, std::nullopt},
        BrowserCase{"Unidentified", "Unidentified", "", kNone, std::nullopt},
        BrowserCase{"BrokenText", "\xC3", "KeyA", kNone, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace services
