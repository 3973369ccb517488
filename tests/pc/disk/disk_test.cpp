// DOS files: 8.3 names in one folder, matched without regard to case; OPEN, reading and
// writing, KILL with wildcards, and the file system's failures as QuickBASIC errors.
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "pc/disk/disk.h"
#include "pc/machine.h"
#include "support/scenario.h"

namespace pc {
namespace {

namespace fs = std::filesystem;
using support::FolderNames;
using support::ReadFile;
using support::WriteFile;

using support::ErrorOf;

// Each test gets a temporary folder of its own with the disk pointed at it, so a name given to a
// disk call and a path from At mean the same file.
class DiskTest : public ::testing::Test {
 protected:
  DiskTest() { disk.directory = dir.path(); }
  ~DiskTest() override {
    // MakeReadOnly may have taken the write permission from the folder, and without it no entry in
    // it could be deleted.
    fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
    CloseAllFiles(disk);
  }
  fs::path At(std::string_view name) const { return dir.path() / std::string(name); }
  // Takes away only the write bits, of a file or a folder, so the contents can still be read or
  // listed.
  void MakeReadOnly(const fs::path& path) {
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }
  // Every item INPUT # reads from `text`, until the end of the file.
  std::vector<std::string> Items(std::string_view text) {
    // The text must not go on with blank lines after its last item: there AtEndOfFile is still
    // false while ReadItem fails with error 62.
    WriteFile(At("ITEMS.TXT"), text);
    OpenDiskFile(disk, "ITEMS.TXT", FileMode::Input, 1, 128);
    std::vector<std::string> items;
    while (!AtEndOfFile(disk, 1)) items.push_back(ReadItem(disk, 1));
    // Frees number 1 for the next call; a number still open would be refused with 55.
    CloseDiskFile(disk, 1);
    return items;
  }

  support::TempDir dir;
  Disk disk;
};

TEST(DosNames, EightDotThreeOnlyAndNeverAPath) {
  struct Case {
    std::string_view name;
    bool valid;
  };
  // At most eight characters, then at most one dot and three more: NINECHARS has nine and LONG has
  // four. The extension may be empty, as in "X.", but the part before the dot may not, which also
  // rules out "." and "..". Separators, colons, commas, blanks, wildcards, control bytes and bytes
  // above 127 are refused.
  for (const Case& c : {Case{"QB0DUMMY.AGI", true},
                        Case{"G$LY$LST.TMP", true},
                        Case{"a.b", true},
                        Case{"LOGO.BDL", true},
                        Case{"NOEXT", true},
                        Case{"X.", true},
                        Case{"(A)~1.{}", true},
                        Case{"../x", false},
                        Case{"/etc/passwd", false},
                        Case{"A/B", false},
                        Case{"A\\B", false},
                        Case{"C:X.TXT", false},
                        Case{"..", false},
                        Case{".", false},
                        Case{".HIDDEN", false},
                        Case{"", false},
                        Case{"NINECHARS.TXT", false},
                        Case{"A.LONG", false},
                        Case{"A.B.C", false},
                        Case{"A B.TXT", false},
                        Case{"A,B", false},
                        Case{"A*.TXT", false},
                        Case{"QB?.AGI", false},
                        Case{"A\x01.TXT", false},
                        Case{"\x82T\x82.TXT", false}}) {
    EXPECT_EQ(IsDosName(c.name), c.valid) << c.name;
  }
  // A pattern may hold the ? and * that a name may not, but a separator is refused here too.
  EXPECT_TRUE(IsDosPattern("QB??????.AGI"));
  EXPECT_TRUE(IsDosPattern("*.*"));
  EXPECT_FALSE(IsDosPattern("../*.*"));
}

TEST(DosNames, DevicesHaveTheirNamesWhateverTheExtension) {
  struct Case {
    std::string_view name;
    bool device;
  };
  // The extension is cut off and the rest compared whole, without regard to case, so CONS and ACON
  // are ordinary names. COM and LPT need exactly one digit from 1 to 9: COM9 is a device, while
  // COM, COM0 and LPT10 are not.
  for (const Case& c :
       {Case{"CON", true}, Case{"CON.AGI", true}, Case{"con.agi", true}, Case{"PRN.TXT", true},
        Case{"AUX.", true}, Case{"NUL.AGI", true}, Case{"CLOCK$.AGI", true}, Case{"COM1.AGI", true},
        Case{"COM9", true}, Case{"lpt1.bas", true}, Case{"LPT9.AGI", true}, Case{"COM0.AGI", false},
        Case{"LPT10.AGI", false}, Case{"CONS.AGI", false}, Case{"ACON.AGI", false},
        Case{"COM.AGI", false}, Case{"QB9V30G0.AGI", false}, Case{"NULL.AGI", false},
        Case{"", false}}) {
    EXPECT_EQ(IsDeviceName(c.name), c.device) << c.name;
  }
}

TEST(DosNames, WildcardsMatchThePaddedNameAndExtension) {
  struct Case {
    std::string_view pattern, name;
    bool matches;
  };
  // The name counts as padded with blanks to eight and three characters, and ? matches a blank: in
  // QB12.AGI the six ? take "12" and four blanks. "?.AGI" wants blanks from the second place on,
  // so AB.AGI fails. A pattern without a dot has a blank extension, so "*" matches NOEXT but not
  // A.TXT.
  for (const Case& c :
       {Case{"QB??????.AGI", "QB12.AGI", true}, Case{"QB??????.AGI", "QB2V3CGA.AGI", true},
        Case{"QB??????.AGI", "qb2v3cga.agi", true}, Case{"QB??????.AGI", "QB2V3CGA.AG", false},
        Case{"QB??????.AGI", "XB2V3CGA.AGI", false}, Case{"QB??????.AGI", "QB0DUMMY.TMP", false},
        Case{"*.*", "ANYTHING.TXT", true}, Case{"*.*", "NOEXT", true}, Case{"*", "NOEXT", true},
        Case{"*", "A.TXT", false}, Case{"A*.T?T", "abc.txt", true}, Case{"A*.T?T", "abc.tt", false},
        Case{"A*B.TXT", "AXYZ.TXT", true},  // DOS ignores what follows *
        Case{"?.AGI", "AB.AGI", false}, Case{"QB*.AGI", "QB.AGI", true}}) {
    EXPECT_EQ(MatchesDosPattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

// The numbers used throughout these tests: 52 bad file name or number, 53 file not found, 54 bad
// file mode, 55 file already open, 61 disk full, 62 input past end of file, 64 bad file name, 67
// too many files, 70 permission denied, 75 path/file access error, 76 path not found.
TEST(DiskErrors, TheFileSystemsFailuresAsQuickBasicNumbers) {
  struct Case {
    int error, number;
  };
  for (const Case& c :
       {Case{EACCES, 70}, Case{EROFS, 70}, Case{ENOSPC, 61}, Case{EISDIR, 75}, Case{ENOENT, 53},
        Case{ENOTDIR, 76}, Case{EMFILE, 67}, Case{ENAMETOOLONG, 64}, Case{EXDEV, 75}}) {
    EXPECT_EQ(ErrorFromErrno(c.error), c.number) << c.error;
  }
}

TEST_F(DiskTest, NamesThatAreNotDosNamesAreRefusedEverywhere) {
  for (std::string_view bad : {"../x", "/etc/passwd", "A/B", "..", "C:\\AUTOEXEC.BAT"}) {
    for (FileMode mode : {FileMode::Input, FileMode::Output, FileMode::Append, FileMode::Binary}) {
      EXPECT_EQ(ErrorOf([&] { OpenDiskFile(disk, bad, mode, 1, 128); }), 64) << bad;
    }
    EXPECT_EQ(ErrorOf([&] { KillFiles(disk, bad); }), 64) << bad;
    EXPECT_EQ(ErrorOf([&] { WriteWholeFile(disk, bad, "x"); }), 64) << bad;
    // The question whether a file exists is answered with false, not with an error.
    EXPECT_FALSE(FileExistsOnDisk(disk, bad));
  }
  // The refused statements left neither a file number in use nor an entry in the folder.
  EXPECT_TRUE(disk.files.empty());
  EXPECT_TRUE(FolderNames(dir.path()).empty());
}

TEST_F(DiskTest, NamesMatchWithoutRegardToCaseAndNewFilesKeepTheirSpelling) {
  WriteFile(At("logo.bdl"), "old");
  EXPECT_TRUE(FileExistsOnDisk(disk, "LOGO.BDL"));
  OpenDiskFile(disk, "LoGo.BdL", FileMode::Input, 1, 128);
  EXPECT_EQ(ReadLine(disk, 1), "old");
  CloseDiskFile(disk, 1);

  OpenDiskFile(disk, "LOGO.BDL", FileMode::Output, 1, 128);  // the same file, not a second
  WriteText(disk, 1, "new");
  CloseDiskFile(disk, 1);
  // A second entry LOGO.BDL would show here if OUTPUT had created the name as given instead of
  // reusing the file found.
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"logo.bdl"});
  EXPECT_EQ(ReadFile(At("logo.bdl")), "new");

  OpenDiskFile(disk, "Fresh.Txt", FileMode::Output, 1, 128);
  CloseDiskFile(disk, 1);
  EXPECT_TRUE(fs::exists(At("Fresh.Txt")));
}

TEST_F(DiskTest, EntriesWithoutDosNamesAndPipesAreInvisible) {
  WriteFile(At("longfilename.txt"), "x");
  WriteFile(At(".hidden"), "x");
  WriteFile(At("two.dots.txt"), "x");
  WriteFile(At("SEEN.TXT"), "x");
  ASSERT_EQ(::mkfifo(At("PIPE.TXT").c_str(), 0600), 0);
  fs::create_directory(At("SUB"));
  std::vector<std::string> names;
  for (const DirEntry& e : VisibleEntries(disk)) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"SEEN.TXT", "SUB"}));
  EXPECT_FALSE(FileExistsOnDisk(disk, "PIPE.TXT"));
  EXPECT_FALSE(FileExistsOnDisk(disk, "SUB"));  // a folder is no file
  EXPECT_EQ(ErrorOf([&] { OpenDiskFile(disk, "PIPE.TXT", FileMode::Input, 1, 128); }), 53);
  // For reading, the pipe counts as missing (53); for writing, its name is taken, so the statement
  // fails with 75 instead of replacing it.
  EXPECT_EQ(ErrorOf([&] { OpenDiskFile(disk, "PIPE.TXT", FileMode::Output, 1, 128); }), 75);
  EXPECT_EQ(ErrorOf([&] { WriteWholeFile(disk, "PIPE.TXT", "x"); }), 75);
}

TEST_F(DiskTest, FileNumbers) {
  WriteFile(At("A.TXT"), "a");
  EXPECT_EQ(LowestFreeFile(disk), 1);
  OpenDiskFile(disk, "A.TXT", FileMode::Input, 1, 128);
  // One file may be open for input under several numbers. Taking 3 leaves a gap at 2, which is the
  // lowest free number.
  OpenDiskFile(disk, "A.TXT", FileMode::Input, 3, 128);
  EXPECT_EQ(LowestFreeFile(disk), 2);
  EXPECT_EQ(ErrorOf([&] { OpenDiskFile(disk, "A.TXT", FileMode::Input, 3, 128); }), 55);
  // Number 2 is free, so this 55 is about the file: it can't be opened for output while others
  // read it.
  EXPECT_EQ(ErrorOf([&] { OpenDiskFile(disk, "A.TXT", FileMode::Output, 2, 128); }), 55);
  // File numbers run from 1 to 255; 0 and 256 are the nearest ones outside.
  EXPECT_EQ(ErrorOf([&] { OpenDiskFile(disk, "A.TXT", FileMode::Input, 0, 128); }), 52);
  EXPECT_EQ(ErrorOf([&] { OpenDiskFile(disk, "A.TXT", FileMode::Input, 256, 128); }), 52);
  EXPECT_EQ(ErrorOf([&] { ReadLine(disk, 9); }), 52);
  CloseDiskFile(disk, 9);  // closing a closed number is no error
  // Numbers 1 and 3 are already open, so the loop counts the files in the table rather than its
  // own rounds.
  for (int n = 4; disk.files.size() < kMaxOpenFiles; ++n)
    OpenDiskFile(disk, "A.TXT", FileMode::Input, n, 128);
  EXPECT_EQ(ErrorOf([&] { OpenDiskFile(disk, "A.TXT", FileMode::Input, 200, 128); }), 67);
}

TEST_F(DiskTest, OpeningFailuresNameTheirCause) {
  EXPECT_EQ(ErrorOf([&] { OpenDiskFile(disk, "MISSING.TXT", FileMode::Input, 1, 128); }), 53);
  fs::create_directory(At("SUB.DIR"));
  // A folder is found without regard to case too, and gives 75 where a missing name gives 53.
  EXPECT_EQ(ErrorOf([&] { OpenDiskFile(disk, "sub.dir", FileMode::Input, 1, 128); }), 75);
  EXPECT_EQ(ErrorOf([&] { OpenDiskFile(disk, "SUB.DIR", FileMode::Output, 1, 128); }), 75);
  WriteFile(At("LOCKED.TXT"), "keep");
  MakeReadOnly(At("LOCKED.TXT"));
  EXPECT_EQ(ErrorOf([&] { OpenDiskFile(disk, "LOCKED.TXT", FileMode::Output, 1, 128); }), 70);
  // The refusal must come before OUTPUT empties the file.
  EXPECT_EQ(ReadFile(At("LOCKED.TXT")), "keep");
  MakeReadOnly(dir.path());
  EXPECT_EQ(ErrorOf([&] { OpenDiskFile(disk, "NEW.TXT", FileMode::Output, 1, 128); }), 70);
  // BINARY creates a missing file, so it needs a writable folder as well.
  EXPECT_EQ(ErrorOf([&] { OpenDiskFile(disk, "NEW.TXT", FileMode::Binary, 1, 128); }), 70);
  EXPECT_TRUE(disk.files.empty());
}

TEST_F(DiskTest, FilesAreReadThroughLinksButNeverWrittenThroughThem) {
  support::TempDir elsewhere;
  const fs::path target = elsewhere.path() / "target.txt";
  WriteFile(target, "outside");
  fs::create_symlink(target, At("LINK.TXT"));
  OpenDiskFile(disk, "LINK.TXT", FileMode::Input, 1, 128);
  EXPECT_EQ(ReadLine(disk, 1), "outside");
  CloseDiskFile(disk, 1);
  // OUTPUT would empty the target and APPEND would add to it, although it lies outside the disk's
  // folder.
  for (FileMode mode : {FileMode::Output, FileMode::Append})
    EXPECT_EQ(ErrorOf([&] { OpenDiskFile(disk, "link.txt", mode, 1, 128); }), 75);
  EXPECT_EQ(ReadFile(target), "outside");
}

// Someone who can write into the folder swaps a found file for a FIFO between the look-up
// and the open: every statement refuses it at once instead of waiting for a peer forever.
TEST_F(DiskTest, AFileSwappedForAFifoIsRefusedWithoutWaiting) {
  struct Case {
    std::string_view what;
    std::function<void()> statement;
  };
  std::array<std::uint8_t, 16> buffer{};
  const std::vector<Case> cases{
      {"input", [&] { OpenDiskFile(disk, "A.AGI", FileMode::Input, 1, 128); }},
      {"binary", [&] { OpenDiskFile(disk, "A.AGI", FileMode::Binary, 1, 128); }},
      {"output", [&] { OpenDiskFile(disk, "A.AGI", FileMode::Output, 1, 128); }},
      {"append", [&] { OpenDiskFile(disk, "A.AGI", FileMode::Append, 1, 128); }},
      {"bload", [&] { LoadMemoryImage(disk, "A.AGI", buffer); }},
  };
  for (const Case& c : cases) {
    // The length is given because the text holds zero bytes, at which a plain literal would end.
    WriteFile(At("A.AGI"), std::string("\xFD\0\0\0\0\x02\0ab", 9));
    // Runs between the look-up and the open. A plain open of a FIFO waits until another process
    // opens the other end, so a statement that did so would hang the test here.
    disk.beforeOpen = [](const fs::path& path) {
      fs::remove(path);
      ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
    };
    EXPECT_EQ(ErrorOf(c.statement), base::err::kPathFileAccess) << c.what;
    EXPECT_TRUE(disk.files.empty()) << c.what;
    disk.beforeOpen = nullptr;
    // The name now belongs to a FIFO, and the next round's WriteFile would otherwise open that
    // instead of making a regular file.
    fs::remove(At("A.AGI"));
  }
}

TEST_F(DiskTest, TheWriteSeamFailsEveryCreateAndWrite) {
  // Opened before the seam is set, since creating a file would fail too.
  OpenDiskFile(disk, "OUT.TXT", FileMode::Output, 1, 128);
  disk.failWrites = 61;
  EXPECT_EQ(ErrorOf([&] { WriteText(disk, 1, "x"); }), 61);
  EXPECT_EQ(ErrorOf([&] { OpenDiskFile(disk, "OTHER.TXT", FileMode::Output, 2, 128); }), 61);
  EXPECT_EQ(ErrorOf([&] { KillFiles(disk, "OUT.TXT"); }), 55);  // still open: refused first
  CloseDiskFile(disk, 1);
  // With the file closed, KILL gets as far as deleting and meets the seam, so deletions fail as
  // well.
  EXPECT_EQ(ErrorOf([&] { KillFiles(disk, "OUT.TXT"); }), 61);
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"OUT.TXT"});
}

TEST_F(DiskTest, InputItemsEndAtCommasAndLineEnds) {
  struct Case {
    std::string_view text;
    std::vector<std::string> items;
  };
  // A comma splits even a number: "5,639" becomes the end of one item and the start of the next. A
  // closing quote ends its item, and what follows up to the comma is dropped, as "junk" is. Blank
  // lines before an item are skipped, CR, LF or both end a line, and byte 1A ends the text.
  const std::vector<Case> cases{
      {"one,two\r\nthree\r\n", {"one", "two", "three"}},
      {"   lead, trail   \r\n", {"lead", "trail"}},
      {"QB12     AGI       205  1-05-26   9:05a\r\n", {"QB12     AGI       205  1-05-26   9:05a"}},
      {"QB2V3CGA AGI     5,639 12-22-26\r\n", {"QB2V3CGA AGI     5", "639 12-22-26"}},
      {"\"quoted, with comma\" , next\n", {"quoted, with comma", "next"}},
      {"\"kept  \"junk,after\r\n", {"kept  ", "after"}},
      {"\r\n\r\n  \r\nlast", {"last"}},
      {"unix\nlines\rmixed", {"unix", "lines", "mixed"}},
      {"before\x1A"
       "after",
       {"before"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Items(c.text), c.items) << c.text;
}

TEST_F(DiskTest, ReadingPastTheEndIsError62) {
  WriteFile(At("A.TXT"), "line\r\n   \r\n");
  OpenDiskFile(disk, "A.TXT", FileMode::Input, 1, 128);
  EXPECT_EQ(ReadItem(disk, 1), "line");
  EXPECT_FALSE(AtEndOfFile(disk, 1));                  // blanks are left
  EXPECT_EQ(ErrorOf([&] { ReadItem(disk, 1); }), 62);  // but no item
  CloseDiskFile(disk, 1);

  // Read again from the start by lines: the line of three blanks is returned as it is, and only
  // then is the end reached.
  OpenDiskFile(disk, "A.TXT", FileMode::Input, 1, 128);
  EXPECT_EQ(ReadLine(disk, 1), "line");
  EXPECT_EQ(ReadLine(disk, 1), "   ");
  EXPECT_TRUE(AtEndOfFile(disk, 1));
  EXPECT_EQ(ErrorOf([&] { ReadLine(disk, 1); }), 62);
}

TEST_F(DiskTest, ModesGuardTheirStatements) {
  WriteFile(At("A.TXT"), "abc");
  OpenDiskFile(disk, "A.TXT", FileMode::Input, 1, 128);
  OpenDiskFile(disk, "B.TXT", FileMode::Output, 2, 128);
  EXPECT_EQ(ErrorOf([&] { WriteText(disk, 1, "x"); }), 54);
  // Reading bytes needs BINARY; a file open for INPUT is refused too.
  EXPECT_EQ(ErrorOf([&] { ReadBytes(disk, 1, 1); }), 54);
  EXPECT_EQ(ErrorOf([&] { ReadLine(disk, 2); }), 54);
  EXPECT_EQ(ErrorOf([&] { AtEndOfFile(disk, 2); }), 54);
}

TEST_F(DiskTest, BinaryGetReturnsFewerBytesAtTheEnd) {
  // The literal is split because c, d and e are hex digits and would be taken into the \x1A
  // escape.
  WriteFile(At("LOGO.BDL"), std::string("ab\x1A"
                                        "cde",
                                        6));
  OpenDiskFile(disk, "LOGO.BDL", FileMode::Binary, 1, 128);
  EXPECT_EQ(ReadBytes(disk, 1, 4), std::string("ab\x1A"
                                               "c",
                                               4));  // no text end in binary
  // Four of the six bytes are gone, so two come back; unlike ReadLine and ReadItem, a short read
  // is no error.
  EXPECT_EQ(ReadBytes(disk, 1, 4), "de");
  EXPECT_TRUE(AtEndOfFile(disk, 1));
  EXPECT_EQ(ReadBytes(disk, 1, 4), "");
  // BINARY creates a missing file, as QuickBASIC does.
  OpenDiskFile(disk, "NEW.BIN", FileMode::Binary, 2, 128);
  EXPECT_TRUE(fs::exists(At("NEW.BIN")));
}

TEST_F(DiskTest, AppendAddsToTheEnd) {
  WriteFile(At("LOG.TXT"), "one\r\n");
  OpenDiskFile(disk, "log.txt", FileMode::Append, 1, 128);
  WriteText(disk, 1, "two\r\n");
  CloseDiskFile(disk, 1);
  EXPECT_EQ(ReadFile(At("LOG.TXT")), "one\r\ntwo\r\n");
}

TEST_F(DiskTest, KillWithWildcards) {
  for (auto name : {"QB1.AGI", "qb22.agi", "QBX.TXT", "OTHER.AGI", "QB0DUMMY.AGI"})
    WriteFile(At(name), "x");
  fs::create_directory(At("QBDIR.AGI"));
  KillFiles(disk, "QB0DUMMY.AGI");
  // Matches only QB1.AGI; qb22.agi has a 2 in the third place and is left for the next pattern.
  KillFiles(disk, "Q?1.AGI");
  KillFiles(disk, "QB*.AGI");
  EXPECT_EQ(FolderNames(dir.path()),
            (std::vector<std::string>{"OTHER.AGI", "QBDIR.AGI", "QBX.TXT"}));
  EXPECT_EQ(ErrorOf([&] { KillFiles(disk, "QB*.AGI"); }), 53);  // folders are not killed
  EXPECT_EQ(ErrorOf([&] { KillFiles(disk, "NONE.*"); }), 53);
}

TEST_F(DiskTest, KillThatCannotDeleteLeavesTheFiles) {
  WriteFile(At("A.AGI"), "a");
  WriteFile(At("B.AGI"), "b");
  MakeReadOnly(At("A.AGI"));
  // POSIX lets a read-only file be deleted from a writable folder, so this 75 depends on the
  // file's own permissions being looked at.
  EXPECT_EQ(ErrorOf([&] { KillFiles(disk, "*.AGI"); }), 75);  // a read-only file
  // B.AGI is gone: one file that can't be deleted doesn't save the other matches.
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"A.AGI"});
  // Makes the file writable again, so that only the folder stands in the way below.
  fs::permissions(At("A.AGI"), fs::perms::owner_write, fs::perm_options::add);
  MakeReadOnly(dir.path());
  EXPECT_EQ(ErrorOf([&] { KillFiles(disk, "*.AGI"); }), 70);  // a read-only folder
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"A.AGI"});
}

TEST_F(DiskTest, TheMachinesStatementsWorkOnItsFolder) {
  support::ScenarioOptions options;
  // The machine works in the same folder as the fixture, through its own statements instead of the
  // disk functions.
  options.directory = dir.path();
  auto run = support::RunScenario(options, [](Machine& pc) {
    const int n = pc.FreeFile();
    pc.Open("NOTES.TXT", FileMode::Output, n);
    pc.PrintFile(n, "alpha, beta\r\n");
    pc.Close(n);
    EXPECT_TRUE(pc.FileExists("notes.txt"));
    pc.Open("NOTES.TXT", FileMode::Input, n);
    EXPECT_EQ(pc.InputItem(n), "alpha");
    EXPECT_EQ(pc.InputItem(n), "beta");
    EXPECT_TRUE(pc.Eof(n));
    pc.CloseAll();
    pc.Kill("NOTES.*");
    EXPECT_FALSE(pc.FileExists("NOTES.TXT"));
  });
  EXPECT_TRUE(run->ended);
}

}  // namespace
}  // namespace pc
