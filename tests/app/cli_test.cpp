// The shared command line: options, key scripts, and the exit status of every way a run ends.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/cli.h"
#include "support/scenario.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Calls RunProgram in process through RunCli, with an invented program identity and a small
// callback as the program, then checks the exit status, the two output streams and the files left
// behind. The expected statuses are 0 for a normal end, 1 for an error once the run is under way,
// 2 for a refused command line and 3 when the scripted keys run out. Callbacks that set a flag
// show whether the program was reached at all. Tests that write files do so in temporary folders
// of their own, so the tests can run in any order.
const pc::ProgramInfo kInfo{"glytest", "9.99", "Test program, ver 9.99"};

// What one run left behind. The status starts at -1, which no test expects, until RunProgram's
// result replaces it.
struct CliRun {
  int status = -1;
  std::string out, err;
};

// Builds an argument list as main receives it: the program's name first and a null pointer last.
// Both streams are captured around the call, and since GoogleTest allows one capture of a stream
// at a time, a callback must not call RunCli itself.
CliRun RunCli(
    std::vector<std::string> args,
    const std::function<void(pc::Machine&)>& program = [](pc::Machine&) {}) {
  // The name goes in before the pointers are taken; inserting it later would move the strings and
  // leave argv dangling.
  args.insert(args.begin(), kInfo.name);
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  CliRun run;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The count leaves out the closing null pointer, so it is args.size() and not argv.size().
  run.status = RunProgram(static_cast<int>(args.size()), argv.data(), kInfo, program);
  run.out = testing::internal::GetCapturedStdout();
  run.err = testing::internal::GetCapturedStderr();
  return run;
}

TEST(CommandLine, HelpAndVersionPrintAndEnd) {
  const CliRun help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--window", "--terminal", "--headless", "--display", "--keys",
                             "--keys-file", "--snapshots", "--sound-log", "--start-time", "--date",
                             "--allow-native-programs", "--help", "--version"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  EXPECT_NE(help.out.find("In a terminal Ctrl+C ends the program as SIGINT"), std::string::npos)
      << help.out;
  // The line break is part of the expected text, so wrapping the help differently fails here.
  EXPECT_NE(help.out.find("with exit status 128 + the\nsignal's number"), std::string::npos)
      << help.out;
  const CliRun version = RunCli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("9.99"), std::string::npos);
}

TEST(CommandLine, ShortHelpIsTheLongOne) {
  const CliRun help = RunCli({"--help"});
  const CliRun shortHelp = RunCli({"-h"});
  EXPECT_EQ(shortHelp.status, 0);
  EXPECT_EQ(shortHelp.out, help.out);
  EXPECT_EQ(shortHelp.err, "");
}

// A command line that must be refused. The program's name is left out, because RunCli adds it.
struct BadLine {
  std::vector<std::string> args;
  std::string named;  // what the message must name
};

class BadCommandLineTest : public testing::TestWithParam<BadLine> {};

// The message is searched for the words at fault, not compared whole, so its wording may change as
// long as it still names them.
TEST_P(BadCommandLineTest, ExitsTwoNamingTheProblem) {
  bool ran = false;
  const CliRun run = RunCli(GetParam().args, [&](pc::Machine&) { ran = true; });
  EXPECT_EQ(run.status, 2);
  EXPECT_FALSE(ran);
  EXPECT_NE(run.err.find(GetParam().named), std::string::npos) << run.err;
}

// In a cluster only the bad letter is named: -xq gives -x. Key script tokens count from 1, so
// Bogus after Enter is token 2. 2026-02-30 has the right form but is no day of the calendar, while
// 1979-12-31 is a real day and is still refused. --s could begin --snapshots, --sound-log or
// --start-time. A repeat counts however it is spelled, as --dat after --date, and even with the
// same value, as the two --snapshots.
INSTANTIATE_TEST_SUITE_P(
    EveryMistake, BadCommandLineTest,
    testing::Values(
        BadLine{{"--bogus"}, "--bogus"}, BadLine{{"-xq"}, "-x"},
        BadLine{{"--headless", "-\xE9x"}, "unknown option -\xE9\n"},
        BadLine{{"--help=me"}, "--help=me"}, BadLine{{"--s", "x"}, "--s"},
        BadLine{{"--headless", "--keys"}, "--keys"},
        BadLine{{"--headless", "--keys", "Enter Bogus"}, "token 2 \"Bogus\""},
        BadLine{{"--headless", "--keys", "\"unended"}, "token 1"},
        BadLine{{"--display", "tandy"}, "tandy"}, BadLine{{"--date", "2026-02-30"}, "2026-02-30"},
        BadLine{{"--date", "1979-12-31"}, "1979-12-31"},
        BadLine{{"--date", "22-12-2026"}, "22-12-2026"},
        BadLine{{"--start-time", "24:00:00"}, "24:00:00"},
        BadLine{{"--start-time", "9:00:00"}, "9:00:00"},
        BadLine{{"--window", "--headless"}, "--headless"},
        BadLine{{"--keys", "Enter", "--keys-file", "k"}, "--keys-file"},
        BadLine{{"--keys-file", "/nonexistent/keys"}, "/nonexistent/keys"},
        BadLine{{"--headless", "stray"}, "stray"},
        BadLine{{"--headless", "--keys", "Esc", "--keys", "Enter"}, "--keys is given twice"},
        BadLine{{"--display", "vga", "--display=ega"}, "--display is given twice"},
        BadLine{{"--date", "2026-01-02", "--dat", "2026-01-03"}, "--date is given twice"},
        BadLine{{"--snapshots", "a", "--snapshots", "a"}, "--snapshots"}));

TEST(CommandLine, NothingIsCreatedBeforeTheOptionsAreAccepted) {
  support::TempDir dir;
  // The parent folder a does not exist either, so creating just one level of the path would
  // already show.
  const auto folder = dir.path() / "a" / "shots";
  const auto log = dir.path() / "tones.txt";
  for (const std::vector<std::string>& extra : {std::vector<std::string>{"--help"},
                                                {"--version"},
                                                {"--bogus"},
                                                {"stray"},
                                                {"--date", "2026-02-30"}}) {
    std::vector<std::string> args{"--headless", "--snapshots", folder.string(), "--sound-log",
                                  log.string()};
    // The extra words come last, so both output options have been read by the time the help
    // request or the mistake turns up.
    args.insert(args.end(), extra.begin(), extra.end());
    RunCli(args);
    EXPECT_TRUE(fs::is_empty(dir.path())) << extra.front();
  }
}

// A folder someone else prepared: a link must not carry the log or a snapshot to a file
// elsewhere, and a FIFO must not stop the run waiting for a reader.
TEST(CommandLine, OutputFilesAreNeverLinksOrFifos) {
  support::TempDir dir, elsewhere;
  // The link's target lies in a second temporary folder, with known contents that show afterwards
  // whether anything wrote through the link.
  const auto precious = elsewhere.path() / "precious";
  support::WriteFile(precious, "keep me");
  fs::create_symlink(precious, dir.path() / "link.txt");
  // Asserted, because without the FIFO the log would be an ordinary new file and the run would
  // rightly succeed.
  ASSERT_EQ(::mkfifo((dir.path() / "fifo.txt").c_str(), 0666), 0);
  for (const char* name : {"link.txt", "fifo.txt"}) {
    bool ran = false;
    const auto log = (dir.path() / name).string();
    const CliRun run =
        RunCli({"--headless", "--sound-log", log}, [&](pc::Machine&) { ran = true; });
    // The log is refused as part of the command line, hence status 2 and a program that never
    // starts.
    EXPECT_EQ(run.status, 2) << name;
    EXPECT_FALSE(ran) << name;
    EXPECT_NE(run.err.find(log), std::string::npos) << run.err;
  }
  // Here the folder itself is acceptable and only the files inside it are not. The run therefore
  // starts, and the failure comes when the end snapshot is written: status 1, in place of the 3
  // that running out of keys gives.
  const auto shots = dir.path() / "shots";
  fs::create_directory(shots);
  fs::create_symlink(precious, shots / "end.png");
  ASSERT_EQ(::mkfifo((shots / "end.json").c_str(), 0666), 0);
  const CliRun run =
      RunCli({"--headless", "--snapshots", shots.string()}, [](pc::Machine& pc) { pc.WaitKey(); });
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("end.png"), std::string::npos) << run.err;
  EXPECT_EQ(support::ReadFile(precious), "keep me");
  // With the link gone the FIFO is the only obstacle left, so the message must now name end.json.
  fs::remove(shots / "end.png");
  const CliRun fifo =
      RunCli({"--headless", "--snapshots", shots.string()}, [](pc::Machine& pc) { pc.WaitKey(); });
  EXPECT_EQ(fifo.status, 1);
  EXPECT_NE(fifo.err.find("end.json: not a regular file"), std::string::npos) << fifo.err;
}

TEST(CommandLine, UnwritableSnapshotsFolderIsABadCommandLine) {
  support::TempDir dir;
  std::ofstream(dir.path() / "file") << "x";
  // The path leads through a regular file, so the folder cannot be made even by a user with every
  // permission.
  const std::string folder = (dir.path() / "file" / "shots").string();
  const CliRun run = RunCli({"--headless", "--snapshots", folder});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find(folder + ": cannot make the folder: Not a directory"), std::string::npos)
      << run.err;
  const std::string file = (dir.path() / "file").string();
  // Now the folder's own name is taken by a regular file, and the same message is expected as for
  // a file further up the path.
  const CliRun onFile = RunCli({"--headless", "--snapshots", file});
  EXPECT_EQ(onFile.status, 2);
  EXPECT_NE(onFile.err.find(file + ": cannot make the folder: Not a directory"), std::string::npos)
      << onFile.err;
}

// One way for the program to end. The field what becomes part of the test's name, so it may hold
// only letters, digits and underscores.
struct Ending {
  std::string what;
  std::function<void(pc::Machine&)> program;
  int status;
  std::string message;  // a line of stderr, or empty
};

class EndingTest : public testing::TestWithParam<Ending> {};

// Stderr is compared whole: either nothing at all, or the one message and its line end.
TEST_P(EndingTest, MapsToItsExitStatus) {
  const CliRun run = RunCli({"--headless"}, GetParam().program);
  EXPECT_EQ(run.status, GetParam().status);
  if (GetParam().message.empty()) {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_EQ(run.err, GetParam().message + "\n");
  }
}

// Messages start with the name from kInfo. A BasicError gives its text and number, followed by a
// colon and the detail if it has one: error 53 has a file name, error 61 has none. Closing the
// window counts as a normal end, status 0. The last case gives no --keys, so the first WaitKey
// already ends the run with 3, silently.
INSTANTIATE_TEST_SUITE_P(
    EveryWayOut, EndingTest,
    testing::Values(Ending{"ended", [](pc::Machine&) {}, 0, ""},
                    Ending{"basic_error",
                           [](pc::Machine&) {
                             throw base::BasicError(base::err::kFileNotFound, "QB0DUMMY.AGI");
                           },
                           1, "glytest: File not found (error 53): QB0DUMMY.AGI"},
                    Ending{"basic_error_plain",
                           [](pc::Machine&) { throw base::BasicError(base::err::kDiskFull); }, 1,
                           "glytest: Disk full (error 61)"},
                    Ending{"other_error",
                           [](pc::Machine&) { throw std::runtime_error("cable cut"); }, 1,
                           "glytest: cable cut"},
                    Ending{"window_closed", [](pc::Machine&) { throw base::HostClosed{}; }, 0, ""},
                    Ending{"script_ran_out", [](pc::Machine& pc) { pc.WaitKey(); }, 3, ""}),
    [](const testing::TestParamInfo<Ending>& info) { return info.param.what; });

TEST(CommandLine, KeysReachTheProgramAndTheEndSnapshotIsWritten) {
  support::TempDir dir;
  std::string typed;
  const CliRun run = RunCli(
      {"--headless", "--keys", "\"hi\" Enter", "--snapshots", (dir.path() / "shots").string()},
      [&](pc::Machine& pc) {
        // The loop has no exit of its own; WaitKey ends the run once the script is used up. Each
        // key is appended before the next wait, so typed is complete by then.
        for (;;) typed += pc.WaitKey();
      });
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(typed, "hi\r");
  // The end snapshot is due even when the run ends with status 3.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "shots" / "end.json"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "shots" / "end.png"));
}

TEST(CommandLine, KeysFileStartTimeDateAndDisplay) {
  support::TempDir dir;
  std::ofstream(dir.path() / "keys.txt") << "\"ok\"\nEsc\n";
  std::string typed, date;
  // The starting values differ from the expected ones, so a callback that never ran cannot pass.
  double timer = -1;
  pc::Adapter adapter = pc::Adapter::All;
  const CliRun run =
      RunCli({"--headless", "--keys-file", (dir.path() / "keys.txt").string(), "--start-time",
              "23:59:50", "--date", "2026-12-22", "--display", "cga"},
             [&](pc::Machine& pc) {
               timer = pc.Timer();
               date = pc.Date();
               adapter = pc.display().adapter;
               // The key is assigned first and appended second, so the Esc that ends the loop is
               // in typed as well. The line end between the two tokens of the file types nothing.
               for (std::string key; key != "\x1b";) typed += key = pc.WaitKey();
             });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(typed, "ok\x1b");
  // 23:59:50 in seconds since midnight: 23 * 3600 + 59 * 60 + 50 = 86390.
  EXPECT_NEAR(timer, 86390, 0.01);
  // The option takes year-month-day; the program reads month-day-year.
  EXPECT_EQ(date, "12-22-2026");
  EXPECT_EQ(adapter, pc::Adapter::Cga);
}

TEST(CommandLine, NativeProgramsOnlyWithTheOption) {
  for (const bool allowed : {false, true}) {
    std::vector<std::string> args{"--headless"};
    if (allowed) args.emplace_back("--allow-native-programs");
    // Starts as the opposite of the expected value, so the test fails unless the callback sets it.
    bool seen = !allowed;
    const CliRun run = RunCli(args, [&](pc::Machine& pc) { seen = pc.options().nativePrograms; });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(seen, allowed);
  }
}

TEST(CommandLine, SoundLogRecordsEveryTone) {
  support::TempDir dir;
  const auto log = dir.path() / "tones.txt";
  const CliRun run = RunCli({"--headless", "--start-time", "08:00:00", "--sound-log", log.string()},
                            [](pc::Machine& pc) { pc.Beep(); });
  EXPECT_EQ(run.status, 0);
  std::ifstream in(log);
  std::string line;
  std::getline(in, line);
  // The line begins with the time in seconds since midnight: 08:00:00 is 8 * 3600 = 28800.
  EXPECT_EQ(line, "28800.000 800 0.25");
}

// The log's folder is missing, which must be found before the program starts and not at its first
// tone.
TEST(CommandLine, UnwritableSoundLogIsABadCommandLine) {
  bool ran = false;
  const CliRun run = RunCli({"--headless", "--sound-log", "/nonexistent/folder/tones.txt"},
                            [&](pc::Machine&) { ran = true; });
  EXPECT_EQ(run.status, 2);
  EXPECT_FALSE(ran);
  EXPECT_NE(run.err.find("/nonexistent/folder/tones.txt"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace app
