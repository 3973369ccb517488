// Where glyforge's results go: standard output that cannot be written is a failure, and -o
// writes "-" to standard output, writes devices and FIFOs directly (never replacing them),
// and replaces a regular file whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <streambuf>

#include "forge/forge.h"
#include "support/forge_run.h"
#include "support/scenario.h"

namespace forge {
namespace {

using support::ForgeResult;
using support::TempDir;
namespace fs = std::filesystem;

// A standard output on a full disk: every write fails.
class FullDisk : public std::streambuf {
 protected:
  // FullDisk sets up no buffer of its own, so a single character put to the stream comes straight
  // here. Returning eof makes the stream bad, and errno carries the reason a real write would
  // leave.
  int_type overflow(int_type) override {
    errno = ENOSPC;
    return traits_type::eof();
  }
  // Whole strings arrive here. Zero characters taken out of those asked for is how a streambuf
  // reports a failed write, and the ostream turns it into its error state.
  std::streamsize xsputn(const char*, std::streamsize) override {
    errno = ENOSPC;
    return 0;
  }
};

// Runs the command line inside the test process, with FullDisk as standard output and standard
// error kept in a string. The arguments are taken by value because the program name is put in
// front of them and the command line gets writable pointers into them.
ForgeResult RunIntoFullDisk(std::vector<std::string> args) {
  // This has to come before the pointers are collected: inserting at the front moves the strings,
  // and pointers taken earlier would no longer be valid.
  args.insert(args.begin(), "glyforge");
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& a : args) argv.push_back(a.data());
  FullDisk full;
  std::ostream out(&full);
  std::ostringstream err;
  ForgeResult result;
  result.status = RunCommandLine(static_cast<int>(args.size()), argv.data(), Streams{out, err});
  result.err = err.str();
  return result;
}

// QB9V30G0.AGI and its sheet.png in `dir`, for the commands below to read.
void MakeFileAndSheet(const fs::path& dir) {
  // The ASSERTs leave just this helper when they fail, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  ASSERT_EQ(support::RunForge({"make", "-C", dir.string(), "QB9V30G0.AGI"}).status, kDone);
  // The sheet is drawn from the file made one step before, so the order matters. The import
  // command in PrintingCommands reads this sheet.
  ASSERT_EQ(support::RunForge(
                {"sheet", (dir / "QB9V30G0.AGI").string(), "-o", (dir / "sheet.png").string()})
                .status,
            kDone);
}

// Commands that write something to standard output: programs, information, messages about files
// made, help and the version. MakeFileAndSheet must have filled the folder first, or some would
// fail for want of input and not because of the output.
std::vector<std::vector<std::string>> PrintingCommands(const fs::path& file, const fs::path& dir) {
  return {{"basic", file.string()},
          {"info", file.string()},
          {"info", "--json", file.string()},
          {"make", "--mode", "9", "--ranges", "2", "--colours", "1", "-C", dir.string()},
          {"sheet", file.string(), "-o", "-"},
          {"basic", file.string(), "-o", "-"},
          {"basic", file.string(), "--data"},
          {"import", (dir / "sheet.png").string(), "-o", dir.string()},
          {"--help"},
          {"make", "--help"},
          {"--version"}};
}

TEST(StandardOutput, AFailedWriteIsAFailureNamingStandardOutput) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(MakeFileAndSheet(dir.path()));
  for (const std::vector<std::string>& args :
       PrintingCommands(dir.path() / "QB9V30G0.AGI", dir.path())) {
    const ForgeResult result = RunIntoFullDisk(args);
    EXPECT_EQ(result.status, kFailed) << args[0] << " " << args[1];
    EXPECT_TRUE(result.err.starts_with("glyforge: standard output: cannot be written"))
        << args[0] << " " << args[1] << ": " << result.err;
    // One newline means one line of error: the failure is told once, with no second message after
    // it.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
}

// The built program, as a script runs it: > /dev/full.
TEST(StandardOutput, TheProgramIntoDevFullEndsWithStatusOne) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(MakeFileAndSheet(dir.path()));
  const std::string program = (fs::path(GLYFORGE_BINARY_DIR) / "glyforge").string();
  for (const std::vector<std::string>& args :
       PrintingCommands(dir.path() / "QB9V30G0.AGI", dir.path())) {
    // Single quotes keep a path with spaces as one word for the shell.
    std::string line = "'" + program + "'";
    for (const std::string& a : args) line += " '" + a + "'";
    line += " > /dev/full 2> '" + (dir.path() / "err").string() + "'";
    const int status = std::system(line.c_str());
    // std::system returns a wait status, not an exit code, so it is taken apart first. A program
    // ended by a signal fails WIFEXITED and is not mistaken for status 1.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kFailed) << line;
    // The text after the last colon is the system's wording for ENOSPC, so this also checks that
    // the cause of the failed write survives until the message is made.
    EXPECT_NE(support::ReadFile(dir.path() / "err")
                  .find("glyforge: standard output: cannot be written: No space left on device"),
              std::string::npos)
        << line;
  }
}

// PNG bytes would garble a terminal: a sheet onto one is refused, and nothing reaches it.
TEST(StandardOutput, ASheetIsNotWrittenOntoATerminal) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(MakeFileAndSheet(dir.path()));
  // A pseudo-terminal stands in for the screen: the test holds this master side and the shell
  // opens the other side by name. O_NOCTTY keeps it from becoming the controlling terminal of the
  // test process.
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  // The other side can be opened only after grantpt and unlockpt, so both come before the first
  // command runs.
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  const std::string program = (fs::path(GLYFORGE_BINARY_DIR) / "glyforge").string();
  const std::string file = (dir.path() / "QB9V30G0.AGI").string();
  const std::string err = (dir.path() / "err").string();
  // ptsname returns a pointer to storage it may use again, so the name is copied into a string at
  // once.
  const std::string tty = ::ptsname(terminal);
  // Runs a command with its output on the terminal and its errors in a file, which the shell
  // empties on each run. The second run's messages therefore do not mix with the first's.
  const auto run = [&](std::string_view command) {
    const std::string line = "'" + program + "' " + std::string(command) + " '" + file +
                             "' -o - > '" + tty + "' 2> '" + err + "'";
    return std::system(line.c_str());
  };
  int status = run("sheet");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kFailed);
  EXPECT_NE(support::ReadFile(err).find("standard output is a terminal"), std::string::npos)
      << support::ReadFile(err);
  ::fcntl(terminal, F_SETFL, O_NONBLOCK);
  // The terminal was made non-blocking, so a read with nothing to take returns at once. Both 0 and
  // -1 mean that no byte arrived; a positive count would be bytes of the picture.
  std::array<char, 64> shown{};
  EXPECT_LE(::read(terminal, shown.data(), shown.size()), 0) << "the terminal was written";
  // A program is text: it may go to the terminal.
  status = run("basic");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kDone) << support::ReadFile(err);
  ::close(terminal);
}

// Gives each test a fresh folder holding one image file, and the program text expected for it.
// Tests compare what arrives at the output with that text, and list the folder to see that nothing
// else was left there.
class OutputTarget : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the file
    // being there.
    ASSERT_EQ(support::RunForge({"make", "-C", dir.path().string(), "QB2V3CGA.AGI"}).status, kDone);
    // The expected text comes from calling BasicProgram directly, without the command's output
    // code, which is the part under test.
    program = BasicProgram("QB2V3CGA.AGI", ChoiceOfName("QB2V3CGA.AGI"));
  }
  std::string file() const { return (dir.path() / "QB2V3CGA.AGI").string(); }
  TempDir dir;
  std::string program;
};

TEST_F(OutputTarget, DashIsStandardOutput) {
  const ForgeResult basic = support::RunForge({"basic", file(), "-o", "-"});
  EXPECT_EQ(basic.status, kDone) << basic.err;
  EXPECT_EQ(basic.out, program);
  const ForgeResult sheet = support::RunForge({"sheet", file(), "-o", "-"});
  EXPECT_EQ(sheet.status, kDone) << sheet.err;
  // These are the first six bytes of the signature that opens a PNG file. The CR LF in it would be
  // changed by an output that translated line ends.
  EXPECT_TRUE(sheet.out.starts_with("\x89PNG\r\n")) << sheet.out.substr(0, 8);
  // Taken as a file name, "-" would have made a file in the current folder.
  EXPECT_FALSE(fs::exists("-"));
  EXPECT_EQ(support::FolderNames(dir.path()), std::vector<std::string>{"QB2V3CGA.AGI"});
}

TEST_F(OutputTarget, AFifoIsWrittenToItsReaderAndStaysAFifo) {
  const fs::path fifo = dir.path() / "program.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The reader is opened before the command runs, so that the command finds somebody at the other
  // end. Without O_NONBLOCK this open would wait for a writer, which starts only two lines later.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const ForgeResult result = support::RunForge({"basic", file(), "-o", fifo.string()});
  EXPECT_EQ(result.status, kDone) << result.err;
  // The FIFO is read after the command has ended, so the program has to fit in the FIFO's own
  // buffer. The 100 spare bytes let surplus output show up as a difference instead of being cut
  // off.
  std::string got(program.size() + 100, '\0');
  const ssize_t n = ::read(reader, got.data(), got.size());
  ::close(reader);
  // A failed read returns -1; as a size that would be enormous. It becomes an empty string here,
  // and the comparison reports it.
  got.resize(static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
  EXPECT_EQ(got, program);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(OutputTarget, AFifoNobodyReadsIsAnErrorNotAWaitAndStays) {
  const fs::path fifo = dir.path() / "picture.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const char* command : {"sheet", "basic"}) {
    // Nobody has opened the FIFO for reading. A plain blocking open for writing would wait for a
    // reader, and the test would hang here instead of failing.
    const ForgeResult result = support::RunForge({command, file(), "-o", fifo.string()});
    EXPECT_EQ(result.status, kFailed) << command;
    EXPECT_EQ(result.err, "glyforge: " + fifo.string() +
                              ": cannot be written: it is a FIFO that "
                              "nobody reads\n");
    EXPECT_TRUE(fs::is_fifo(fifo));
  }
  EXPECT_EQ(support::FolderNames(dir.path()).size(), 2U);  // no temporary file left
}

TEST_F(OutputTarget, ADeviceIsWrittenAndNeverReplaced) {
  for (const char* command : {"sheet", "basic"}) {
    const ForgeResult result = support::RunForge({command, file(), "-o", "/dev/null"});
    EXPECT_EQ(result.status, kDone) << result.err;
    // A file put in place by renaming would turn the device into a regular file, which a user with
    // rights to /dev could really do.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
  }
}

TEST_F(OutputTarget, ALinkToAFileStaysALinkAndTheFileIsReplaced) {
  fs::create_directory(dir.path() / "real");
  support::WriteFile(dir.path() / "real" / "OLD.BAS", "an older program");
  fs::create_symlink(dir.path() / "real" / "OLD.BAS", dir.path() / "LINK.BAS");
  const ForgeResult result =
      support::RunForge({"basic", file(), "-o", (dir.path() / "LINK.BAS").string()});
  EXPECT_EQ(result.status, kDone) << result.err;
  // Renaming a new file onto the link's own name would have replaced the link and left OLD.BAS
  // with its old text, so both the link and the file behind it are checked.
  EXPECT_TRUE(fs::is_symlink(dir.path() / "LINK.BAS"));
  EXPECT_EQ(support::ReadFile(dir.path() / "real" / "OLD.BAS"), program);
  EXPECT_EQ(support::FolderNames(dir.path() / "real"), std::vector<std::string>{"OLD.BAS"});
}

// A link whose file is not there yet stays a link too: the file is made where it points, as
// make does, and a loop of links is an error that replaces neither.
TEST_F(OutputTarget, ADanglingLinkStaysALinkAndItsFileIsMade) {
  fs::create_directory(dir.path() / "real");
  // The target is relative, so it counts from the folder of the link and not from the current
  // folder of the process.
  fs::create_symlink("real/NEW.BAS", dir.path() / "LINK.BAS");
  const ForgeResult result =
      support::RunForge({"basic", file(), "-o", (dir.path() / "LINK.BAS").string()});
  EXPECT_EQ(result.status, kDone) << result.err;
  EXPECT_EQ(fs::read_symlink(dir.path() / "LINK.BAS"), "real/NEW.BAS");
  EXPECT_EQ(support::ReadFile(dir.path() / "real" / "NEW.BAS"), program);
  EXPECT_EQ(support::FolderNames(dir.path() / "real"), std::vector<std::string>{"NEW.BAS"});

  // Each link points to the other, so following them never arrives at a file. The system reports
  // this as ELOOP, whose wording is expected below.
  fs::create_symlink("LOOP2.BAS", dir.path() / "LOOP1.BAS");
  fs::create_symlink("LOOP1.BAS", dir.path() / "LOOP2.BAS");
  const ForgeResult loop =
      support::RunForge({"basic", file(), "-o", (dir.path() / "LOOP1.BAS").string()});
  EXPECT_EQ(loop.status, kFailed);
  EXPECT_NE(loop.err.find("LOOP1.BAS: cannot be written: Too many levels of symbolic links"),
            std::string::npos)
      << loop.err;
  EXPECT_TRUE(fs::is_symlink(dir.path() / "LOOP1.BAS"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "LOOP2.BAS"));
}

TEST_F(OutputTarget, ARegularFileIsReplacedWhole) {
  // The old content is 100000 bytes long. Written over in place without being cut, the file would
  // keep the x's that lie past the end of the new program.
  support::WriteFile(dir.path() / "PROG.BAS", std::string(100000, 'x'));
  const ForgeResult result =
      support::RunForge({"basic", file(), "-o", (dir.path() / "PROG.BAS").string()});
  EXPECT_EQ(result.status, kDone) << result.err;
  EXPECT_EQ(support::ReadFile(dir.path() / "PROG.BAS"), program);
  EXPECT_EQ(support::FolderNames(dir.path()),
            (std::vector<std::string>{"PROG.BAS", "QB2V3CGA.AGI"}));
}

TEST_F(OutputTarget, TheFileItselfIsNeverTheOutput) {
  // By its own name, another spelling of it, a link to it and a hard link: each is refused
  // before anything is written, and the file stays as it was.
  const std::string before = support::ReadFile(file());
  fs::create_symlink(file(), dir.path() / "LINK.AGI");
  // A hard link is a second name for the same file with no path leading from one to the other, so
  // comparing resolved paths would not find it; the identity of the file does.
  fs::create_hard_link(file(), dir.path() / "HARD.AGI");
  // The extra "." makes a different string for the same file, so comparing the names as text would
  // not be enough.
  const std::string other = (dir.path() / "." / "QB2V3CGA.AGI").string();
  for (const std::string& target :
       {file(), other, (dir.path() / "LINK.AGI").string(), (dir.path() / "HARD.AGI").string()}) {
    for (const char* command : {"sheet", "basic"}) {
      const ForgeResult result = support::RunForge({command, file(), "-o", target});
      // The status is kRefused and not kFailed: the request itself is turned down, unlike an
      // output that was tried and could not be written.
      EXPECT_EQ(result.status, kRefused) << command << " -o " << target;
      EXPECT_NE(result.err.find("itself, which it would replace"), std::string::npos) << result.err;
    }
  }
  // Checked after all eight tries, four targets with two commands each; a single one that wrote
  // would show here.
  EXPECT_EQ(support::ReadFile(file()), before);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "LINK.AGI"));
  EXPECT_EQ(support::FolderNames(dir.path()),
            (std::vector<std::string>{"HARD.AGI", "LINK.AGI", "QB2V3CGA.AGI"}));
}

}  // namespace
}  // namespace forge
