// glyforge make: the files it writes are the interactive maker's byte for byte, whether named
// or chosen in words, and a choice the maker refuses is refused with the maker's limits.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <csignal>
#include <fstream>

#include <set>
#include <sstream>

#include <fmt/format.h>

#include "forge/forge.h"
#include "maker/maker.h"
#include "support/child_process.h"
#include "support/choice_keys.h"
#include "support/forge_run.h"
#include "support/scenario.h"
#include "support/small_file_system.h"

namespace forge {
namespace {

using support::ForgeResult;
using support::RunForge;
using support::TempDir;

// One choice given three ways: as values for the interactive maker, as a file name, and as words
// for the command line. All three must lead to the same bytes.
struct MakeCase {
  const char* label;
  char mode;
  std::set<int> ranges;
  std::vector<int> colours;
  const char* name;
  const char* modeWord;  // --mode as a user may spell it
  const char* rangeWords;
  const char* colourWords;  // "" for the modes without colours
};

// The names can be read against the choices: after the mode come two digits for ranges and three
// for colours, each holding five bits, with A to V as 10 to 31. In QBCH2802, H is 17, ranges 1 and
// 5, and 2 is range 7; then 8 is colour 4, 0 nothing and 2 colour 12. CGA and HRC take the place
// of the colour digits. The order of colours does not matter: 15 and 1 give 10G.
const MakeCase kMakeCases[] = {
    {"CgaOneRange", '2', {2}, {}, "QB220CGA.AGI", "2", "2", ""},
    {"HerculesTwoRanges", '3', {1, 4}, {}, "QB390HRC.AGI", "3", "1,4", ""},
    {"Ega25TwoColours", '9', {2}, {15, 1}, "QB92010G.AGI", "9", "2", "15,blue"},
    {"Ega43AllOneColour",
     'P',
     {1, 2, 3, 4, 5, 6, 7},
     {9},
     "QBPV3080.AGI",
     "9,43",
     "all",
     "Bright Blue"},
    {"Vga30SeveralRanges", 'C', {1, 5, 7}, {4, 12}, "QBCH2802.AGI", "12", "1,5,7", "red,12"},
    {"Vga60ThreeColours", 'S', {4}, {1, 2, 3}, "QBS80700.AGI", "s", "4", "1,2,3"},
    {"Ega25GreyUpperRanges", '9', {6, 7}, {8}, "QB903040.AGI", "9,25", "6-7", "grey"},
};

std::string MakerFile(const MakeCase& c) {
  TempDir dir;
  support::ScenarioOptions o;
  o.directory = dir.path();
  o.keys = support::ChoiceKeys(c.mode, c.ranges, c.colours) + "\"Y\" \"N\"";
  support::RunScenario(o, [](pc::Machine& pc) {
    maker::Maker m{pc, {}, {}, {}};
    maker::CreateCommand(m);
  });
  return support::ReadFile(dir.path() / c.name);
}

class MakeTest : public ::testing::TestWithParam<MakeCase> {};

TEST_P(MakeTest, NamedFileIsTheMakersByteForByte) {
  const MakeCase& c = GetParam();
  const std::string expected = MakerFile(c);
  // Stops here if the maker's run left nothing, so that a failed reference is not mistaken for a
  // difference in make's output.
  ASSERT_FALSE(expected.empty()) << "the maker wrote no " << c.name;
  TempDir out;
  const ForgeResult made = RunForge({"make", "-C", out.path().string(), c.name});
  EXPECT_EQ(made.status, kDone) << made.err;
  // With names given, make succeeds in silence; the next test shows that it prints the path when
  // the choice comes in words.
  EXPECT_EQ(made.out, "");
  EXPECT_EQ(made.err, "");
  EXPECT_EQ(support::ReadFile(out.path() / c.name), expected);
}

TEST_P(MakeTest, ChoiceInWordsWritesTheSameFileAndPrintsItsName) {
  const MakeCase& c = GetParam();
  // Both runs write a file of the same name, so each needs its own folder for the two to be
  // compared.
  TempDir named, worded;
  ASSERT_EQ(RunForge({"make", "-C", named.path().string(), c.name}).status, kDone);
  std::vector<std::string> args{
      "make", "--mode", c.modeWord, "--ranges", c.rangeWords, "-C", worded.path().string()};
  // CGA and Hercules refuse colours, as the refusals below show, so the option is left out
  // altogether and not passed empty.
  if (*c.colourWords != '\0') {
    args.push_back("--colours");
    args.push_back(c.colourWords);
  }
  const ForgeResult made = RunForge(args);
  EXPECT_EQ(made.status, kDone) << made.err;
  EXPECT_EQ(made.out, (worded.path() / c.name).string() + "\n");
  EXPECT_EQ(support::ReadFile(worded.path() / c.name), support::ReadFile(named.path() / c.name));
}

INSTANTIATE_TEST_SUITE_P(Choices, MakeTest, ::testing::ValuesIn(kMakeCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A command line that must be refused and the part of the message that tells why.
struct RefusalCase {
  const char* label;
  std::vector<std::string> args;
  const char* says;  // part of the message
};

// The limits agree with a header that records the image length in two bytes: 11 layers of 96 slots
// of 60 bytes are 63360, while 12 would be 69120. A digit outside 0 to V is refused outright. A
// digit with a bit for a range that does not exist is answered with the proper spelling: 7 in the
// second range digit loses that bit and becomes 3.
const RefusalCase kRefusals[] = {
    {"NoRange", {"make", "QB900G0G.AGI"}, "There are no characters selected."},
    {"NoColour",
     {"make", "QB9V3000.AGI"},
     "No color has been selected.  Mode 9 (SCREEN 9, 25 "
     "rows) takes 1 to 4 colours of 256 characters"},
    {"TooManyColours",
     {"make", "QBCV3007.AGI"},
     "Too many colors for one file.  Mode C (SCREEN "
     "12, 30 rows) holds up to 2 colours of 256 "
     "characters, and 3 are chosen"},
    {"ColoursInCga",
     {"make", "--mode", "2", "--ranges", "all", "--colours", "15"},
     "takes no colours: CGA only."},
    {"ColoursInHercules",
     {"make", "--mode", "3", "--ranges", "2", "--colours", "7"},
     "takes no colours: Hercules."},
    {"WordsNoColour", {"make", "--mode", "C", "--ranges", "all"}, "takes 1 to 2 colours"},
    {"WordsTooMany",
     {"make", "--mode", "9", "--ranges", "2", "--colours", "1,2,3,4,5,6,7,8,9,10,11,12"},
     "holds up to 11 colours of 96 characters, and 12 are chosen"},
    {"UnknownMode", {"make", "--mode", "7", "--ranges", "2"}, "no mode \"7\""},
    {"UnknownRange", {"make", "--mode", "9", "--ranges", "0", "--colours", "1"}, "no range \"0\""},
    {"UnknownColour",
     {"make", "--mode", "9", "--ranges", "2", "--colours", "pink"},
     "no colour \"pink\""},
    {"ForeignName", {"make", "README.TXT"}, "README.TXT: not an image file name"},
    {"HerculesPartInCga", {"make", "QB2V3HRC.AGI"}, "the maker writes this choice as QB2V3CGA.AGI"},
    {"DigitOutOfAlphabet",
     {"make", "QB9V700G.AGI"},
     "the maker writes this choice as QB9V300G.AGI"},
    {"DigitBeyondTheAlphabet",
     {"make", "QB9W0001.AGI"},
     "QB9W0001.AGI: a digit outside the name scheme"},
    {"NoRangeInTheScheme", {"make", "QB200001.AGI"}, "There are no characters selected."},
    {"NamesAndWords", {"make", "QB9V30G0.AGI", "--mode", "9"}, "not both"},
    {"NothingToMake", {"make"}, "no file to make"},
    {"OptionOfAnotherCommand", {"make", "--json", "QB9V30G0.AGI"}, "make takes no --json"},
    {"UnknownCommand", {"paint"}, "no command \"paint\""},
};

class MakeRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(MakeRefusalTest, IsRefusedWithTheMakersLimitsAndWritesNothing) {
  const RefusalCase& c = GetParam();
  TempDir dir;
  std::vector<std::string> args = c.args;
  // A lone "make" or "paint" stays as it is: an added option would change the very command line
  // whose message is tested.
  if (args.size() > 1) {
    args.push_back("-C");
    args.push_back(dir.path().string());
  }
  const ForgeResult result = RunForge(args);
  // kRefused, and not kFailed: these commands are turned down for what they ask, before any file
  // is tried.
  EXPECT_EQ(result.status, kRefused);
  EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
  EXPECT_TRUE(result.err.starts_with("glyforge: ")) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(support::FolderNames(dir.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Choices, MakeRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(MakeFiles, OneRefusedNameStopsTheWholeCommandBeforeAnyWrite) {
  TempDir dir;
  const ForgeResult result =
      RunForge({"make", "-C", dir.path().string(), "QB9V30G0.AGI", "QB900000.AGI"});
  EXPECT_EQ(result.status, kRefused);
  EXPECT_TRUE(support::FolderNames(dir.path()).empty());
}

TEST(MakeFiles, ANameWithAFolderIsWrittenThereAndLowerCaseGetsTheMakersSpelling) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "sub");
  // The folder in the name is taken relative to the one given with -C, and only the file's own
  // name is changed to upper case.
  const ForgeResult result =
      RunForge({"make", "-C", dir.path().string(), "sub/qb9v30g0.agi", "--verbose"});
  EXPECT_EQ(result.status, kDone) << result.err;
  EXPECT_EQ(support::FolderNames(dir.path() / "sub"), std::vector<std::string>{"QB9V30G0.AGI"});
  // What --verbose adds goes to standard error. 256 slots of 60 bytes and the 7 header bytes make
  // 15367.
  EXPECT_NE(result.err.find("15367 bytes"), std::string::npos) << result.err;
}

TEST(MakeFiles, AFolderThatCannotBeWrittenIsNamedWithTheReason) {
  TempDir dir;
  const ForgeResult missing =
      RunForge({"make", "-C", (dir.path() / "none").string(), "QB9V30G0.AGI"});
  EXPECT_EQ(missing.status, kFailed);
  EXPECT_NE(missing.err.find("none: no such folder"), std::string::npos) << missing.err;

  // A folder where the file should go: no rename replaces it, whoever runs the test.
  std::filesystem::create_directory(dir.path() / "QB9V30G0.AGI");
  const ForgeResult blocked = RunForge({"make", "-C", dir.path().string(), "QB9V30G0.AGI"});
  EXPECT_EQ(blocked.status, kFailed);
  EXPECT_NE(
      blocked.err.find("QB9V30G0.AGI: cannot be written: a folder of that name is in the way"),
      std::string::npos)
      << blocked.err;
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "QB9V30G0.AGI"));

  // A file or a folder marked read-only is not written, as the maker honours DOS's
  // read-only attribute (for root too).
  support::WriteFile(dir.path() / "QB2V3CGA.AGI", "mine");
  std::filesystem::permissions(dir.path() / "QB2V3CGA.AGI", std::filesystem::perms::owner_read);
  const ForgeResult readOnly = RunForge({"make", "-C", dir.path().string(), "QB2V3CGA.AGI"});
  EXPECT_EQ(readOnly.status, kFailed);
  EXPECT_NE(readOnly.err.find("QB2V3CGA.AGI: cannot be written: it is read-only"),
            std::string::npos)
      << readOnly.err;
  EXPECT_EQ(support::ReadFile(dir.path() / "QB2V3CGA.AGI"), "mine");
  std::filesystem::create_directory(dir.path() / "locked");
  std::filesystem::permissions(dir.path() / "locked", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
  const ForgeResult locked =
      RunForge({"make", "-C", (dir.path() / "locked").string(), "QB2V3CGA.AGI"});
  EXPECT_EQ(locked.status, kFailed);
  EXPECT_NE(locked.err.find("QB2V3CGA.AGI: cannot be written: its folder is read-only"),
            std::string::npos)
      << locked.err;
  EXPECT_TRUE(support::FolderNames(dir.path() / "locked").empty());
}

// A file of the same DOS name in another case is the one the maker replaces: it keeps its
// spelling, and no second file of that name appears beside it.
TEST(MakeFiles, AFileOfTheNameInAnotherCaseIsReplacedUnderItsOwnSpelling) {
  TempDir dir, fresh;
  ASSERT_EQ(RunForge({"make", "-C", fresh.path().string(), "QB9V30G0.AGI"}).status, kDone);
  support::WriteFile(dir.path() / "qb9v30g0.agi", "old");
  support::WriteFile(dir.path() / "other.txt", "kept");
  const ForgeResult made = RunForge({"make", "-C", dir.path().string(), "QB9V30G0.AGI"});
  EXPECT_EQ(made.status, kDone) << made.err;
  EXPECT_EQ(support::FolderNames(dir.path()),
            (std::vector<std::string>{"other.txt", "qb9v30g0.agi"}));
  EXPECT_TRUE(support::ReadFile(dir.path() / "qb9v30g0.agi") ==
              support::ReadFile(fresh.path() / "QB9V30G0.AGI"))
      << "qb9v30g0.agi is not the file made";
}

struct LinkCase {
  const char* label;
  std::vector<std::pair<const char*, const char*>> links;  // name in the folder -> its text
  const char* file;                                        // where the links end, from the folder
  bool fileThere;  // the file exists before (holding other bytes)
};

const LinkCase kLinkCases[] = {
    {"ToAFileBeside", {{"QB2V3CGA.AGI", "real.AGI"}}, "real.AGI", true},
    {"ToAFileInAnotherFolder", {{"QB2V3CGA.AGI", "other/real.AGI"}}, "other/real.AGI", true},
    {"Dangling", {{"QB2V3CGA.AGI", "other/real.AGI"}}, "other/real.AGI", false},
    {"ThroughTwoLinks",
     {{"QB2V3CGA.AGI", "hop.AGI"}, {"hop.AGI", "other/real.AGI"}},
     "other/real.AGI",
     true},
};

class MakeLinkTest : public ::testing::TestWithParam<LinkCase> {};

// As sheet and import do: a link where the file goes stays a link, and the file it names is
// written (or made), through a temporary file beside it that does not stay.
TEST_P(MakeLinkTest, ALinkStaysALinkAndTheFileItNamesIsWritten) {
  const LinkCase& c = GetParam();
  TempDir dir, fresh;
  ASSERT_EQ(RunForge({"make", "-C", fresh.path().string(), "QB2V3CGA.AGI"}).status, kDone);
  std::filesystem::create_directory(dir.path() / "other");
  if (c.fileThere) support::WriteFile(dir.path() / c.file, "old");
  for (const auto& [name, text] : c.links) std::filesystem::create_symlink(text, dir.path() / name);
  const ForgeResult made = RunForge({"make", "-C", dir.path().string(), "QB2V3CGA.AGI"});
  EXPECT_EQ(made.status, kDone) << made.err;
  for (const auto& [name, text] : c.links) {
    ASSERT_TRUE(std::filesystem::is_symlink(dir.path() / name)) << name;
    EXPECT_EQ(std::filesystem::read_symlink(dir.path() / name), text);
  }
  EXPECT_TRUE(support::ReadFile(dir.path() / c.file) ==
              support::ReadFile(fresh.path() / "QB2V3CGA.AGI"))
      << c.file << " is not the file made";
  for (const char* folder : {".", "other"})
    for (const std::string& name : support::FolderNames(dir.path() / folder))
      EXPECT_FALSE(name.starts_with(".")) << folder << "/" << name;
}

INSTANTIATE_TEST_SUITE_P(Links, MakeLinkTest, ::testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A full disk is worded as every other command words it.
TEST(MakeFiles, AFullDiskIsNamedInTheWordsOfEveryCommand) {
  support::SmallFileSystem disk("size=64k");
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
  TempDir dir;
  ASSERT_EQ(RunForge({"make", "-C", dir.path().string(), "QB9V30G0.AGI"}).status, kDone);
  disk.Fill();
  const ForgeResult made = RunForge({"make", "-C", disk.path().string(), "QB9V30G0.AGI"});
  const ForgeResult sheet = RunForge({"sheet", (dir.path() / "QB9V30G0.AGI").string(), "-o",
                                      (disk.path() / "sheet.png").string()});
  for (const ForgeResult& result : {made, sheet}) {
    EXPECT_EQ(result.status, kFailed);
    EXPECT_NE(result.err.find(": cannot be written: No space left on device\n"), std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("Disk full"), std::string::npos) << result.err;
  }
  EXPECT_EQ(support::FolderNames(disk.path()), std::vector<std::string>{"FILLER.BIN"});
}

// Several files are written at once; each still gets the permissions the umask leaves.
TEST(MakeFiles, EveryFileOfOneCommandGetsThePermissionsOfTheUmask) {
  TempDir dir;
  // The umask belongs to the whole process, so it is put back straight after the run and before
  // the ASSERT, which could otherwise leave the test early with the changed mask. With 027, a file
  // asked for as 0666 ends up as 0640: read and write for the owner, read for the group.
  const mode_t before = ::umask(027);
  const ForgeResult made =
      RunForge({"make", "-C", dir.path().string(), "QB2V3CGA.AGI", "QB3V3HRC.AGI", "QB9V300G.AGI",
                "QB9V30G0.AGI", "QBPV300G.AGI", "QBPV3080.AGI", "QBCV300G.AGI", "QBCV3001.AGI"});
  ::umask(before);
  ASSERT_EQ(made.status, kDone) << made.err;
  for (const std::string& name : support::FolderNames(dir.path()))
    EXPECT_EQ(std::filesystem::status(dir.path() / name).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read)
        << name;
  // Without the count, the loop above would pass on an empty folder.
  EXPECT_EQ(support::FolderNames(dir.path()).size(), 8U);
}

// Names of many files: every mode with a colour, each colour alone, all characters.
std::vector<std::string> ManyNames(std::size_t count) {
  std::vector<std::string> names;
  for (const char mode : {'9', 'P', 'C', 'S'})
    for (std::size_t colour = 1; colour <= 15 && names.size() < count; ++colour) {
      imagefile::NameContents choice;
      choice.modeCode = mode;
      choice.ranges = imagefile::AllRanges();
      choice.colours[colour] = true;
      names.push_back(imagefile::BuildFileName(choice));
    }
  return names;
}

struct StopCase {
  const char* label;
  int signal;
  bool ignored;  // as nohup, trap '' or a shell's background job leave it
  // The start of standard error for a signal that stops make. It is empty for the ignored ones,
  // whose test asks for no output at all.
  const char* says;
};

const StopCase kStopCases[] = {
    {"IgnoredInt", SIGINT, true, ""},
    {"IgnoredTerm", SIGTERM, true, ""},
    {"IgnoredHup", SIGHUP, true, ""},
    {"Int", SIGINT, false, "glyforge: stopped by SIGINT before making 12 of 12 files: "},
    {"Term", SIGTERM, false, "glyforge: stopped by SIGTERM before making 12 of 12 files: "},
    {"Hup", SIGHUP, false, "glyforge: stopped by SIGHUP before making 12 of 12 files: "},
};

class MakeStopTest : public ::testing::TestWithParam<StopCase> {};

// The signal comes before the first file is begun (held back, as it is while make runs): an
// ignored one changes nothing; any other makes no file, names every file on standard error,
// gives status 1 and then ends the process as the signal does.
TEST_P(MakeStopTest, ASignalIgnoredStopsNothingAndAStopIsReported) {
  const StopCase& c = GetParam();
  TempDir dir;
  const std::vector<std::string> names = ManyNames(12);
  const std::filesystem::path errFile = dir.path() / "err.txt";
  const std::filesystem::path statusFile = dir.path() / "status.txt";
  const std::filesystem::path folder = dir.path() / "out";
  std::filesystem::create_directory(folder);
  const std::optional<int> ended = support::EndingSignalOf([&] {
    if (c.ignored) std::signal(c.signal, SIG_IGN);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, c.signal);
    ::sigprocmask(SIG_BLOCK, &set, nullptr);
    ::kill(::getpid(), c.signal);
    std::vector<std::string> args{"glyforge", "make", "-C", folder.string()};
    args.insert(args.end(), names.begin(), names.end());
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    std::ostringstream out;
    std::ofstream err(errFile);
    const int status =
        RunCommandLine(static_cast<int>(args.size()), argv.data(), Streams{out, err});
    err.close();
    support::WriteFile(statusFile, std::to_string(status));
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  });
  const std::string err = support::ReadFile(errFile);
  if (c.ignored) {
    EXPECT_EQ(ended, std::nullopt);
    EXPECT_EQ(support::ReadFile(statusFile), "0") << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(support::FolderNames(folder).size(), names.size());
    return;
  }
  EXPECT_EQ(ended, c.signal);
  EXPECT_EQ(support::ReadFile(statusFile), "1");
  EXPECT_TRUE(err.starts_with(c.says)) << err;
  for (const std::string& name : names)
    EXPECT_NE(err.find((folder / name).string()), std::string::npos) << name;
  EXPECT_TRUE(support::FolderNames(folder).empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, MakeStopTest, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.label); });

// As a script runs it: SIGINT ignored in a background job, sent while make writes.
TEST(MakeFiles, AnIgnoredInterruptLeavesEveryFileMadeAndStatusZero) {
  TempDir dir;
  const std::vector<std::string> names = ManyNames(55);
  // The trap is set in the subshell before make starts, and an ignored signal stays ignored in the
  // programs a shell starts. The signal is therefore harmless whenever it arrives, and the short
  // sleep only aims it at the time of writing.
  std::string line = "cd '" + dir.path().string() + "' && (trap '' INT; '" +
                     (std::filesystem::path(GLYFORGE_BINARY_DIR) / "glyforge").string() + "' make";
  for (const std::string& name : names) line += " " + name;
  // `wait` hands on make's exit status, which goes into a file, because the status of the whole
  // line is that of the final echo.
  line += " & p=$!; sleep 0.01; kill -INT $p; wait $p; echo $? > status)";
  ASSERT_EQ(std::system(line.c_str()), 0);
  EXPECT_EQ(support::ReadFile(dir.path() / "status"), "0\n");
  // One more than the names, for the status file in the same folder.
  EXPECT_EQ(support::FolderNames(dir.path()).size(), names.size() + 1);
  std::vector<std::string> info{"info"};
  for (const std::string& name : names) info.push_back((dir.path() / name).string());
  // The count shows only that the files exist; info then checks the size and pixels of each, so a
  // file cut short would be found.
  EXPECT_EQ(RunForge(info).status, kDone);
}

// Two scripts making the same files at the same time: each replaces what the other wrote, and
// both succeed.
TEST(MakeFiles, TwoCommandsMakingTheSameFilesAtOnceBothSucceed) {
  TempDir dir;
  const std::vector<std::string> names = ManyNames(40);
  const std::filesystem::path folder = dir.path() / "out";
  std::filesystem::create_directory(folder);
  std::string make = "'" + (std::filesystem::path(GLYFORGE_BINARY_DIR) / "glyforge").string() +
                     "' make -C '" + folder.string() + "'";
  for (const std::string& name : names) make += " " + name;
  std::string line = "cd '" + dir.path().string() + "' && for round in 1 2 3; do ";
  for (const char* which : {"a", "b"})
    line += fmt::format("({} 2>> err.{}; echo $? >> status.{}) & ", make, which, which);
  line += "wait; done";
  ASSERT_EQ(std::system(line.c_str()), 0);
  for (const char* which : {"a", "b"}) {
    EXPECT_EQ(support::ReadFile(dir.path() / fmt::format("status.{}", which)), "0\n0\n0\n");
    EXPECT_EQ(support::ReadFile(dir.path() / fmt::format("err.{}", which)), "");
  }
  EXPECT_EQ(support::FolderNames(folder).size(), names.size());
  std::vector<std::string> info{"info"};
  for (const std::string& name : names) info.push_back((folder / name).string());
  EXPECT_EQ(RunForge(info).status, kDone);
}

// In a folder whose path is longer than PATH_MAX, make works as the other commands do: every
// path it uses is relative to where it runs.
TEST(MakeFiles, AFolderDeeperThanPathMaxIsMadeInAsTheOtherCommandsWork) {
  TempDir dir;
  const std::filesystem::path report = dir.path() / "report.txt";
  const std::string level(200, 'd');
  support::EndingSignalOf([&] {
    if (::chdir(dir.path().c_str()) != 0) return;
    std::size_t depth = 0;
    for (std::size_t length = dir.path().string().size(); length <= PATH_MAX + 200;
         length += level.size() + 1, ++depth)
      if (::mkdir(level.c_str(), 0755) != 0 || ::chdir(level.c_str()) != 0) return;
    std::string text;
    for (std::vector<std::string> args :
         {std::vector<std::string>{"make", "QB9V30G0.AGI"},
          std::vector<std::string>{"make", "-C", ".", "--mode", "2", "--ranges", "2"},
          std::vector<std::string>{"info", "QB9V30G0.AGI"},
          std::vector<std::string>{"sheet", "QB9V30G0.AGI", "-o", "sheet.png"}}) {
      args.insert(args.begin(), "glyforge");
      std::vector<char*> argv;
      argv.reserve(args.size() + 1);
      for (std::string& a : args) argv.push_back(a.data());
      std::ostringstream out, err;
      const int status =
          RunCommandLine(static_cast<int>(args.size()), argv.data(), Streams{out, err});
      text += fmt::format("{} {} {}", args[1], status, err.str());
    }
    std::error_code ec;
    for (const char* made : {"QB9V30G0.AGI", "QB220CGA.AGI", "sheet.png"})
      text += std::filesystem::exists(made, ec) ? fmt::format(" {}", made) : "";
    for (const auto& entry : std::filesystem::directory_iterator(".", ec))
      ::unlink(entry.path().c_str());
    for (; depth > 0; --depth)
      if (::chdir("..") != 0 || ::rmdir(level.c_str()) != 0) break;
    support::WriteFile(report, text);
  });
  EXPECT_EQ(support::ReadFile(report),
            "make 0 make 0 info 0 sheet 0  QB9V30G0.AGI QB220CGA.AGI sheet.png");
  EXPECT_EQ(support::FolderNames(dir.path()), std::vector<std::string>{"report.txt"});
}

}  // namespace
}  // namespace forge
