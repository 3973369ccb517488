// Keys from a terminal's terminfo entry, and the decoder using them.
#include <gtest/gtest.h>

#include <string>

#include "services/hosts/terminal_terminfo.h"

namespace services {
namespace {

// A compiled entry in the legacy format with the given string capabilities.
std::string Entry(const std::vector<std::pair<int, std::string>>& strings, int count = 90) {
  std::string names = "t|test terminal";
  names += '\0';
  std::vector<int> offsets(static_cast<std::size_t>(count), -1);
  std::string table;
  for (const auto& [index, text] : strings) {
    offsets[static_cast<std::size_t>(index)] = static_cast<int>(table.size());
    table += text;
    table += '\0';
  }
  std::string entry;
  const auto put = [&entry](int value) {
    entry += static_cast<char>(value & 0xFF);
    entry += static_cast<char>((value >> 8) & 0xFF);
  };
  for (const int value : {0432, static_cast<int>(names.size()), 0, 0, count,
                          static_cast<int>(table.size())}) {
    put(value);
  }
  entry += names;
  if (entry.size() % 2 != 0) entry += '\0';
  for (const int offset : offsets) put(offset);
  return entry + table;
}

TEST(Terminfo, KeysOfTheEntryAreRead) {
  const KeySequences keys = TerminfoKeysFromEntry(Entry({{77, "\x1B[4h"}, {87, "\x1BOA"}, {55, "\x7F"}}));
  EXPECT_EQ(keys, (KeySequences{{"\x1B[4h", Key::Extended(82)}, {"\x1BOA", Key::Extended(72)}}));
}

TEST(Terminfo, DecoderTakesTheTerminalsOwnSequences) {
  KeyDecoder decoder;
  decoder.sequences = TerminfoKeysFromEntry(Entry({{77, "\x1B[4h"}, {59, "\x1B[P"}}));
  EXPECT_EQ(DecodeKeys(decoder, "\x1B[4h\x1B[P", 0),
            (std::vector<Key>{Key::Extended(82), Key::Extended(83)}));
  // A start of one of them waits for the rest, as the built-in ones do.
  EXPECT_TRUE(DecodeKeys(decoder, "\x1B[4", 0).empty());
  EXPECT_EQ(DecodeKeys(decoder, "h", 0), std::vector<Key>{Key::Extended(82)});
}

TEST(Terminfo, DamagedEntriesGiveNoKeysAndNoTrouble) {
  const std::string whole = Entry({{77, "\x1B[4h"}});
  for (std::size_t length = 0; length < whole.size(); ++length) {
    TerminfoKeysFromEntry(whole.substr(0, length));
  }
  EXPECT_TRUE(TerminfoKeysFromEntry("not an entry").empty());
  std::string wrongOffset = whole;
  wrongOffset[whole.size() - 7] = '\x7F';  // the offset of kich1 points past the table
  TerminfoKeysFromEntry(wrongOffset);
}

TEST(Terminfo, NamesThatCouldLeaveTheFoldersAreNotLookedUp) {
  EXPECT_TRUE(TerminfoKeys("../../etc/passwd").empty());
  EXPECT_TRUE(TerminfoKeys(".hidden").empty());
  EXPECT_TRUE(TerminfoKeys("").empty());
}

}  // namespace
}  // namespace services
