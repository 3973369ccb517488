// glyforge basic --data: the program that carries its images. Its DATA lines, read back by
// a reader of the test's own as READ reads them, give the file's words; the rest of it is the
// program that loads the file, less the BLOAD.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "forge/forge.h"
#include "imagefile/file_layout.h"
#include "imagefile/ranges.h"
#include "support/forge_run.h"
#include "support/scenario.h"

namespace forge {
namespace {

using support::ForgeResult;
using support::RunForge;
using support::TempDir;
namespace fs = std::filesystem;

const fs::path kDisk = fs::path(GLYFORGE_BINARY_DIR) / "disk";

std::vector<std::string> Lines(const std::string& program) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < program.size();) {
    const std::size_t end = program.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a line without CR LF: " << program.substr(start);
      break;
    }
    lines.push_back(program.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// What READ takes after RESTORE label: the items of every DATA line after the label, in
// order, each as the number it stands for (&H hexadecimal or decimal); a word read above
// 32767 is turned into the negative integer of its bits, as the program does.
std::vector<long> ReadData(const std::vector<std::string>& lines, const std::string& label) {
  const auto at = std::find(lines.begin(), lines.end(), label + ":");
  EXPECT_NE(at, lines.end()) << label;
  std::vector<long> items;
  for (auto line = at; line != lines.end(); ++line) {
    if (!line->starts_with("DATA ")) continue;
    std::string_view rest = std::string_view(*line).substr(5);
    for (;;) {
      const std::size_t comma = rest.find(',');
      std::string item(rest.substr(0, comma));
      item.erase(0, item.find_first_not_of(' '));
      const long value =
          item.starts_with("&H") ? std::stol(item.substr(2), nullptr, 16) : std::stol(item);
      items.push_back(value);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  return items;
}

std::vector<long> Words(const std::vector<long>& items, std::size_t count) {
  std::vector<long> words(
      items.begin(), items.begin() + static_cast<std::ptrdiff_t>(std::min(count, items.size())));
  for (long& w : words)
    if (w > 32767) w -= 65536;
  return words;
}

std::vector<long> FileWords(const fs::path& file) {
  const std::string bytes = support::ReadFile(file);
  std::vector<long> words;
  for (std::size_t i = 7; i + 1 < bytes.size(); i += 2)
    words.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                              static_cast<std::uint8_t>(bytes[i + 1]) << 8));
  return words;
}

fs::path FileOf(const TempDir& dir, const std::string& name) {
  if (fs::exists(kDisk / name)) return kDisk / name;
  EXPECT_EQ(RunForge({"make", "-C", dir.path().string(), name}).status, kDone);
  return dir.path() / name;
}

class DataProgram : public ::testing::TestWithParam<const char*> {};

TEST_P(DataProgram, ItsDataLinesReadBackAsTheFilesWords) {
  TempDir dir;
  const fs::path file = FileOf(dir, GetParam());
  const ForgeResult result = RunForge({"basic", file.string(), "--data"});
  ASSERT_EQ(result.status, kDone) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  const std::vector<long> words = FileWords(file);

  // READ fills the array from the first DATA line after Images, one word per item.
  const std::vector<long> items = ReadData(lines, "Images");
  EXPECT_EQ(items.size(), words.size());
  EXPECT_EQ(Words(items, words.size()), words);
  const std::string last = std::to_string(words.size() - 1);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "DIM SHARED img%(" + last + ")   ' SLOTWORDS * CHARCOUNT * LAYERS words"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "FOR i = 0 TO " + last), lines.end());

  // The runs of the file's characters come first, ended by -1, -1.
  std::vector<long> runs;
  for (const imagefile::ValueRun& run : imagefile::ValueRuns(ChoiceOfName(GetParam()).ranges))
    runs.insert(runs.end(), {run.low, run.high});
  runs.insert(runs.end(), {-1, -1});
  EXPECT_EQ(Words(ReadData(lines, "Runs"), runs.size()), runs);

  // Within the QuickBASIC 4.5 editor: DATA lines of 78 characters at most, plain ASCII, the
  // items &H hexadecimal words or 0.
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 255U) << line;
    EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return c >= 32 && c < 127; }))
        << line;
    if (line.starts_with("DATA &H") || line.starts_with("DATA 0")) {
      EXPECT_LE(line.size(), 78U) << line;
    }
  }
  EXPECT_EQ(result.out.find("BLOAD"), std::string::npos);
}

// The lines from the first that `first` matches to the next that `last` matches, both kept
// out; nothing when `first` matches none.
void EraseBlock(std::vector<std::string>& lines,
                const std::function<bool(const std::string&)>& first,
                const std::function<bool(const std::string&)>& last) {
  const auto from = std::find_if(lines.begin(), lines.end(), first);
  if (from == lines.end()) return;
  const auto to = std::find_if(from, lines.end(), last);
  lines.erase(from, to == lines.end() ? to : to + 1);
}

// The program that loads the file and the one that carries it draw the same screen: every
// line of the first but its header, its check that the file is there and the BLOAD is in the
// second, in order.
TEST_P(DataProgram, ItIsTheLoadingProgramLessTheBload) {
  TempDir dir;
  const fs::path file = FileOf(dir, GetParam());
  std::vector<std::string> loading = Lines(RunForge({"basic", file.string()}).out);
  const std::vector<std::string> carrying = Lines(RunForge({"basic", file.string(), "--data"}).out);
  const auto header = std::find_if(loading.begin(), loading.end(), [](const std::string& line) {
    return line.starts_with("DECLARE");
  });
  loading.erase(loading.begin(), header);
  EraseBlock(
      loading,
      [](const std::string& line) {
        return line.ends_with(
            "must be in the current "
            "folder, or there is nothing to load.");
      },
      [](const std::string& line) { return line == "CLOSE #1"; });
  EraseBlock(
      loading, [](const std::string& line) { return line == "NoFile:"; },
      [](const std::string& line) { return line == "RESUME NEXT"; });
  std::erase_if(loading, [](const std::string& line) {
    return line.starts_with("DEF SEG") || line.starts_with("BLOAD");
  });
  EXPECT_EQ(std::count(loading.begin(), loading.end(), "SYSTEM"), 1);
  auto at = carrying.begin();
  for (const std::string& line : loading) {
    at = std::find(at, carrying.end(), line);
    ASSERT_NE(at, carrying.end()) << "missing or out of order: " << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, DataProgram,
                         ::testing::Values("QB2V3CGA.AGI", "QB3V3HRC.AGI", "QB9V30G0.AGI",
                                           "QBPV3080.AGI", "QBCV3802.AGI", "QBS80700.AGI",
                                           "QB980VVV.AGI"),
                         [](const auto& info) { return std::string(info.param).substr(0, 8); });

TEST(DataProgram, OnlyKeepsTheNamedCharactersRenumbered) {
  TempDir dir;
  const fs::path file = FileOf(dir, "QBS200GG.AGI");  // 32-127, two layers
  const ForgeResult result =
      RunForge({"basic", file.string(), "--data", "--only", "Hello, World!"});
  ASSERT_EQ(result.status, kDone) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  const std::set<char> kept{' ', '!', ',', 'H', 'W', 'd', 'e', 'l', 'o', 'r'};
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "CONST SLOTWORDS = 33, CHARCOUNT = 10, LAYERS = 2"),
      lines.end());
  const auto only =
      std::find(lines.begin(), lines.end(),
                "' Only 10 of the file's 96 characters are kept: 32-33, 44, 72, 87, 100-101, 108,");
  ASSERT_NE(only, lines.end());
  EXPECT_EQ(only[1], "' 111, 114.");
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "' Their slots are renumbered: 0 to CHARCOUNT - 1, in ascending order."),
            lines.end());
  EXPECT_EQ(Words(ReadData(lines, "Runs"), 18),
            (std::vector<long>{32, 33, 44, 44, 72, 72, 87, 87, 100, 101, 108, 108, 111, 111, 114,
                               114, -1, -1}));

  // The images are the file's slots of those characters, layer by layer.
  const std::vector<long> words = FileWords(file);
  std::vector<long> expected;
  for (int layer = 0; layer < 2; ++layer)
    for (const char c : kept) {
      const std::size_t start =
          (static_cast<std::size_t>(layer) * 96 + static_cast<std::size_t>(c - 32)) * 33;
      expected.insert(expected.end(), words.begin() + static_cast<std::ptrdiff_t>(start),
                      words.begin() + static_cast<std::ptrdiff_t>(start + 33));
    }
  const std::vector<long> items = ReadData(lines, "Images");
  EXPECT_EQ(items.size(), expected.size());
  EXPECT_EQ(Words(items, expected.size()), expected);
}

// A program that keeps some characters writes those at any pixel, as --only gave them (its
// own words), and says so; only a program that keeps nothing but the space has nothing there.
TEST(DataProgram, OnlyWritesTheKeptCharactersAtAnyPixelAndSaysWhatTheyAre) {
  TempDir dir;
  const std::string file = FileOf(dir, "QBS200GG.AGI").string();  // 32-127
  const std::string wide = FileOf(dir, "QB2V3CGA.AGI").string();  // 0-255, 80 cells a line
  std::string all;  // every character of range 2: longer than a line, cut at 79 cells
  for (int c = 33; c < 127; ++c) all += static_cast<char>(c);
  const struct {
    std::string file, only;
    std::vector<std::string> text;  // the statements that set t$; none: nothing written
  } cases[] = {
      {file, "123", {"t$ = \"123\""}},
      {file, "Az", {"t$ = \"Az\""}},
      {file, "x", {"t$ = \"x\""}},
      {file, "say \"hi\"", {"t$ = \"say \" + CHR$(34) + \"hi\" + CHR$(34)"}},
      {wide, "\xE2\x98\xBA\xC3\xA9!", {"t$ = CHR$(1) + CHR$(130) + \"!\""}},  // ☺é!
      {file, "  ", {}},
      {wide,
       all,
       {"t$ = \"!\" + CHR$(34) + \"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ\"",
        "t$ = t$ + \"[\\]^_`abcdefghijklmno\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.only);
    const ForgeResult result = RunForge({"basic", c.file, "--data", "--only", c.only});
    ASSERT_EQ(result.status, kDone) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    EXPECT_EQ(result.out.find("No letters"), std::string::npos);
    EXPECT_EQ(result.out.find("Text at any pixel"), std::string::npos);
    if (c.text.empty()) {
      EXPECT_NE(result.out.find("PRINT \"Only the space is kept: nothing to place at any pixel."),
                std::string::npos);
      EXPECT_EQ(result.out.find("PutText 300 + 3"), std::string::npos);
      continue;
    }
    auto at = std::find(lines.begin(), lines.end(), c.text.front());
    ASSERT_NE(at, lines.end()) << result.out;
    for (const std::string& statement : c.text) EXPECT_EQ(*at++, statement);
    EXPECT_EQ(*at++, "IF y + 2 * CELLH + 8 > PAGEH THEN NextPage y");
    EXPECT_TRUE(at->starts_with("PutText ") && at->ends_with(" + 3, y + 5, t$, 0")) << *at;
    EXPECT_NE(result.out.find("\"Above: the kept characters, placed off the text grid.  Press any "
                              "key.\";"),
              std::string::npos);
  }
}

TEST(DataProgram, WhatOnlyCannotKeepIsRefused) {
  TempDir dir;
  const std::string file = FileOf(dir, "QBS200GG.AGI").string();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"basic", file, "--only", "A"},
       "--only goes with --data: a program that loads the file with BLOAD takes it whole"},
      {{"basic", file, "--data", "--only", "\xC3\xA9"},
       "--only: the file holds no character 130 (\xC3\xA9); it holds 32-127"},
      {{"basic", file, "--data", "--only", "\xE2\x82\xAC"},
       "--only: U+20AC has no code in code page 437"},
      {{"basic", file, "--data", "--only", "\xFF"}, "--only: the characters are not UTF-8 text"},
      {{"basic", file, "--data", "--only", ""}, "--only names no character"},
      {{"sheet", file, "-o", "x.png", "--data"}, "sheet takes no --data"},
  };
  for (const Case& c : cases) {
    const ForgeResult result = RunForge(c.args);
    EXPECT_EQ(result.status, kRefused) << c.message;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("glyforge: " + c.message, 0), 0U) << result.err;
  }
}

}  // namespace
}  // namespace forge
