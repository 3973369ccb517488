// The PC's scan codes for named keys and their Shift, Ctrl and Alt forms, checked against the
// numbers the BIOS delivers, so that a slip in the named table shows.
#include "pc/keyboard/pc_keys.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

struct FormCase {
  NamedKey key;
  KeyMods mods;
  int scan;
};

TEST(PcKeys, NamedKeysGiveTheBiosScanCodes) {
  constexpr KeyMods kShift{.shift = true}, kCtrl{.ctrl = true}, kAlt{.alt = true};
  // A modifier can move a key to an unrelated number, so each form is listed: Home is 71 alone,
  // 119 with Ctrl and 151 with Alt, while Up with Shift stays at 72.
  const FormCase cases[] = {
      {NamedKey::Home, {}, 71},      {NamedKey::Home, kCtrl, 119}, {NamedKey::Home, kAlt, 151},
      {NamedKey::Up, kShift, 72},    {NamedKey::Up, kCtrl, 141},   {NamedKey::Up, kAlt, 152},
      {NamedKey::PgUp, kCtrl, 132},  {NamedKey::Left, kCtrl, 115}, {NamedKey::Left, kAlt, 155},
      {NamedKey::Right, kCtrl, 116}, {NamedKey::Right, kAlt, 157}, {NamedKey::End, kCtrl, 117},
      {NamedKey::End, kAlt, 159},    {NamedKey::Down, {}, 80},     {NamedKey::Down, kCtrl, 145},
      {NamedKey::Down, kAlt, 160},   {NamedKey::PgDn, kCtrl, 118}, {NamedKey::PgDn, kAlt, 161},
      {NamedKey::Ins, kCtrl, 146},   {NamedKey::Del, {}, 83},      {NamedKey::Del, kAlt, 163},
      {NamedKey::F1, {}, 59},        {NamedKey::F1, kShift, 84},   {NamedKey::F1, kCtrl, 94},
      {NamedKey::F1, kAlt, 104},     {NamedKey::F10, {}, 68},      {NamedKey::F10, kAlt, 113},
      {NamedKey::F11, {}, 133},      {NamedKey::F11, kShift, 135}, {NamedKey::F12, kCtrl, 138},
      {NamedKey::F12, kAlt, 140},
  };
  for (const FormCase& c : cases) {
    // Compares the whole Key, so the result must be an extended key and not a character with the
    // same number.
    EXPECT_EQ(PcKey(c.key, c.mods), Key::Extended(static_cast<std::uint8_t>(c.scan)))
        << "key " << static_cast<int>(c.key) << " gives scan " << c.scan;
  }
}

TEST(PcKeys, AltWithLettersAndTheTopRow) {
  // Codes follow the keyboard rows, not the alphabet: q to p are 16 to 25, a to l end at 38, and z
  // to m run from 44 to 50. The capital P shows that letter case is ignored.
  const std::pair<char, int> cases[] = {{'q', 16}, {'P', 25},  {'a', 30},  {'l', 38}, {'z', 44},
                                        {'m', 50}, {'1', 120}, {'0', 129}, {'=', 131}};
  for (const auto& [c, scan] : cases) {
    EXPECT_EQ(AltKey(c), Key::Extended(static_cast<std::uint8_t>(scan))) << c;
  }
  // A character without an Alt code gives an empty optional, not a key with scan code 0.
  EXPECT_EQ(AltKey('!'), std::nullopt);
}

TEST(PcKeys, TheLastCodeOfEachRunOfNames) {
  // An enumerator without a written value is one more than the one before it, so a name left out
  // or added within such a run shifts its last number.
  const std::pair<Scan, int> cases[] = {
      {Scan::AltP, 25},         {Scan::AltEnter, 28},     {Scan::AltL, 38},
      {Scan::AltBackquote, 41}, {Scan::AltM, 50},         {Scan::AltSlash, 53},
      {Scan::F10, 68},          {Scan::Del, 83},          {Scan::ShiftF10, 93},
      {Scan::CtrlF10, 103},     {Scan::AltF10, 113},      {Scan::CtrlHome, 119},
      {Scan::AltEquals, 131},   {Scan::AltF12, 140},      {Scan::CtrlPadStar, 150},
      {Scan::AltPgUp, 153},     {Scan::AltPadEnter, 166},
  };
  for (const auto& [scan, number] : cases) EXPECT_EQ(static_cast<int>(scan), number);
}

TEST(PcKeys, ScanOfReadsOnlyTwoCharacterKeys) {
  EXPECT_EQ(ScanOf(std::string("\0H", 2)), Scan::Up);
  // 166 does not fit a signed char, so this round trip through text shows that high scan codes
  // survive it.
  EXPECT_EQ(ScanOf(Key::Extended(Scan::AltPadEnter).Text()), Scan::AltPadEnter);
  EXPECT_EQ(ScanOf("H"), std::nullopt);
  // Two characters are not enough; the first must be zero.
  EXPECT_EQ(ScanOf("aH"), std::nullopt);
  EXPECT_EQ(ScanOf(""), std::nullopt);
}

}  // namespace
}  // namespace pc
