// Keys from a terminal's terminfo entry, and the decoder using them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hosts/terminal/private/terminal_terminfo.h"
#include "support/scenario.h"

namespace hosts::terminal {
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
  for (const int value :
       {0432, static_cast<int>(names.size()), 0, 0, count, static_cast<int>(table.size())}) {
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

  // Compiles terminfo source with the system's tic (extended capabilities kept) into the
  // folder; false when tic is not there.
  bool Compile(const std::string& source) {
    const std::filesystem::path file = folder_.path() / "entries.src";
    std::ofstream(file) << source;
    const std::string command =
        "tic -x -o '" + folder_.path().string() + "' '" + file.string() + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
  }

 private:
  support::TempDir folder_;
};

TEST_F(Terminfo, KeysOfTheEntryAreRead) {
  Install("glyforge-test", Entry({{77, "\x1B[4h"}, {87, "\x1BOA"}, {55, "\x7F"}}));
  const KeySequences keys = TerminfoKeys("glyforge-test");
  EXPECT_EQ(keys,
            (KeySequences{{"\x1B[4h", pc::Key::Extended(82)}, {"\x1BOA", pc::Key::Extended(72)}}));
}

TEST_F(Terminfo, DecoderTakesTheTerminalsOwnSequences) {
  Install("glyforge-test", Entry({{77, "\x1B[4h"}, {59, "\x1B[P"}}));
  KeyDecoder decoder;
  decoder.sequences = TerminfoKeys("glyforge-test");
  EXPECT_EQ(DecodeKeys(decoder, "\x1B[4h\x1B[P", 0),
            (std::vector<pc::Key>{pc::Key::Extended(82), pc::Key::Extended(83)}));
  // A start of one of them waits for the rest, as the built-in ones do.
  EXPECT_TRUE(DecodeKeys(decoder, "\x1B[4", 0).empty());
  EXPECT_EQ(DecodeKeys(decoder, "h", 0), std::vector<pc::Key>{pc::Key::Extended(82)});
}

TEST_F(Terminfo, TheSystemsEntriesAreFoundToo) {
  const KeySequences keys = TerminfoKeys("xterm");
  const KeySequences::value_type insert{"\x1B[2~", pc::Key::Extended(82)};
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

// The depth the host sends colours in: COLORTERM's word first, then the entry's RGB (or
// tmux's Tc) or its count of colours; the system's xterm and xterm-256color entries too.
TEST_F(Terminfo, ColourDepthFromColortermAndTheEntry) {
  if (!Compile("glytest-8|eight colours,\n\tcolors#8,\n"
               "glytest-256|two hundred and fifty-six colours,\n\tcolors#256,\n"
               "glytest-rgb|direct colours,\n\tcolors#0x1000000, RGB,\n"
               "glytest-tc|tmux's flag,\n\tcolors#256, Tc,\n")) {
    GTEST_SKIP() << "no tic to compile the test's entries";
  }
  struct DepthCase {
    const char* colorTerm;
    const char* term;
    ColourDepth depth;
  };
  for (const auto& [colorTerm, term, depth] : std::vector<DepthCase>{
           {"truecolor", "glytest-8", ColourDepth::TrueColour},
           {"24bit", "", ColourDepth::TrueColour},
           {"", "glytest-rgb", ColourDepth::TrueColour},
           {"", "glytest-tc", ColourDepth::TrueColour},
           {"", "glytest-256", ColourDepth::Palette256},
           {"yes", "glytest-256", ColourDepth::Palette256},
           {"", "xterm-256color", ColourDepth::Palette256},
           {"", "glytest-8", ColourDepth::Sixteen},
           {"", "xterm", ColourDepth::Sixteen},
           {"", "glytest-missing", ColourDepth::Sixteen},
           {"", "../glytest-256", ColourDepth::Sixteen},
           {"", "", ColourDepth::Sixteen},
       }) {
    EXPECT_EQ(ChooseColourDepth(colorTerm, term), depth) << colorTerm << " " << term;
  }
}

TEST_F(Terminfo, NamesThatCouldLeaveTheFoldersAreNotLookedUp) {
  EXPECT_TRUE(TerminfoKeys("../../etc/passwd").empty());
  EXPECT_TRUE(TerminfoKeys(".hidden").empty());
  EXPECT_TRUE(TerminfoKeys("").empty());
}

}  // namespace
}  // namespace hosts::terminal
