// The DIR command: the DOS 5 listing's columns, what it lists, and its redirection into a
// file of the current folder only.
#include <sys/stat.h>
#include <utime.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "pc/dos/private/dir_listing.h"
#include "pc/machine.h"
#include "support/scenario.h"

namespace pc {
namespace {

namespace fs = std::filesystem;
using support::ReadFile;

// Checks DIR at three levels: the text of one entry line, the listing ListDirectory builds for a
// folder, and the shell command that sends this listing into a file. LocalTime and WriteFile give
// the test files known sizes and times, so whole output lines can be compared. Lines cuts a
// listing at its line ends and Cols picks columns out of one line. The tests on real files work in
// the temporary folder that DirTest holds.
std::time_t LocalTime(int year, int month, int day, int hour, int minute) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  // With -1 mktime itself decides whether daylight saving time applies. A fixed 0 would move the
  // July case by an hour in zones that have summer time, and 11:59p would become 12:59a of the
  // next day.
  t.tm_isdst = -1;
  return std::mktime(&t);
}

void WriteFile(const fs::path& path, std::size_t size, std::time_t modified) {
  // The unnamed stream closes at the end of this statement, so the bytes are written before utime
  // sets the time. A stream still open could flush later and replace that time with the present
  // one.
  std::ofstream(path, std::ios::binary) << std::string(size, 'x');
  const utimbuf times{modified, modified};
  ::utime(path.c_str(), &times);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (auto end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  // After the last CR LF, start stands at the end of the text. An unfinished last line leaves it
  // short: "a\r\nb" gives 3 against a size of 4. An empty text gives no lines and passes.
  EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
  return lines;
}

// Columns first..last (1-based) of a line.
std::string Cols(const std::string& line, std::size_t first, std::size_t last) {
  // substr throws when the first column lies beyond the end of the line, so callers check the
  // line's length or count first where it matters.
  return line.substr(first - 1, last - first + 1);
}

TEST(DirListing, EntryLineColumns) {
  struct Case {
    std::string name;
    bool directory;
    std::uintmax_t size;
    std::time_t modified;
    std::string_view nameCols, extCols, sizeCols, dateCols, timeCols;
  };
  // The cases sit at the edges of the format: a lower-case name, a nine-digit size that fills its
  // column, no extension, a folder with <DIR> in place of a size, the year 2000 as 00, and the
  // 12-hour clock, where 0:05 is 12:05a and 12:00 is 12:00p.
  const std::vector<Case> cases{
      {"QB12.AGI", false, 205, LocalTime(2026, 1, 5, 9, 5), "QB12    ", "AGI", "      205",
       " 1-05-26", " 9:05a"},
      {"qb2v3cga.agi", false, 5639, LocalTime(2026, 12, 22, 10, 50), "QB2V3CGA", "AGI", "     5639",
       "12-22-26", "10:50a"},
      {"G$LY$LST.TMP", false, 123456789, LocalTime(2000, 1, 1, 0, 5), "G$LY$LST", "TMP",
       "123456789", " 1-01-00", "12:05a"},
      {"NOEXT", false, 0, LocalTime(1999, 10, 31, 12, 0), "NOEXT   ", "   ", "        0",
       "10-31-99", "12:00p"},
      {"QB9V30G0.AGI", true, 0, LocalTime(2026, 7, 4, 23, 59), "QB9V30G0", "AGI", " <DIR>   ",
       " 7-04-26", "11:59p"},
  };
  for (const Case& c : cases) {
    const std::string line = DirEntryLine(DirEntry{c.name, {}, c.directory, c.size, c.modified});
    // The fields and gaps checked below add up to this width: 8 + 1 + 3 + 9 + 2 + 8 + 2 + 6 = 39.
    ASSERT_EQ(line.size(), 39u) << line;
    EXPECT_EQ(Cols(line, 1, 8), c.nameCols) << line;
    EXPECT_EQ(Cols(line, 9, 9), " ") << line;
    EXPECT_EQ(Cols(line, 10, 12), c.extCols) << line;
    EXPECT_EQ(Cols(line, 13, 21), c.sizeCols) << line;
    EXPECT_EQ(Cols(line, 22, 23), "  ") << line;
    EXPECT_EQ(Cols(line, 24, 31), c.dateCols) << line;
    EXPECT_EQ(Cols(line, 32, 33), "  ") << line;
    EXPECT_EQ(Cols(line, 34, 39), c.timeCols) << line;
  }
}

TEST(DirListing, FolderNamesCarryNothingAReaderCouldSplitOn) {
  // Punctuation is dropped, letters become capitals and the result is cut at eight characters, in
  // that order: "x,QB5ABC.AGI" becomes XQB5ABCAGI and then XQB5ABCA.
  EXPECT_EQ(DosFolderName("/home/user/glyforge-Ab12Cd"), "GLYFORGE");
  EXPECT_EQ(DosFolderName("/tmp/x,QB5ABC.AGI"), "XQB5ABCA");
  EXPECT_EQ(DosFolderName("/tmp/my disk"), "MYDISK");
  EXPECT_EQ(DosFolderName("/"), "");
}

class DirTest : public ::testing::Test {
 protected:
  fs::path At(std::string_view name) const { return dir.path() / std::string(name); }
  support::TempDir dir;
};

TEST_F(DirTest, ListsTheMatchingEntriesBetweenHeaderAndTotals) {
  const std::time_t when = LocalTime(2026, 12, 22, 10, 50);
  // The files are created out of name order, so the sorted lines expected below cannot come from
  // the order of creation.
  WriteFile(At("QB2V3CGA.AGI"), 5639, when);
  WriteFile(At("qb12.agi"), 205, when);
  WriteFile(At("QB0DUMMY.AGI"), 0, when);
  WriteFile(At("OTHER.TXT"), 7, when);
  WriteFile(At("QBTOOLONGNAME.AGI"), 7, when);  // not an 8.3 name: invisible
  fs::create_directory(At("QB9V30G0.AGI"));
  Disk disk;
  disk.directory = dir.path();

  // A ? also matches the end of a name, so QB12 fits the pattern although it has only two
  // characters after QB.
  const std::vector<std::string> lines = Lines(ListDirectory(disk, "QB??????.AGI"));
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], " Volume in drive C has no label");
  EXPECT_EQ(lines[2], " Directory of C:\\" + DosFolderName(dir.path()));
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "QB0DUMMY AGI        0  12-22-26  10:50a");
  EXPECT_EQ(lines[5], "QB12     AGI      205  12-22-26  10:50a");
  EXPECT_EQ(lines[6], "QB2V3CGA AGI     5639  12-22-26  10:50a");
  // The folder's own time was not set, so only the columns before the date can be compared.
  EXPECT_EQ(Cols(lines[7], 1, 21), "QB9V30G0 AGI <DIR>   ");
  // The count includes the folder, the bytes only the files: 0 + 205 + 5639 = 5844.
  EXPECT_EQ(lines[8], "        4 file(s)           5844 bytes");
  EXPECT_TRUE(lines[9].ends_with(" bytes free")) << lines[9];
  EXPECT_EQ(lines[9].size(), lines[8].size() + 5);  // the numbers end in one column
}

TEST_F(DirTest, NothingMatchingSaysFileNotFound) {
  Disk disk;
  disk.directory = dir.path();
  WriteFile(At("OTHER.TXT"), 7, 0);
  // A pattern with a path in it finds nothing, even where that path exists. The four header lines
  // still come first, which makes five lines with the message.
  for (std::string_view pattern : {"QB??????.AGI", "../*.*", "/etc/*.*"}) {
    const auto lines = Lines(ListDirectory(disk, pattern));
    ASSERT_EQ(lines.size(), 5u) << pattern;
    EXPECT_EQ(lines[4], "File not found") << pattern;
  }
  // Seven lines are four of header, one entry and two of totals.
  EXPECT_EQ(Lines(ListDirectory(disk, "")).size(), 7u);       // DIR alone lists everything
  EXPECT_EQ(Lines(ListDirectory(disk, "other")).size(), 7u);  // a name alone means name.*
}

TEST_F(DirTest, TheShellsDirWritesTheListingIntoAFileOfTheFolder) {
  WriteFile(At("QB2V3CGA.AGI"), 5639, LocalTime(2026, 12, 22, 10, 50));
  support::ScenarioOptions options;
  options.directory = dir.path();
  const auto run = support::RunScenario(options, [](Machine& pc) {
    pc.Shell("DIR QB??????.AGI > G$LY$LST.TMP");
    pc.Shell("dir qb*.agi>>G$LY$LST.TMP");
    for (std::string_view outside :
         {"DIR > ../ESCAPE.TXT", "DIR > /tmp/ESCAPE.TXT", "DIR > A/B", "DIR > .HIDDEN"}) {
      try {
        pc.Shell(outside);
        // Reached only when the shell accepted the target; the catch below does not take the
        // failure, since ADD_FAILURE records it without throwing.
        ADD_FAILURE() << outside;
      } catch (const base::BasicError& e) {
        EXPECT_EQ(e.number(), 64) << outside;
      }
    }
  });
  ASSERT_TRUE(run->ended);
  const auto lines = Lines(ReadFile(At("G$LY$LST.TMP")));
  // Each listing has seven lines, so the entry of the second stands at 4 + 7 = 11. The output file
  // is not counted in it, as its name does not fit the pattern.
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[4], "QB2V3CGA AGI     5639  12-22-26  10:50a");
  EXPECT_EQ(lines[11], lines[4]);  // appended: the second listing follows the first
  EXPECT_FALSE(fs::exists(dir.path().parent_path() / "ESCAPE.TXT"));
  // Exactly the AGI file and the listing remain, so no refused target, hidden file or helper file
  // was left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST_F(DirTest, AListingThatCannotBeWrittenIsAnErrorNotAnEmptyList) {
  support::ScenarioOptions options;
  options.directory = dir.path();
  const auto run = support::RunScenario(options, [](Machine& pc) {
    // From here on writes to this disk fail with the given error number, which has to reach the
    // program unchanged.
    pc.disk().failWrites = 61;
    for (std::string_view line : {"DIR QB??????.AGI > G$LY$LST.TMP", "DIR >> G$LY$LST.TMP"}) {
      try {
        pc.Shell(line);
        ADD_FAILURE() << "the full disk was not reported: " << line;
      } catch (const base::BasicError& e) {
        EXPECT_EQ(e.number(), 61) << line;
      }
    }
  });
  EXPECT_TRUE(run->ended);
  EXPECT_FALSE(fs::exists(At("G$LY$LST.TMP")));
  // A failed redirection must not leave an empty output file either: a program reading it would
  // take it for a folder without matches.
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace pc
