// The window's key presses and typed text as the PC's key codes.
#include <gtest/gtest.h>

#include <SDL2/SDL_keyboard.h>

#include "hosts/window/private/window_keys.h"

namespace hosts::window {
namespace {

// One SDL key-down and what it must give by itself, before any text event that may follow it.
struct PressCase {
  const char* name;
  SDL_Keycode sym;
  // SDL's KMOD_ bits, where the left and right keys have separate bits; the table uses both sides
  // of Ctrl and of Alt.
  std::uint16_t mod;
  // Empty when the key-down gives no key. For keys that type, the character comes from the text
  // event instead, so a key here as well would enter it twice.
  std::optional<pc::Key> key;
};

class WindowKeyPress : public ::testing::TestWithParam<PressCase> {};

// Comparing optionals also catches a key returned where none is due.
TEST_P(WindowKeyPress, GivesThePcKey) {
  EXPECT_EQ(PcKeyForKeyDown(GetParam().sym, GetParam().mod), GetParam().key);
}

// Alt with a letter gives a number that runs along each keyboard row, and the cases take both ends
// of the rows: Q to P is 16 to 25, A to L is 30 to 38, Z to M is 44 to 50. The function keys break
// their run after F10 (68), with F11 at 133. Keypad 7 depends on Num Lock: without it the key is
// Home, with it the digit is left to the text event, whereas keypad Enter gives 13 even with Num
// Lock on. KMOD_MODE, the AltGr case, leaves the letter to its text too.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, WindowKeyPress,
    ::testing::Values(PressCase{"Enter", SDLK_RETURN, KMOD_NONE, pc::Key::Char(13)},
                      PressCase{"KeypadEnter", SDLK_KP_ENTER, KMOD_NUM, pc::Key::Char(13)},
                      PressCase{"Esc", SDLK_ESCAPE, KMOD_NONE, pc::Key::Char(27)},
                      PressCase{"Backspace", SDLK_BACKSPACE, KMOD_NONE, pc::Key::Char(8)},
                      PressCase{"Tab", SDLK_TAB, KMOD_NONE, pc::Key::Char(9)},
                      PressCase{"ShiftTab", SDLK_TAB, KMOD_LSHIFT, pc::Key::Extended(15)},
                      PressCase{"CtrlA", SDLK_a, KMOD_LCTRL, pc::Key::Char(1)},
                      PressCase{"CtrlZ", SDLK_z, KMOD_RCTRL, pc::Key::Char(26)},
                      PressCase{"AltQ", SDLK_q, KMOD_LALT, pc::Key::Extended(16)},
                      PressCase{"AltP", SDLK_p, KMOD_LALT, pc::Key::Extended(25)},
                      PressCase{"AltA", SDLK_a, KMOD_RALT, pc::Key::Extended(30)},
                      PressCase{"AltL", SDLK_l, KMOD_LALT, pc::Key::Extended(38)},
                      PressCase{"AltZ", SDLK_z, KMOD_LALT, pc::Key::Extended(44)},
                      PressCase{"AltM", SDLK_m, KMOD_LALT, pc::Key::Extended(50)},
                      PressCase{"F1", SDLK_F1, KMOD_NONE, pc::Key::Extended(59)},
                      PressCase{"F10", SDLK_F10, KMOD_NONE, pc::Key::Extended(68)},
                      PressCase{"F11", SDLK_F11, KMOD_NONE, pc::Key::Extended(133)},
                      PressCase{"F12", SDLK_F12, KMOD_NONE, pc::Key::Extended(134)},
                      PressCase{"Home", SDLK_HOME, KMOD_NONE, pc::Key::Extended(71)},
                      PressCase{"Up", SDLK_UP, KMOD_NONE, pc::Key::Extended(72)},
                      PressCase{"PgUp", SDLK_PAGEUP, KMOD_NONE, pc::Key::Extended(73)},
                      PressCase{"Left", SDLK_LEFT, KMOD_NONE, pc::Key::Extended(75)},
                      PressCase{"Right", SDLK_RIGHT, KMOD_NONE, pc::Key::Extended(77)},
                      PressCase{"End", SDLK_END, KMOD_NONE, pc::Key::Extended(79)},
                      PressCase{"Down", SDLK_DOWN, KMOD_NONE, pc::Key::Extended(80)},
                      PressCase{"PgDn", SDLK_PAGEDOWN, KMOD_NONE, pc::Key::Extended(81)},
                      PressCase{"Ins", SDLK_INSERT, KMOD_NONE, pc::Key::Extended(82)},
                      PressCase{"Del", SDLK_DELETE, KMOD_NONE, pc::Key::Extended(83)},
                      PressCase{"CtrlLeft", SDLK_LEFT, KMOD_LCTRL, pc::Key::Extended(115)},
                      PressCase{"CtrlRight", SDLK_RIGHT, KMOD_RCTRL, pc::Key::Extended(116)},
                      PressCase{"KeypadHomeWithoutNumLock", SDLK_KP_7, KMOD_NONE,
                                pc::Key::Extended(71)},
                      PressCase{"KeypadDigitTypesText", SDLK_KP_7, KMOD_NUM, std::nullopt},
                      PressCase{"LetterTypesText", SDLK_a, KMOD_NONE, std::nullopt},
                      PressCase{"ShiftedLetterTypesText", SDLK_a, KMOD_LSHIFT, std::nullopt},
                      PressCase{"SpaceTypesText", SDLK_SPACE, KMOD_NONE, std::nullopt},
                      PressCase{"AltGrLetterTypesText", SDLK_q, KMOD_MODE, std::nullopt},
                      PressCase{"ShiftAlone", SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The characters take one, two and three UTF-8 bytes, so six bytes must become three keys, in the
// order typed.
TEST(WindowText, TypedTextArrivesAsCp437) {
  EXPECT_EQ(PcKeysForText("a\xC3\xA9\xE2\x95\x94"),  // a é ╔
            (std::vector<pc::Key>{pc::Key::Char('a'), pc::Key::Char(0x82), pc::Key::Char(0xC9)}));
}

// A character without a code page 437 byte is dropped with no substitute, and the text after it is
// still read. The literal is in two pieces because b is a hex digit: joined to \xAC it would
// become part of the escape.
TEST(WindowText, CharactersCp437LacksAreLeftOut) {
  EXPECT_EQ(PcKeysForText("\xE2\x82\xAC"
                          "b"),
            std::vector<pc::Key>{pc::Key::Char('b')});  // € b
}

}  // namespace
}  // namespace hosts::window
