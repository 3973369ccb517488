// Reading the directory listing back into the file list, and sorting it.
#include "maker/manage/listing.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <utility>

#include "imagefile/file_name.h"
#include "maker/maker.h"
#include "pc/disk/scratch_files.h"
#include "support/scenario.h"
#include "support/small_file_system.h"

namespace maker {
namespace {

// One DIR line: name in columns 1-8, extension 10-12, size right-aligned in 13-21, date in
// 24-31, time in 34-39.
std::string DirLine(std::string name, const std::string& size,
                    const std::string& date = "12-22-26") {
  std::string line = std::move(name);
  // A name shorter than eight characters is padded and a longer one is cut, so the extension lands
  // in column 10 either way.
  line.resize(8, ' ');
  line += " AGI";
  // The min keeps the unsigned subtraction from wrapping when the size has more than nine
  // characters. "4711" gets five blanks and ends in column 21, and the two blanks that follow put
  // the date in column 24.
  line += std::string(9 - std::min<std::size_t>(9, size.size()), ' ') + size;
  return line + "  " + date + "  10:51a";
}

// When `kept` is false the test stops after the count, so the last three fields are mere fillers
// in the refused cases.
struct ItemCase {
  std::string line;
  bool kept;
  std::string nameCode;
  std::int32_t size;
  std::string date;
};

class ListingLineTest : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ListingLineTest, KeepsImageFilesWithTheirColumns) {
  const ItemCase& c = GetParam();
  Manage g;
  AddListingLine(g, c.line);
  // Entries are counted from 1: slot 0 of `fileList` holds no file and FileCount leaves it out, so
  // the first stored line is looked up at index 1.
  ASSERT_EQ(FileCount(g), c.kept ? 1 : 0);
  // A refused line stores nothing, so `fileList[1]` must not be read for it.
  if (!c.kept) return;
  EXPECT_EQ(g.fileList[1].nameCode, c.nameCode);
  EXPECT_EQ(g.fileList[1].fileSize, c.size);
  EXPECT_EQ(g.fileList[1].fileDate, c.date);
}

// The "1,234" line shows how the cut works on columns: the first item ends after the "1" in column
// 17, so its size reads as 1 and its date columns, lying past the end, come back as eight blanks.
// The remainder starts with "234", is no image file and adds no second entry.
INSTANTIATE_TEST_SUITE_P(
    Lines, ListingLineTest,
    ::testing::Values(
        ItemCase{DirLine("QB9V30G0", "4711"), true, "9V30G0", 4711, "12-22-26"},
        // a short name keeps the listing's blanks
        ItemCase{DirLine("QB12", "96"), true, "12    ", 96, "12-22-26"},
        // a directory named like an image file has no number in its size column
        ItemCase{DirLine("QB2A0CGA", "<DIR>", " 1-05-27"), true, "2A0CGA", 0, " 1-05-27"},
        // a size with a thousands separator: the item ends at the comma
        ItemCase{DirLine("QBPV3080", "1,234"), true, "PV3080", 1, "        "},
        ItemCase{DirLine("QB0DUMMY", "0"), false, "", 0, ""},  // the probe's own line
        ItemCase{" Volume in drive C is GLYFORGE", false, "", 0, ""},
        ItemCase{" Directory of C:\\QB", false, "", 0, ""},
        ItemCase{"        3 file(s)      14128 bytes", false, "", 0, ""},
        ItemCase{"", false, "", 0, ""}, ItemCase{"QB", false, "", 0, ""},
        ItemCase{"QB/ABCDE AGI", false, "", 0, ""},  // '/' sorts below '0'
        ItemCase{"qb9v30g0 agi       10 12-22-26", false, "", 0, ""},
        ItemCase{"   QB9V30G0 AGI", true, "9V30G0", 0, "        "},  // leading blanks skipped
        ItemCase{DirLine("QBSV3004", "98") + "\r", true, "SV3004", 98, "12-22-26"}));

// Only blanks at the front of an item go: "b " keeps its trailing one. Three commas give four
// items, the third empty, and an empty text still gives one empty item rather than none.
TEST(ListingItems, CutsAtEveryCommaAndSkipsLeadingBlanks) {
  EXPECT_EQ(ListingItems("a, b ,,  c"), (std::vector<std::string>{"a", "b ", "", "c"}));
  EXPECT_EQ(ListingItems(""), (std::vector<std::string>{""}));
}

TEST(ListingItems, TheRestOfACommaLineIsItsOwnItem) {
  // What follows the comma is tested as an item too: here it names an image file.
  Manage g;
  // The DIR line starts in column 6 here, yet its size is read correctly, because columns are
  // counted from the start of the item and not of the whole line.
  AddListingLine(g, "junk," + DirLine("QB9V30G0", "10"));
  ASSERT_EQ(FileCount(g), 1);
  EXPECT_EQ(g.fileList[1].nameCode, "9V30G0");
  EXPECT_EQ(g.fileList[1].fileSize, 10);
}

// Blanks are skipped even between digits, so "  1 2" is 12. Reading stops at the first character
// that cannot continue the number: "12.5x" gives 12.5, "1-05" gives 1, and a text with no leading
// number, such as "<DIR>", gives 0.
TEST(TextValue, ReadsLikeVal) {
  const std::vector<std::pair<std::string, double>> cases = {
      {"     4711", 4711}, {"    <DIR>", 0}, {"", 0},   {"  1 2", 12},
      {"-5", -5},          {"12.5x", 12.5},  {"+7", 7}, {"1-05", 1}};
  for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(TextValue(text), value) << text;
}

TEST(ReadListing, AWholeDos5ListingGivesItsImageFilesInListingOrder) {
  // The summary line counts three files because DIR sees the probe too. The volume, directory,
  // blank and summary lines must all drop out, and the probe's line with them, which leaves two
  // entries.
  const std::string text = std::string(" Volume in drive C has no label\r\n") +
                           " Directory of C:\\QB\r\n\r\n" + DirLine("QBSV3004", "3618") + "\r\n" +
                           DirLine("QB0DUMMY", "0") + "\r\n" + DirLine("QB2V3CGA", "1546") +
                           "\r\n" + "        3 file(s)       5164 bytes\r\n" +
                           "                    1048576 bytes free\r\n";
  Manage g;
  ReadListing(g, text);
  ASSERT_EQ(FileCount(g), 2);
  EXPECT_EQ(g.fileList[1].nameCode, "SV3004");
  EXPECT_EQ(g.fileList[2].nameCode, "2V3CGA");
  EXPECT_FALSE(g.listTruncated);
}

// The codes run from 100000 to 100104. The first hundred lines are stored, so entry 100 carries
// 100099 and the last five lines only set `listTruncated`. The vector holds 101 elements because
// slot 0 counts towards its size.
TEST(ReadListing, StoresNoMoreThanAHundredEntries) {
  std::string text;
  for (int i = 0; i < 105; ++i) text += DirLine(fmt::format("QB{:06}", 100000 + i), "10") + "\n";
  Manage g;
  ReadListing(g, text);
  EXPECT_EQ(FileCount(g), 100);
  EXPECT_EQ(g.fileList.size(), 101u);
  EXPECT_TRUE(g.listTruncated);
  EXPECT_EQ(g.fileList[100].nameCode, "100099");
}

// Entries go in through AddListingLine, so they have the same form as those of a real listing.
// Nothing is sorted here: a caller that needs sorted positions must call SortFileList first.
Manage ListOf(const std::vector<std::string>& codes) {
  Manage g;
  for (const auto& code : codes) AddListingLine(g, DirLine("QB" + code, "1"));
  return g;
}

// Position p is a place in the sorted order, not a slot of `fileList`; FileNameAt does the step
// from one to the other.
std::vector<std::string> NamesInOrder(const Manage& g) {
  std::vector<std::string> names;
  for (int p = 1; p <= FileCount(g); ++p) names.push_back(FileNameAt(g, p));
  return names;
}

TEST(SortFileList, OrdersByByteValue) {
  // Digits before capitals before small letters; a byte above 127 after all of them.
  // A literal ends after the byte \xE9 so that the 0s are not read as more of its hex digits.
  // NOLINTBEGIN(bugprone-suspicious-missing-comma)
  Manage g = ListOf({"C00000", "900000", "a00000", "200000",
                     "\xE9"
                     "00000",
                     "12    "});
  // Sorting fills the `order` fields alone. For this list slots 1 to 6 receive 6, 4, 2, 1, 3, 5:
  // position 1 is entry 6, the blank-padded "12". The byte \xE9 must be compared as unsigned,
  // since as a negative char it would come first.
  SortFileList(g);
  EXPECT_EQ(NamesInOrder(g),
            (std::vector<std::string>{"QB12    .AGI", "QB200000.AGI", "QB900000.AGI",
                                      "QBC00000.AGI", "QBa00000.AGI",
                                      "QB\xE9"
                                      "00000.AGI"}));
  // NOLINTEND(bugprone-suspicious-missing-comma)
  // The entries themselves stay where the listing put them.
  EXPECT_EQ(g.fileList[1].nameCode, "C00000");
}

TEST(SortFileList, AnyListComesOutSortedAsAPermutation) {
  // The fixed seed gives the same lists on each run, so a failure can be repeated.
  std::mt19937 random(7);
  // The counts take in the empty and the one-entry list, sizes at and next to powers of two, and
  // 100, the most a list can hold.
  for (int count : {0, 1, 2, 3, 7, 8, 16, 63, 100}) {
    std::vector<std::string> codes;
    codes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
      codes.push_back(fmt::format("{:06}", 100000 + random() % 50));  // duplicates too
    Manage g = ListOf(codes);
    SortFileList(g);
    // Comparing names alone would not notice an entry used twice in place of its duplicate.
    // Sorted, the `order` values must be exactly 1 to `count`, which shows that no entry was lost
    // or repeated. With 50 possible codes, the lists of 63 and 100 are certain to contain
    // duplicates.
    std::vector<int> seen;
    for (int p = 1; p <= count; ++p) seen.push_back(g.fileList[static_cast<std::size_t>(p)].order);
    std::sort(seen.begin(), seen.end());
    for (int p = 1; p <= count; ++p) ASSERT_EQ(seen[static_cast<std::size_t>(p - 1)], p);
    auto sorted = codes;
    std::sort(sorted.begin(), sorted.end());
    const auto names = NamesInOrder(g);
    for (int p = 0; p < count; ++p)
      EXPECT_EQ(names[static_cast<std::size_t>(p)],
                "QB" + sorted[static_cast<std::size_t>(p)] + ".AGI")
          << "count " << count;
    EXPECT_EQ(FileCount(g), count);
  }
}

// Valid positions run from 1 to FileCount. Position 0, the one past the end, and position 1 of a
// list that was never filled give an empty string instead of reading outside the vector.
TEST(FileNameAt, OutsideTheListIsEmpty) {
  Manage g = ListOf({"900000"});
  SortFileList(g);
  EXPECT_EQ(FileNameAt(g, 1), "QB900000.AGI");
  EXPECT_EQ(FileNameAt(g, 0), "");
  EXPECT_EQ(FileNameAt(g, 2), "");
  EXPECT_EQ(FileNameAt(Manage{}, 1), "");
}

// ---- the listing on the emulated PC ----

using support::HasTextAt;
using support::TempDir;

// An existing file is truncated and rewritten, so a second call with another size replaces it. The
// unnamed stream is destroyed at the end of the statement, which closes the file before the caller
// goes on.
void Touch(const TempDir& dir, const std::string& name, std::size_t size = 10) {
  std::ofstream(dir.path() / name, std::ios::binary) << std::string(size, 'x');
}

// Start-up's listing, then the list it left; the general-information notice takes a key.
Manage StartUpList(const TempDir& dir, std::string keys = "Space") {
  // The Maker lives only inside the callback, so its list is copied out to this variable. A
  // listing that raises a notice of its own needs one more key in `keys`, as the test with more
  // than a hundred files passes.
  Manage list;
  support::ScenarioOptions o;
  o.directory = dir.path();
  o.keys = std::move(keys);
  support::RunScenario(o, [&](pc::Machine& pc) {
    Maker m{pc, {}, {}, {}};
    StartUp(m);
    list = m.manage;
  });
  return list;
}

std::unique_ptr<support::Scenario> RunMakerWith(const TempDir& dir, std::string keys,
                                                std::optional<int> failWrites = {}) {
  support::ScenarioOptions o;
  o.directory = dir.path();
  o.keys = std::move(keys);
  return support::RunScenario(o, [&](pc::Machine& pc) {
    // The error has to be set before RunMaker starts, because start-up already makes a probe for
    // its first listing.
    pc.disk().failWrites = failWrites;
    RunMaker(pc);
  });
}

// Neither the probe nor the listing is left, under its DOS name or as a scratch file.
bool NoTemporaryFiles(const TempDir& dir) {
  const std::vector<std::string> names = support::FolderNames(dir.path());
  return std::none_of(names.begin(), names.end(), [](const std::string& name) {
    return name == "QB0DUMMY.AGI" || name == "G$LY$LST.TMP" || pc::IsScratchFileName(name);
  });
}

TEST(ListingOnDisk, FindsTheImageFilesSortedWithSizesAndLeavesNoTemporaryFile) {
  TempDir dir;
  Touch(dir, "QBC00000.AGI", 1546);
  Touch(dir, "QB900000.AGI", 3618);
  Touch(dir, "QB12.AGI", 96);
  Touch(dir, "QB200000.AGI", 7);
  Touch(dir, "QB300000.TXT");  // not an image file
  Touch(dir, "XB400000.AGI");
  // A directory whose name fits the pattern is listed like a file, with size 0, and so is the
  // fifth entry.
  std::filesystem::create_directory(dir.path() / "QB2A0CGA.AGI");
  const Manage g = StartUpList(dir);
  EXPECT_TRUE(g.fileListReady);
  ASSERT_EQ(FileCount(g), 5);
  EXPECT_EQ(NamesInOrder(g),
            (std::vector<std::string>{"QB12    .AGI", "QB200000.AGI", "QB2A0CGA.AGI",
                                      "QB900000.AGI", "QBC00000.AGI"}));
  // This loop walks the slots in the order in which the folder was listed, which the test cannot
  // foresee, so the expected size is looked up by code. An unexpected code makes `at` throw.
  for (int i = 1; i <= 5; ++i) {
    const FileEntry& e = g.fileList[static_cast<std::size_t>(i)];
    const std::map<std::string, std::int32_t> sizes = {
        {"C00000", 1546}, {"900000", 3618}, {"12    ", 96}, {"200000", 7}, {"2A0CGA", 0}};
    EXPECT_EQ(e.fileSize, sizes.at(e.nameCode)) << e.nameCode;
    // The files were made just now, so their date depends on the day of the run and only its width
    // of eight columns can be checked.
    EXPECT_EQ(e.fileDate.size(), 8u);
  }
  EXPECT_TRUE(NoTemporaryFiles(dir));
}

// The probe exists while the folder is listed but does not count as a file. A listing that finds
// nothing leaves `fileListReady` false, the same state as before any listing.
TEST(ListingOnDisk, AnEmptyFolderListsNothingSilently) {
  TempDir dir;
  const Manage g = StartUpList(dir);
  EXPECT_EQ(FileCount(g), 0);
  EXPECT_FALSE(g.fileListReady);
  EXPECT_TRUE(NoTemporaryFiles(dir));
}

TEST(ListingOnDisk, MoreThanAHundredFilesKeepsTheFirstHundredAndSaysSo) {
  TempDir dir;
  for (int i = 0; i < 103; ++i) Touch(dir, fmt::format("QB{:06}.AGI", 100000 + i));
  // The single key is spent on the general-information notice, so the run stops with the
  // truncation notice still on the screen. The second run below passes another key to get past it.
  const auto s = RunMakerWith(dir, "Space");
  ASSERT_TRUE(s->waiting);
  EXPECT_TRUE(HasTextAt(s->display(), 13, 8,
                        "Only the first 100 QB______.AGI files are listed.  Press any key."));
  const Manage g = StartUpList(dir, "Space Space");
  EXPECT_EQ(FileCount(g), 100);
  EXPECT_TRUE(g.listTruncated);
  EXPECT_TRUE(NoTemporaryFiles(dir));
}

// `key` is written as it stands in a key script, quotes included. `column` is where the notice
// starts on row 13, and `barRow` is the menu row on which the bar must stand after the notice is
// dismissed.
struct NoFilesCase {
  std::string key;
  std::string notice;
  int column;
  int barRow;
};

class NoFilesNotice : public ::testing::TestWithParam<NoFilesCase> {};

TEST_P(NoFilesNotice, AnalyseAndDeleteSayThereAreNoFilesThenWaitForAKey) {
  TempDir dir;
  // This file has the probe's name but another extension, so the folder is not empty and still has
  // no image file to offer.
  Touch(dir, "QB0DUMMY.TXT");
  const auto s = RunMakerWith(dir, "Space " + GetParam().key);
  ASSERT_TRUE(s->waiting);
  const auto& d = s->display();
  EXPECT_TRUE(HasTextAt(d, 13, GetParam().column, GetParam().notice)) << support::RowText(d, 13);
  // Column 40 lies within both notices: the longer starts in column 6, the shorter in column 7,
  // and both end in column 73.
  EXPECT_EQ(d.At(13, 40).fg, 15);
  EXPECT_EQ(d.At(13, 40).bg, 1);
  EXPECT_TRUE(HasTextAt(d, 1, 27, "A QuickBASIC GRAPHICS TOOL."));

  // A run cannot be continued once its keys are used up, so the same keys are replayed from the
  // start with one more to dismiss the notice.
  const auto back = RunMakerWith(dir, "Space " + GetParam().key + " Space");
  ASSERT_TRUE(back->waiting);
  const auto& menu = back->display();
  EXPECT_TRUE(HasTextAt(menu, 2, 27, "Program GLYFORGE, ver 1.00"));
  EXPECT_EQ(menu.At(GetParam().barRow, 31).fg, 0);
  EXPECT_TRUE(NoTemporaryFiles(dir));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, NoFilesNotice,
    ::testing::Values(
        NoFilesCase{"\"a\"", "There are no existing QB______.AGI files to analyze.  Press any key.",
                    6, 10},
        NoFilesCase{"\"D\"", "There are no existing QB______.AGI files to delete.  Press any key.",
                    7, 11}));

TEST(DiskFullTrap, TheProbeFailsTheNoticeWaitsAndTheListingGivesUp) {
  TempDir dir;
  Touch(dir, "QB900000.AGI");
  // Start-up's listing: the notice on row 25 over the subtitle, the row 13 message stays.
  const auto s = RunMakerWith(dir, "Space", base::err::kDiskFull);
  ASSERT_TRUE(s->waiting);
  const auto& d = s->display();
  EXPECT_TRUE(HasTextAt(
      d, 25, 1, "Disk is full.  Unable to create a temporary file.  Press any key to continue."));
  EXPECT_EQ(d.At(25, 1).fg, 15);
  EXPECT_EQ(d.At(25, 1).bg, 1);
  EXPECT_TRUE(HasTextAt(d, 13, 17, "Compiling a list of current QB______.AGI files."));

  // After the key the menu comes; Analyse lists again, fails again, and returns to row 10
  // with no second key wait.
  const auto again = RunMakerWith(dir, "Space Space \"a\"", base::err::kDiskFull);
  ASSERT_TRUE(again->waiting);
  EXPECT_TRUE(HasTextAt(again->display(), 25, 1, "Disk is full."));
  const auto menu = RunMakerWith(dir, "Space Space \"a\" Space", base::err::kDiskFull);
  ASSERT_TRUE(menu->waiting);
  EXPECT_TRUE(HasTextAt(menu->display(), 2, 27, "Program GLYFORGE, ver 1.00"));
  // The bar stands on the Analyse row again, so the failed listing led back to the menu without
  // entering the command.
  EXPECT_EQ(menu->display().At(10, 31).fg, 0);
  EXPECT_TRUE(NoTemporaryFiles(dir));
}

// The text is 77 characters long, the width that the erasing test checks for blanks on row 25.
constexpr std::string_view kFullNotice =
    "Disk is full.  Unable to create a temporary file.  Press any key to continue.";
// At 79 characters this still fits on one row of an 80-column screen.
constexpr std::string_view kWriteProtectedNotice =
    "Disk or folder is write-protected.  Temporary file not created.  Press any key.";

// The notice says what refused the probe: a write-protected disk or folder (Permission
// denied) is not called full; every other failure keeps the full disk's text.
struct TrapNoticeCase {
  int error;
  std::string_view notice;
};

class DiskFullTrapNotice : public ::testing::TestWithParam<TrapNoticeCase> {};

TEST_P(DiskFullTrapNotice, SaysWhatRefusedTheProbe) {
  TempDir dir;
  Touch(dir, "QB900000.AGI");
  const auto s = RunMakerWith(dir, "Space", GetParam().error);
  ASSERT_TRUE(s->waiting);
  EXPECT_TRUE(HasTextAt(s->display(), 25, 1, GetParam().notice))
      << support::RowText(s->display(), 25);
  // One key dismisses the notice whatever its text, and the menu follows even though no list could
  // be made.
  const auto menu = RunMakerWith(dir, "Space Space", GetParam().error);
  ASSERT_TRUE(menu->waiting);
  EXPECT_TRUE(HasTextAt(menu->display(), 2, 27, "Program GLYFORGE, ver 1.00"));
  EXPECT_TRUE(NoTemporaryFiles(dir));
}

// Only `kPermissionDenied` selects the write-protected text. `kPathFileAccess` sounds related but
// keeps the full disk's text.
INSTANTIATE_TEST_SUITE_P(
    Errors, DiskFullTrapNotice,
    ::testing::Values(TrapNoticeCase{base::err::kDiskFull, kFullNotice},
                      TrapNoticeCase{base::err::kPermissionDenied, kWriteProtectedNotice},
                      TrapNoticeCase{base::err::kDeviceIoError, kFullNotice},
                      TrapNoticeCase{base::err::kPathFileAccess, kFullNotice}));

TEST(DiskFullTrap, AReadOnlyFolderIsCalledWriteProtected) {
  TempDir dir;
  Touch(dir, "QB900000.AGI");
  // Root writes into any folder whatever its permissions: then a file system mounted
  // read-only, where one can be mounted.
  std::optional<support::SmallFileSystem> small;
  std::filesystem::path folder = dir.path();
  if (::geteuid() == 0) {
    small.emplace("size=64k");
    if (!small->mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    folder = small->path();
    // The file has to be written before the switch to read-only. The unnamed stream closes at the
    // end of this statement, so no file is open for writing when the switch is made.
    std::ofstream(folder / "QB900000.AGI") << "x";
    ASSERT_TRUE(small->MakeReadOnly());
  } else {
    // Only the right to write is taken away; the folder can still be read. No error is injected in
    // this test: the refusal comes from the system itself.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
  }
  support::ScenarioOptions o;
  o.directory = folder;
  o.keys = "Space";
  const auto s = support::RunScenario(o, [](pc::Machine& pc) { RunMaker(pc); });
  ASSERT_TRUE(s->waiting);
  EXPECT_TRUE(HasTextAt(s->display(), 25, 1, kWriteProtectedNotice))
      << support::RowText(s->display(), 25);
}

// The listing file's place is taken by a folder once it was chosen, as the probe is made:
// the listing cannot be written. `blocker` is where that folder went.
std::unique_ptr<support::Scenario> RunWithTheListingBlocked(const TempDir& dir, std::string keys,
                                                            std::filesystem::path& blocker) {
  // The folder left by an earlier run is removed first. Otherwise the listing's name would be
  // taken from the start and the program would choose another one, as it does for other obstacles.
  if (!blocker.empty()) std::filesystem::remove(blocker);
  support::ScenarioOptions o;
  o.directory = dir.path();
  o.keys = std::move(keys);
  return support::RunScenario(o, [&](pc::Machine& pc) {
    // The hook is called with the host path of a file about to be opened, while `scratch` maps a
    // DOS name to the host path chosen for it.
    pc.disk().beforeOpen = [&pc, &blocker](const std::filesystem::path& path) {
      const auto& scratch = pc.disk().scratch;
      // `contains` comes first because `at` throws for a name that is not in the map yet. When the
      // probe is opened, the listing's path must already be in the map, since the next line reads
      // it.
      if (scratch.contains("QB0DUMMY.AGI") && path == scratch.at("QB0DUMMY.AGI")) {
        blocker = scratch.at("G$LY$LST.TMP");
        std::filesystem::create_directory(blocker);
      }
    };
    RunMaker(pc);
  });
}

TEST(DiskFullTrap, AListingThatCannotBeWrittenGivesTheNoticeAndRemovesTheProbe) {
  TempDir dir;
  Touch(dir, "QB900000.AGI");
  std::filesystem::path blocker;
  const auto notice = RunWithTheListingBlocked(dir, "Space", blocker);
  ASSERT_TRUE(notice->waiting);
  EXPECT_TRUE(HasTextAt(notice->display(), 25, 1, "Disk is full."));
  // The run ended while the notice waited: its probe went all the same.
  EXPECT_EQ(support::FolderNames(dir.path()),
            (std::vector<std::string>{blocker.filename().string(), "QB900000.AGI"}));
  const auto menu = RunWithTheListingBlocked(dir, "Space Space", blocker);
  ASSERT_TRUE(menu->waiting);
  EXPECT_TRUE(HasTextAt(menu->display(), 2, 27, "Program GLYFORGE, ver 1.00"));
  // The blocking folder carries the listing's scratch name, so it has to go before the check or it
  // would count as a leftover itself.
  std::filesystem::remove(blocker);
  EXPECT_TRUE(NoTemporaryFiles(dir));
}

// A host on which the user asks the end (as a signal does to the terminal's) at a moment the
// test chooses; the program takes it at its next statement that starts work or key look.
class EndingHost : public hosts::headless::HeadlessHost {
 public:
  void EndIfAsked() override {
    if (asked) {
      // The request is cleared before the throw, so it ends the program once. Checks made later,
      // while the files are being cleaned up, find nothing asked and do not throw again.
      asked = false;
      throw base::HostClosed{};
    }
  }
  std::optional<pc::Key> Poll(double maxWait) override {
    // The request is looked at before the key, so an end asked for wins over a key that is ready.
    EndIfAsked();
    return HeadlessHost::Poll(maxWait);
  }
  bool asked = false;
};

// Asked while the listing makes its probe or reads its listing back, the end leaves neither
// file behind: the statements that remove and close them never end the program.
TEST(ListingOnDisk, AnEndAskedDuringTheListingLeavesNoScratchFile) {
  for (const char* when : {"QB0DUMMY.AGI", "G$LY$LST.TMP"}) {
    SCOPED_TRACE(when);
    TempDir dir;
    Touch(dir, "QB900000.AGI");
    // The host is declared before the machine that refers to it, so it is destroyed after it.
    EndingHost host;
    pc::MachineOptions options;
    options.directory = dir.path();
    options.keys = pc::ParseKeyScript("Space");
    pc::Machine pc(host, std::move(options));
    // The hook only raises the flag and lets the open go ahead. The exception then comes from the
    // program's next check, at a time when the scratch file may already exist.
    pc.disk().beforeOpen = [&](const std::filesystem::path& path) {
      const auto& scratch = pc.disk().scratch;
      if (scratch.contains(when) && path == scratch.at(when)) host.asked = true;
    };
    EXPECT_THROW(RunMaker(pc), base::HostClosed);
    // The machine is still alive at this point, so the files must have gone while the exception
    // left RunMaker, not when the machine is destroyed.
    EXPECT_EQ(support::FolderNames(dir.path()), std::vector<std::string>{"QB900000.AGI"});
  }
}

// What a folder someone else prepared may hold under a scratch file's name.
struct Obstacle {
  std::string what;
  std::function<void(const std::filesystem::path&)> make;
};

// Each entry's kind and, for a file, its bytes.
std::map<std::string, std::pair<std::filesystem::file_type, std::string>> FolderState(
    const TempDir& dir) {
  std::map<std::string, std::pair<std::filesystem::file_type, std::string>> state;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    // `symlink_status` does not follow links, so a link is recorded as a link even when its target
    // is absent. Only regular files are read: opening a fifo without a writer would block the
    // test.
    const auto type = std::filesystem::symlink_status(e.path()).type();
    state[e.path().filename()] = {
        type, type == std::filesystem::file_type::regular ? support::ReadFile(e.path()) : ""};
  }
  return state;
}

class ScratchNameTaken : public ::testing::TestWithParam<std::tuple<std::string_view, Obstacle>> {};

TEST_P(ScratchNameTaken, TheListingUsesAnotherNameAndLeavesTheEntryAlone) {
  TempDir dir;
  Touch(dir, "QB900000.AGI", 5);
  // This is the target of the "link" obstacle. It is part of the compared folder state, so a write
  // through the link would show up as changed bytes.
  support::WriteFile(dir.path() / "link-target", "not to be written");
  const auto& [name, obstacle] = GetParam();
  obstacle.make(dir.path() / std::string(name));
  // The snapshot is taken after the obstacle is in place and before the first run. Comparing
  // against it at the end shows both that the obstacle is unchanged and that neither run left a
  // file of its own.
  const auto before = FolderState(dir);
  const auto s = RunMakerWith(dir, "Space");
  ASSERT_TRUE(s->waiting);
  // The menu is reached with a single key, so the taken name raised no notice.
  EXPECT_TRUE(HasTextAt(s->display(), 2, 27, "Program GLYFORGE, ver 1.00"))
      << support::RowText(s->display(), 25);
  const Manage g = StartUpList(dir);
  EXPECT_TRUE(g.fileListReady);
  EXPECT_EQ(NamesInOrder(g), std::vector<std::string>{"QB900000.AGI"});
  EXPECT_EQ(FolderState(dir), before);
}

// Three names and six kinds of entry give 18 tests. The lower-case name is there because DOS names
// ignore case while the host's folder may tell the two spellings apart.
INSTANTIATE_TEST_SUITE_P(
    Obstacles, ScratchNameTaken,
    ::testing::Combine(
        ::testing::Values("QB0DUMMY.AGI", "G$LY$LST.TMP", "qb0dummy.agi"),
        ::testing::Values(
            Obstacle{"own_file",
                     [](const std::filesystem::path& p) { support::WriteFile(p, "mine"); }},
            Obstacle{"read_only_file",
                     [](const std::filesystem::path& p) {
                       support::WriteFile(p, "mine");
                       ::chmod(p.c_str(), 0444);
                     }},
            Obstacle{"link", [](const std::filesystem::path&
                                    p) { std::filesystem::create_symlink("link-target", p); }},
            Obstacle{"dangling_link", [](const std::filesystem::path&
                                             p) { std::filesystem::create_symlink("nowhere", p); }},
            Obstacle{"fifo", [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0666); }},
            Obstacle{
                "folder",
                [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }})),
    [](const auto& info) {
      // Test names allow only letters, digits and underscores, so "G$LY$LST.TMP" with a fifo
      // becomes "G_LY_LST_TMP_fifo".
      std::string name(std::get<0>(info.param));
      std::replace_if(
          name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
      return name + "_" + std::get<1>(info.param).what;
    });

TEST(ScratchNames, TheFirstFreeVariantOfTheSameKind) {
  TempDir dir;
  pc::Disk disk;
  disk.directory = dir.path();
  EXPECT_EQ(pc::FreeScratchName(disk, "QB0DUMMY.AGI"), "QB0DUMMY.AGI");
  Touch(dir, "qb0dummy.agi");
  // The existing name is in small letters and still counts as taken. The number replaces the last
  // letter instead of being appended, which keeps the name within eight characters.
  EXPECT_EQ(pc::FreeScratchName(disk, "QB0DUMMY.AGI"), "QB0DUMM1.AGI");
  // With 1 to 9 used up, the two-digit number takes the place of two letters: QB0DUMMY becomes
  // QB0DUM10, again eight characters long.
  for (int n = 1; n <= 9; ++n) Touch(dir, fmt::format("QB0DUMM{}.AGI", n));
  EXPECT_EQ(pc::FreeScratchName(disk, "QB0DUMMY.AGI"), "QB0DUM10.AGI");
  EXPECT_EQ(pc::FreeScratchName(disk, "G$LY$LST.TMP"), "G$LY$LST.TMP");
  Touch(dir, "G$LY$LST.TMP");
  EXPECT_EQ(pc::FreeScratchName(disk, "G$LY$LST.TMP"), "G$LY$LS1.TMP");
}

TEST(DiskFullTrap, TheNoticeIsErasedAfterTheKey) {
  TempDir dir;
  Manage g;
  support::ScenarioOptions o;
  o.directory = dir.path();
  o.keys = "Space";
  const auto s = support::RunScenario(o, [&](pc::Machine& pc) {
    pc.disk().failWrites = base::err::kDiskFull;
    Maker m{pc, {}, {}, {}};
    ListPurpose purpose = ListPurpose::Delete;
    // The listing is called directly, without start-up, so the one key goes to the trap notice.
    // The callback then returns, which is why the run counts as ended and not as waiting.
    ListImageFiles(m, purpose);
    g = m.manage;
    EXPECT_FALSE(m.shell.tempFileOk);
    EXPECT_FALSE(m.shell.proceed);
    // The purpose is passed by reference, and a failed listing must leave it as the caller set it.
    EXPECT_EQ(purpose, ListPurpose::Delete);
  });
  ASSERT_TRUE(s->ended);
  EXPECT_EQ(support::RowText(s->display(), 25).substr(0, 77), std::string(77, ' '));
  EXPECT_FALSE(g.fileListReady);
}

// Under an emulated date the file the session writes is listed from disk with the date the
// list gave it when it was made; a file the program did not write keeps its own time.
TEST(ListingOnDisk, AFileWrittenUnderAnEmulatedDateIsListedWithThatDate) {
  TempDir dir;
  Touch(dir, "QBC00000.AGI", 1546);
  // `tm_year` counts from 1900 and `tm_mon` from 0, so 101 and 1 mean February 2001. A `tm_isdst`
  // of -1 lets mktime find out whether summer time applied.
  std::tm old{};
  old.tm_year = 101;  // 2001-02-03 10:00
  old.tm_mon = 1;
  old.tm_mday = 3;
  old.tm_hour = 10;
  old.tm_isdst = -1;
  const std::time_t oldTime = std::mktime(&old);
  // The two elements are the access time and the modification time, in that order.
  const std::array<timespec, 2> times{timespec{oldTime, 0}, timespec{oldTime, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir.path() / "QBC00000.AGI").c_str(), times.data(), 0), 0);

  Manage g;
  support::ScenarioOptions o;
  o.directory = dir.path();
  o.date = "2027-03-05";
  // This is 86370 seconds, 23:59:30, half a minute before the emulated midnight.
  o.startTime = 23 * 3600 + 59 * 60 + 30.0;
  const auto s = support::RunScenario(o, [&](pc::Machine& pc) {
    EXPECT_EQ(MakeImageFile(pc, *imagefile::ReadFileName("QB980200.AGI")), "QB980200.AGI");
    // This Maker starts with an empty list, so the dates checked below come from the listing of
    // the disk and not from what was remembered when the file was made.
    Maker m{pc, {}, {}, {}};
    ListPurpose purpose = ListPurpose::Delete;
    ListImageFiles(m, purpose);
    g = m.manage;
  });
  ASSERT_TRUE(s->ended);
  ASSERT_EQ(FileCount(g), 2);
  std::map<std::string, std::string> dates;
  for (int i = 1; i <= 2; ++i) {
    dates[g.fileList[static_cast<std::size_t>(i)].nameCode] =
        g.fileList[static_cast<std::size_t>(i)].fileDate;
  }
  // The list writes month, day and year with a blank before a one-digit month, so 2027-03-05 reads
  // " 3-05-27".
  EXPECT_EQ(dates["980200"], " 3-05-27");
  EXPECT_EQ(dates["C00000"], " 2-03-01");
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() / "QBC00000.AGI").c_str(), &st), 0);
  // Listing the folder must not alter the time of a file that the program did not write.
  EXPECT_EQ(st.st_mtime, oldTime);
}

// ---- files changed from outside the maker ----

// A host that tells of files changed outside the program, as the web page does.
class OutsideHost : public pc::Host {
 public:
  void Present(const pc::Display&) override {}
  std::optional<pc::Key> Poll(double) override { return std::nullopt; }
  double Now() override { return 12 * 3600.0; }
  void Tone(double, double) override {}
  void Suspend() override {}
  void Resume() override {}
  // The exchange hands the names over and leaves the vector empty, so a change is reported once.
  std::vector<std::string> TakeOutsideChanges() override { return std::exchange(changes, {}); }
  std::vector<std::string> changes;
};

// The three vectors run in parallel in sorted order. Slot numbers are left out, so two lists with
// the same files compare equal even if their entries are stored in different slots.
struct Listing {
  std::vector<std::string> names;
  std::vector<std::int32_t> sizes;
  std::vector<std::string> dates;
  bool ready = false;
  bool operator==(const Listing&) const = default;
};

Listing ListingOf(const Manage& g) {
  Listing l;
  l.ready = g.fileListReady;
  l.names = NamesInOrder(g);
  for (int p = 1; p <= FileCount(g); ++p) {
    // The inner index finds which entry stands at position p, and the outer one fetches that
    // entry. Using `fileList[p]` directly would pair names in sorted order with sizes in listing
    // order.
    const FileEntry& e =
        g.fileList[static_cast<std::size_t>(g.fileList[static_cast<std::size_t>(p)].order)];
    l.sizes.push_back(e.fileSize);
    l.dates.push_back(e.fileDate);
  }
  return l;
}

// The maker's list after start-up's listing, the folder then changed by `change` and the
// host telling of `told`; and the list a new listing of the changed folder gives.
std::pair<Listing, Listing> AfterOutsideChanges(const TempDir& dir,
                                                const std::function<void()>& change,
                                                std::vector<std::string> told) {
  OutsideHost host;
  pc::MachineOptions options;
  options.directory = dir.path();
  pc::Machine pc(host, options);
  Maker m{pc, {}, {}, {}};
  ListPurpose purpose = ListPurpose::Refresh;
  ListImageFiles(m, purpose);
  // The change comes after the first listing, so the maker's list is out of date until
  // TakeOutsideChanges applies the names told.
  change();
  host.changes = std::move(told);
  TakeOutsideChanges(m);
  const Listing taken = ListingOf(m.manage);
  // A second Maker on the same machine reads the changed folder from nothing and so supplies the
  // list that the updated one must equal.
  Maker fresh{pc, {}, {}, {}};
  ListImageFiles(fresh, purpose);
  return {taken, ListingOf(fresh.manage)};
}

TEST(OutsideChanges, AddedReplacedAndRemovedFilesLeaveTheListAsANewListingWould) {
  TempDir dir;
  Touch(dir, "QB900000.AGI", 3618);
  Touch(dir, "QBC00000.AGI", 1546);
  Touch(dir, "QB200000.AGI", 7);
  // The told names include one in small letters that must match the listed QB900000, one whose
  // file does not exist and must add no entry, and some that are not image files and must be
  // passed over.
  const auto [taken, listed] = AfterOutsideChanges(
      dir,
      [&] {
        Touch(dir, "QB2A0CGA.AGI", 5639);  // added
        Touch(dir, "QB900000.AGI", 50);    // replaced
        std::filesystem::remove(dir.path() / "QBC00000.AGI");
        Touch(dir, "NOTES.TXT");  // not an image file
        Touch(dir, "XB400000.AGI");
      },
      {"QB2A0CGA.AGI", "qb900000.agi", "QBC00000.AGI", "NOTES.TXT", "XB400000.AGI",
       "QB123456.AGI" /* told of, gone again */, "not a dos name.agi"});
  EXPECT_EQ(taken, listed);
  // Equality alone would hold if both lists were wrong in the same way, so the expected names and
  // sizes are spelled out as well. "200000" comes before "2A0CGA" because '0' sorts below 'A'.
  EXPECT_EQ(taken.names,
            (std::vector<std::string>{"QB200000.AGI", "QB2A0CGA.AGI", "QB900000.AGI"}));
  EXPECT_EQ(taken.sizes, (std::vector<std::int32_t>{7, 5639, 50}));
}

TEST(OutsideChanges, TheLastFileRemovedLeavesNoListAndNoListStaysUncompiled) {
  TempDir dir;
  Touch(dir, "QB900000.AGI", 3618);
  const auto [taken, listed] = AfterOutsideChanges(
      dir, [&] { std::filesystem::remove(dir.path() / "QB900000.AGI"); }, {"QB900000.AGI"});
  EXPECT_EQ(taken, listed);
  // Taking out the last entry must also clear `ready`, as listing an empty folder does.
  EXPECT_FALSE(taken.ready);

  TempDir empty;
  // The first listing finds no file and leaves no list, so the added file is not entered when it
  // is told of. Here the two results differ on purpose: only the new listing is ready.
  const auto [added, relisted] =
      AfterOutsideChanges(empty, [&] { Touch(empty, "QB900000.AGI", 3618); }, {"QB900000.AGI"});
  EXPECT_FALSE(added.ready) << "a list never compiled is read from the folder when needed";
  EXPECT_TRUE(relisted.ready);
}

}  // namespace
}  // namespace maker
