// Keys from a terminal's terminfo entry, and the decoder using them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "hosts/terminal/private/terminal_terminfo.h"
#include "support/scenario.h"

namespace services {
namespace {

// A compiled entry in the legacy format with the given string capabilities (by their index
// in the standard order: 59 kdch1, 77 kich1, 87 kcuu1).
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

// A terminfo folder of our own, where TERMINFO points while the test runs.
class Terminfo : public testing::Test {
 protected:
  Terminfo() { ::setenv("TERMINFO", folder_.path().c_str(), 1); }
  ~Terminfo() override { ::unsetenv("TERMINFO"); }

  // Installs a compiled entry under `name`, where libtinfo looks for it.
  void Install(const std::string& name, const std::string& entry) {
    const std::filesystem::path dir = folder_.path() / name.substr(0, 1);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << entry;
  }

 private:
  support::TempDir folder_;
};

TEST_F(Terminfo, KeysOfTheEntryAreRead) {
  Install("glyforge-test", Entry({{77, "\x1B[4h"}, {87, "\x1BOA"}, {55, "\x7F"}}));
  const KeySequences keys = TerminfoKeys("glyforge-test");
  EXPECT_EQ(keys, (KeySequences{{"\x1B[4h", Key::Extended(82)}, {"\x1BOA", Key::Extended(72)}}));
}

TEST_F(Terminfo, DecoderTakesTheTerminalsOwnSequences) {
  Install("glyforge-test", Entry({{77, "\x1B[4h"}, {59, "\x1B[P"}}));
  KeyDecoder decoder;
  decoder.sequences = TerminfoKeys("glyforge-test");
  EXPECT_EQ(DecodeKeys(decoder, "\x1B[4h\x1B[P", 0),
            (std::vector<Key>{Key::Extended(82), Key::Extended(83)}));
  // A start of one of them waits for the rest, as the built-in ones do.
  EXPECT_TRUE(DecodeKeys(decoder, "\x1B[4", 0).empty());
  EXPECT_EQ(DecodeKeys(decoder, "h", 0), std::vector<Key>{Key::Extended(82)});
}

TEST_F(Terminfo, TheSystemsEntriesAreFoundToo) {
  const KeySequences keys = TerminfoKeys("xterm");
  const KeySequences::value_type insert{"\x1B[2~", Key::Extended(82)};
  EXPECT_NE(std::find(keys.begin(), keys.end(), insert), keys.end());
}

TEST_F(Terminfo, DamagedEntriesGiveNoKeysAndNoTrouble) {
  const std::string whole = Entry({{77, "\x1B[4h"}});
  for (std::size_t length = 0; length < whole.size(); ++length) {
    const std::string name = "glyforge-cut-" + std::to_string(length);
    Install(name, whole.substr(0, length));
    TerminfoKeys(name);
  }
  Install("glyforge-text", "not an entry");
  EXPECT_TRUE(TerminfoKeys("glyforge-text").empty());
  std::string wrongOffset = whole;
  wrongOffset[whole.size() - 7] = '\x7F';  // the offset of kich1 points past the table
  Install("glyforge-offset", wrongOffset);
  TerminfoKeys("glyforge-offset");
  EXPECT_TRUE(TerminfoKeys("glyforge-missing").empty());
}

TEST_F(Terminfo, NamesThatCouldLeaveTheFoldersAreNotLookedUp) {
  EXPECT_TRUE(TerminfoKeys("../../etc/passwd").empty());
  EXPECT_TRUE(TerminfoKeys(".hidden").empty());
  EXPECT_TRUE(TerminfoKeys("").empty());
}

}  // namespace
}  // namespace services
