// The terminal key decoder: the sequences of the usual terminals, typed text, and Esc told
// apart from the start of a sequence.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "hosts/terminal/private/terminal_keys.h"

namespace hosts::terminal {
namespace {

// Runs the bytes through a fresh decoder as one read at time 0, then expires it at time 1, so the
// result also holds whatever the decoder was still waiting on, such as a lone Esc. A new decoder
// per call keeps held bytes from leaking between checks.
std::vector<pc::Key> DecodeAll(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<pc::Key> keys = DecodeKeys(decoder, bytes, 0);
  // Appended after the keys already decoded, because the bytes held back were the last ones typed.
  for (const pc::Key& key : ExpireKeys(decoder, 1)) keys.push_back(key);
  return keys;
}

// One terminal sequence and the single key it must give. The name becomes the test's suffix, so it
// has to be unique and made of letters, digits or underscores.
struct SequenceCase {
  const char* name;
  std::string bytes;
  pc::Key key;
};

class TerminalSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(TerminalSequence, GivesThePcKey) {
  const std::vector<pc::Key> keys = DecodeAll(GetParam().bytes);
  // Stops the test here on an empty result, so keys[0] is never read out of range; it also catches
  // a sequence whose tail leaks out as extra characters.
  ASSERT_EQ(keys.size(), 1U);
  EXPECT_EQ(keys[0], GetParam().key);
}

// Char takes a CP437 code and Extended the PC's extended key code. Several spellings share a key:
// Home comes as Esc [ H or Esc [ 1 ~, both 71. A modifier changes the code: Esc [ C is 77, but
// with parameters 1;5 (Ctrl) it is 116. Esc and a letter in one read is Alt with that letter, not
// two keys. A lone E9 would start a three-byte UTF-8 character, so with nothing after it the byte
// is read as Latin-1.
INSTANTIATE_TEST_SUITE_P(
    UsualTerminals, TerminalSequence,
    ::testing::Values(SequenceCase{"Enter", "\r", pc::Key::Char(13)},
                      SequenceCase{"BackspaceAsDel", "\x7F", pc::Key::Char(8)},
                      SequenceCase{"BackspaceAsCtrlH", "\x08", pc::Key::Char(8)},
                      SequenceCase{"Tab", "\t", pc::Key::Char(9)},
                      SequenceCase{"CtrlA", "\x01", pc::Key::Char(1)},
                      SequenceCase{"CtrlZ", "\x1A", pc::Key::Char(26)},
                      SequenceCase{"CursorUp", "\x1B[A", pc::Key::Extended(72)},
                      SequenceCase{"AppCursorDown", "\x1BOB", pc::Key::Extended(80)},
                      SequenceCase{"Left", "\x1B[D", pc::Key::Extended(75)},
                      SequenceCase{"Right", "\x1B[C", pc::Key::Extended(77)},
                      SequenceCase{"XtermHome", "\x1B[H", pc::Key::Extended(71)},
                      SequenceCase{"AppEnd", "\x1BOF", pc::Key::Extended(79)},
                      SequenceCase{"Vt220Home", "\x1B[1~", pc::Key::Extended(71)},
                      SequenceCase{"RxvtEnd", "\x1B[8~", pc::Key::Extended(79)},
                      SequenceCase{"Insert", "\x1B[2~", pc::Key::Extended(82)},
                      SequenceCase{"Delete", "\x1B[3~", pc::Key::Extended(83)},
                      SequenceCase{"PageUp", "\x1B[5~", pc::Key::Extended(73)},
                      SequenceCase{"PageDown", "\x1B[6~", pc::Key::Extended(81)},
                      SequenceCase{"F1Ss3", "\x1BOP", pc::Key::Extended(59)},
                      SequenceCase{"F4Ss3", "\x1BOS", pc::Key::Extended(62)},
                      SequenceCase{"F1Vt220", "\x1B[11~", pc::Key::Extended(59)},
                      SequenceCase{"F1LinuxConsole", "\x1B[[A", pc::Key::Extended(59)},
                      SequenceCase{"F5LinuxConsole", "\x1B[[E", pc::Key::Extended(63)},
                      SequenceCase{"F5", "\x1B[15~", pc::Key::Extended(63)},
                      SequenceCase{"F10", "\x1B[21~", pc::Key::Extended(68)},
                      SequenceCase{"F11", "\x1B[23~", pc::Key::Extended(133)},
                      SequenceCase{"F12", "\x1B[24~", pc::Key::Extended(134)},
                      SequenceCase{"ShiftTab", "\x1B[Z", pc::Key::Extended(15)},
                      SequenceCase{"CtrlLeftXterm", "\x1B[1;5D", pc::Key::Extended(115)},
                      SequenceCase{"CtrlRightXterm", "\x1B[1;5C", pc::Key::Extended(116)},
                      SequenceCase{"CtrlRightRxvt", "\x1BOc", pc::Key::Extended(116)},
                      SequenceCase{"CtrlLeftOldXterm", "\x1BO5D", pc::Key::Extended(115)},
                      SequenceCase{"ShiftF1Xterm", "\x1B[1;2P", pc::Key::Extended(84)},
                      SequenceCase{"CtrlDeleteRxvt", "\x1B[3^", pc::Key::Extended(147)},
                      SequenceCase{"AltQ", "\x1Bq", pc::Key::Extended(16)},
                      SequenceCase{"AltShiftM", "\x1BM", pc::Key::Extended(50)},
                      SequenceCase{"AltL", "\x1Bl", pc::Key::Extended(38)},
                      SequenceCase{"KeypadEnter", "\x1BOM", pc::Key::Char(13)},
                      SequenceCase{"KeypadSeven", "\x1BOw", pc::Key::Char('7')},
                      SequenceCase{"Letter", "y", pc::Key::Char('y')},
                      SequenceCase{"Utf8BoxCorner", "\xE2\x95\x94", pc::Key::Char(0xC9)},  // ╔
                      SequenceCase{"Utf8EAcute", "\xC3\xA9", pc::Key::Char(0x82)},         // é
                      SequenceCase{"Latin1EAcute", "\xE9", pc::Key::Char(0x82)}),  // é, not UTF-8
    [](const auto& info) { return std::string(info.param.name); });

// Times are passed in as numbers, so the delay is tested without sleeping. The Esc read at 10.0 is
// still held halfway through the delay and comes out exactly at the deadline, which therefore
// counts as expired. Afterwards no deadline may remain.
TEST(TerminalKeys, LoneEscWaitsForTheDelayThenCounts) {
  KeyDecoder decoder;
  EXPECT_TRUE(DecodeKeys(decoder, "\x1B", 10.0).empty());
  // The optional is dereferenced on the next line, so an empty one must end the test first.
  ASSERT_TRUE(PendingDeadline(decoder).has_value());
  EXPECT_DOUBLE_EQ(*PendingDeadline(decoder), 10.0 + kEscapeDelaySeconds);
  EXPECT_TRUE(ExpireKeys(decoder, 10.0 + kEscapeDelaySeconds / 2).empty());
  const std::vector<pc::Key> keys = ExpireKeys(decoder, 10.0 + kEscapeDelaySeconds);
  ASSERT_EQ(keys.size(), 1U);
  EXPECT_EQ(keys[0], pc::Key::Char(27));
  EXPECT_FALSE(PendingDeadline(decoder).has_value());
}

// The decoder keeps unfinished bytes between calls: Esc, then "[1;", then "5C" join into Esc [ 1 ;
// 5 C, which is Ctrl+Right, 116. No key may come out of the first two reads.
TEST(TerminalKeys, SequenceSplitAcrossReadsIsOneKey) {
  KeyDecoder decoder;
  EXPECT_TRUE(DecodeKeys(decoder, "\x1B", 0).empty());
  EXPECT_TRUE(DecodeKeys(decoder, "[1;", 0.01).empty());
  const std::vector<pc::Key> keys = DecodeKeys(decoder, "5C", 0.02);
  ASSERT_EQ(keys.size(), 1U);
  EXPECT_EQ(keys[0], pc::Key::Extended(116));
}

// E2 95 alone is two thirds of a character and gives nothing; 90 completes U+2550, which is CD in
// CP437.
TEST(TerminalKeys, SplitUtf8CharacterWaitsForItsRest) {
  KeyDecoder decoder;
  EXPECT_TRUE(DecodeKeys(decoder, "\xE2\x95", 0).empty());
  const std::vector<pc::Key> keys = DecodeKeys(decoder, "\x90", 0);
  ASSERT_EQ(keys.size(), 1U);
  EXPECT_EQ(keys[0], pc::Key::Char(0xCD));  // ═
}

// The cursor sequence must end at its B so that the b after it is a key of its own. The two Escs
// at the end give two Esc keys, with neither swallowed as the start of a sequence.
TEST(TerminalKeys, KeysTypedFastComeOutInOrder) {
  const std::vector<pc::Key> keys = DecodeAll("a\x1B[Bb\r\x1B\x1B");
  const std::vector<pc::Key> expected = {pc::Key::Char('a'), pc::Key::Extended(80),
                                         pc::Key::Char('b'), pc::Key::Char(13),
                                         pc::Key::Char(27),  pc::Key::Char(27)};
  EXPECT_EQ(keys, expected);
}

// A sequence with no key is dropped whole, without its bytes showing up as typed text.
TEST(TerminalKeys, UnknownSequencesAndReportsAreDropped) {
  // An unknown final, a device-attributes answer arriving late, an unknown Linux console key.
  EXPECT_TRUE(DecodeAll("\x1B[99~").empty());
  EXPECT_TRUE(DecodeAll("\x1B[?62;4c").empty());
  EXPECT_TRUE(DecodeAll("\x1B[[Z").empty());
  // Dropping stops at the report's final c, so the q typed right behind it still arrives.
  EXPECT_EQ(DecodeAll("\x1B[?62;4cq"), std::vector<pc::Key>{pc::Key::Char('q')});
  // The terminal's answer to the start-up image question, arriving late.
  EXPECT_EQ(DecodeAll("\x1B_Gi=31;OK\x1B\\q"), std::vector<pc::Key>{pc::Key::Char('q')});
}

// A character is dropped if its code would pass for a control key. 7F is kept, because Backspace
// sent as the byte 7F is decoded to 8, so code 7F can only mean the house character.
TEST(TerminalKeys, CharactersCp437LacksOrThatPoseAsControlKeysAreDropped) {
  EXPECT_TRUE(DecodeAll("\xE2\x82\xAC").empty());  // € has no CP437 code
  EXPECT_TRUE(DecodeAll("\xE2\x98\xBA").empty());  // ☺ is code 1, Ctrl+A
  EXPECT_EQ(DecodeAll("\xE2\x8C\x82"), std::vector<pc::Key>{pc::Key::Char(0x7F)});  // ⌂
}

// However the terminal's bytes are split into reads, the same keys come out: random bytes,
// weighted toward the ones that start and end sequences, once whole and once byte by byte.
TEST(TerminalKeys, SplittingTheBytesNeverChangesTheKeys) {
  // A fixed seed repeats the same byte strings on each run, so a failure can be reproduced.
  std::mt19937 random(8086);
  // Esc appears three times and [ twice to make sequences frequent. The stray 80 and FF, and the
  // pieces of UTF-8 characters, bring in malformed text as well.
  const std::string alphabet =
      "\x1B\x1B\x1B[[O;1235~ABCDHPZq\x7F\r\xE2\x95\x94\xC3\xA9\x80\xFF_G\\";
  // Both bounds are inclusive, hence the minus one.
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (int round = 0; round < 500; ++round) {
    std::string bytes;
    for (int i = 0; i < 24; ++i) bytes += alphabet[pick(random)];
    KeyDecoder byByte;
    std::vector<pc::Key> split;
    for (const char c : bytes) {
      // Each byte is its own read, all at time 0 as in DecodeAll, so the splitting is the only
      // difference between the two results.
      for (const pc::Key& key : DecodeKeys(byByte, std::string_view(&c, 1), 0))
        split.push_back(key);
    }
    // Needed to match DecodeAll, which also expires at time 1; without it a round ending in an
    // unfinished sequence would come up short.
    for (const pc::Key& key : ExpireKeys(byByte, 1)) split.push_back(key);
    // The bytes are printed in escaped form, since raw control bytes in the message would be
    // unreadable.
    EXPECT_EQ(split, DecodeAll(bytes)) << ::testing::PrintToString(bytes);
    // Expiry must leave nothing held, whatever the bytes were.
    EXPECT_FALSE(PendingDeadline(byByte).has_value());
  }
}

// When the rest never comes, nothing typed is lost: the Esc counts as the key and the [ follows as
// an ordinary character, rather than the pair being dropped or read as Alt.
TEST(TerminalKeys, IncompleteSequenceExpiresAsEscThenCharacters) {
  EXPECT_EQ(DecodeAll("\x1B["), (std::vector<pc::Key>{pc::Key::Char(27), pc::Key::Char('[')}));
}

}  // namespace
}  // namespace hosts::terminal
