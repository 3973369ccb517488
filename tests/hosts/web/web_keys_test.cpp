// The browser's key presses as the PC's key codes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "hosts/web/private/web_keys.h"

namespace hosts::web {
namespace {

// AltGr is given as Ctrl and Alt held together, so the mapping has to treat that pair apart from
// either one alone: "@" with kAltGr gives the character itself, while "a" with kAlt gives extended
// code 30 and with kCtrl gives character 1.
constexpr pc::KeyMods kNone{}, kShift{true, false, false}, kCtrl{false, true, false},
    kAlt{false, false, true}, kAltGr{false, true, true};

// One key press and the PC key expected for it. The case's name becomes the suffix of the test's
// name, and GoogleTest wants those unique and made of letters, digits and underscores.
struct BrowserCase {
  const char* name;
  // Either the text the press would type, in UTF-8, or a word such as "ArrowUp" for a key that
  // types nothing.
  const char* key;
  // The key's place on the keyboard, which does not follow the layout; it may be empty, as in the
  // Unidentified case.
  const char* code;
  pc::KeyMods mods;
  // Empty when the press must give the program no key.
  std::optional<pc::Key> pc;
};

class BrowserKeyPress : public ::testing::TestWithParam<BrowserCase> {};

// The whole optional is compared, so a press that should give nothing fails the test if it yields
// a key of any kind.
TEST_P(BrowserKeyPress, GivesThePcKey) {
  EXPECT_EQ(PcKeyForBrowserKey(GetParam().key, GetParam().code, GetParam().mods), GetParam().pc);
}

// Plain presses follow the text: "z" typed at KeyY is 'z'. With Alt the place counts instead, so
// "å" at KeyA still gives 30, the same as "a" there. Text outside ASCII becomes its code page 437
// byte (é is 0x82), and € has none, so it gives nothing, as does the cut-off UTF-8 byte in
// BrokenText. F1 to F10 start at 59, so F10 is 59 + 9 = 68, but F12 is 134 and lies outside that
// run.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, BrowserKeyPress,
    ::testing::Values(
        BrowserCase{"Enter", "Enter", "Enter", kNone, pc::Key::Char(13)},
        BrowserCase{"KeypadEnter", "Enter", "NumpadEnter", kNone, pc::Key::Char(13)},
        BrowserCase{"CtrlEnter", "Enter", "Enter", kCtrl, pc::Key::Char(10)},
        BrowserCase{"Esc", "Escape", "Escape", kNone, pc::Key::Char(27)},
        BrowserCase{"Backspace", "Backspace", "Backspace", kNone, pc::Key::Char(8)},
        BrowserCase{"CtrlBackspace", "Backspace", "Backspace", kCtrl, pc::Key::Char(127)},
        BrowserCase{"Tab", "Tab", "Tab", kNone, pc::Key::Char(9)},
        BrowserCase{"ShiftTab", "Tab", "Tab", kShift, pc::Key::Extended(15)},
        BrowserCase{"Space", " ", "Space", kNone, pc::Key::Char(32)},
        BrowserCase{"Letter", "a", "KeyA", kNone, pc::Key::Char('a')},
        BrowserCase{"ShiftedLetter", "A", "KeyA", kShift, pc::Key::Char('A')},
        BrowserCase{"LayoutLetter", "z", "KeyY", kNone, pc::Key::Char('z')},
        BrowserCase{"Accented", "\xC3\xA9", "Digit2", kNone, pc::Key::Char(0x82)},      // é
        BrowserCase{"BoxDrawing", "\xE2\x95\x94", "KeyX", kNone, pc::Key::Char(0xC9)},  // ╔
        BrowserCase{"EuroLacking", "\xE2\x82\xAC", "KeyE", kAltGr, std::nullopt},       // €
        BrowserCase{"AltGrAt", "@", "KeyQ", kAltGr, pc::Key::Char('@')},
        BrowserCase{"CtrlA", "a", "KeyA", kCtrl, pc::Key::Char(1)},
        BrowserCase{"CtrlZ", "z", "KeyZ", kCtrl, pc::Key::Char(26)},
        BrowserCase{"CtrlBracket", "[", "BracketLeft", kCtrl, pc::Key::Char(27)},
        BrowserCase{"AltA", "a", "KeyA", kAlt, pc::Key::Extended(30)},
        BrowserCase{"AltOptionCharacter", "\xC3\xA5", "KeyA", kAlt, pc::Key::Extended(30)},  // å
        BrowserCase{"Alt1", "1", "Digit1", kAlt, pc::Key::Extended(120)},
        BrowserCase{"AltEqual", "=", "Equal", kAlt, pc::Key::Extended(131)},
        BrowserCase{"CtrlComma", ",", "Comma", kCtrl, std::nullopt},
        BrowserCase{"F1", "F1", "F1", kNone, pc::Key::Extended(59)},
        BrowserCase{"ShiftF1", "F1", "F1", kShift, pc::Key::Extended(84)},
        BrowserCase{"F10", "F10", "F10", kNone, pc::Key::Extended(68)},
        BrowserCase{"F12", "F12", "F12", kNone, pc::Key::Extended(134)},
        BrowserCase{"Home", "Home", "Home", kNone, pc::Key::Extended(71)},
        BrowserCase{"Up", "ArrowUp", "ArrowUp", kNone, pc::Key::Extended(72)},
        BrowserCase{"KeypadUp", "ArrowUp", "Numpad8", kNone, pc::Key::Extended(72)},
        BrowserCase{"PgUp", "PageUp", "PageUp", kNone, pc::Key::Extended(73)},
        BrowserCase{"Left", "ArrowLeft", "ArrowLeft", kNone, pc::Key::Extended(75)},
        BrowserCase{"Right", "ArrowRight", "ArrowRight", kNone, pc::Key::Extended(77)},
        BrowserCase{"End", "End", "End", kNone, pc::Key::Extended(79)},
        BrowserCase{"Down", "ArrowDown", "ArrowDown", kNone, pc::Key::Extended(80)},
        BrowserCase{"PgDn", "PageDown", "PageDown", kNone, pc::Key::Extended(81)},
        BrowserCase{"Ins", "Insert", "Insert", kNone, pc::Key::Extended(82)},
        BrowserCase{"Del", "Delete", "Delete", kNone, pc::Key::Extended(83)},
        BrowserCase{"CtrlLeft", "ArrowLeft", "ArrowLeft", kCtrl, pc::Key::Extended(115)},
        BrowserCase{"ShiftAlone", "Shift", "ShiftLeft", kShift, std::nullopt},
        BrowserCase{"DeadKey", "Dead", "BracketLeft", kNone, std::nullopt},
        BrowserCase{"Unidentified", "Unidentified", "", kNone, std::nullopt},
        BrowserCase{"BrokenText", "\xC3", "KeyA", kNone, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hosts::web
