// The command interpreter: parsing a command line, finding NAME.COM/.EXE/.BAT, and what it
// does with a document, a native program, a DOS program and no program at all.
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "pc/dos/private/interpreter.h"
#include "pc/machine.h"
#include "support/scenario.h"

namespace pc {
namespace {

namespace fs = std::filesystem;
using support::ReadFile;

// Puts program files into a temporary folder, runs shell commands on a machine there and looks at
// the traces they leave. ShellTest::Run builds a new machine with a script of keys, while the host
// outlives it and records row 25 and the suspensions. A test then reads the host's records, the
// final display and the files in the folder. The CommandLines tests need no machine and call the
// parser and the classifier directly. Files and the nativePrograms switch have to be set before
// Run, which copies the switch into the machine's options.
void WriteFile(const fs::path& path, std::string_view bytes, bool executable = false) {
  // The stream closes with this statement. A program file still open for writing could not be
  // started on Linux.
  std::ofstream(path, std::ios::binary) << bytes;
  if (executable) fs::permissions(path, fs::perms::owner_exec, fs::perm_options::add);
}

// Keeps row 25 of every screen handed over, and counts the suspensions around children.
class RecordingHost : public hosts::headless::HeadlessHost {
 public:
  // Notices are gone from row 25 when the shell returns, so the final display cannot prove them;
  // each presented state is kept instead.
  void Present(const Display& display) override {
    hosts::headless::HeadlessHost::Present(display);
    rows.push_back(support::RowText(display, 25));
  }
  void Suspend() override { ++suspends; }
  void Resume() override { ++resumes; }
  // Searches everything since rows was last cleared, so a test with several cases has to clear it
  // between them or an earlier notice would count again.
  bool Showed(std::string_view text) const {
    return std::any_of(rows.begin(), rows.end(),
                       [&](const std::string& r) { return r.find(text) != std::string::npos; });
  }
  std::vector<std::string> rows;
  int suspends = 0, resumes = 0;
};

class ShellTest : public ::testing::Test {
 protected:
  fs::path At(std::string_view name) const { return dir.path() / std::string(name); }
  // Runs `program` on a fresh machine in the folder; true when it returned.
  bool Run(const std::string& keys, const std::function<void(Machine&)>& program) {
    MachineOptions options;
    options.directory = dir.path();
    options.keys = ParseKeyScript(keys);
    options.nativePrograms = nativePrograms;
    // The machine stays in the fixture after the run so that a test can look at its display. The
    // host is the same for each run, and its counts and rows go on from the last one.
    pc = std::make_unique<Machine>(host, std::move(options));
    try {
      program(*pc);
      return true;
    } catch (const base::ScriptExhausted&) {
      // The program asked for a key after the script had ended. Tests with an empty script use
      // this result to show that a notice waits for a key.
      return false;
    }
  }
  support::TempDir dir;
  bool nativePrograms = false;  // --allow-native-programs
  // The host is declared before the machine that uses it, so it is destroyed after it.
  RecordingHost host;
  std::unique_ptr<Machine> pc;
};

TEST(CommandLines, WordsAndRedirection) {
  struct Case {
    std::string_view line;
    std::string program;
    std::vector<std::string> arguments;
    std::optional<std::string> output;
    bool append;
  };
  // A redirection needs no blanks around it, and a slash begins an argument even without one, as
  // in DIR/W. Characters special to a Unix shell are plain text here. An empty line is valid and
  // has an empty program name.
  const std::vector<Case> cases{
      {"GLYFINFO", "GLYFINFO", {}, std::nullopt, false},
      {"  DIR QB??????.AGI > G$LY$LST.TMP ", "DIR", {"QB??????.AGI"}, "G$LY$LST.TMP", false},
      {"dir qb*.agi>>list.txt", "dir", {"qb*.agi"}, "list.txt", true},
      {"DIR/W", "DIR", {"/W"}, std::nullopt, false},
      {"PROG a;b $(x) `y` 'z'", "PROG", {"a;b", "$(x)", "`y`", "'z'"}, std::nullopt, false},
      {"", "", {}, std::nullopt, false},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseCommandLine(c.line);
    // Stops at a failed parse, because the lines below read the optional's value.
    ASSERT_TRUE(parsed.has_value()) << c.line;
    EXPECT_EQ(parsed->program, c.program) << c.line;
    EXPECT_EQ(parsed->arguments, c.arguments) << c.line;
    EXPECT_EQ(parsed->output, c.output) << c.line;
    EXPECT_EQ(parsed->append, c.append) << c.line;
  }
  // A redirection needs a target, and pipes and input redirection are refused as a whole instead
  // of being run in part.
  for (std::string_view bad : {"DIR >", "DIR > ", "DIR | MORE", "SORT < IN.TXT"})
    EXPECT_FALSE(ParseCommandLine(bad).has_value()) << bad;
}

TEST(CommandLines, WhatAProgramFileIs) {
  struct Case {
    std::string head;
    bool executable;
    ProgramKind kind;
  };
  // The content decides first: a document stays one even with the run bit. A known native head
  // counts only together with that bit, and everything else is a DOS program, the empty file
  // included. The literal is split after \x7F because the E of ELF is a hex digit too.
  const std::vector<Case> cases{
      {"\x7F"
       "ELF\x02\x01",
       true, ProgramKind::Native},
      {"#!/bin/sh\n", true, ProgramKind::Native},
      {"#!/bin/sh\n", false, ProgramKind::Dos},  // no run bit: not ours to start
      {"\x7F"
       "ELF",
       false, ProgramKind::Dos},
      {"GLYFORGE DOCUMENT\r\nTitle\r\n", false, ProgramKind::Document},
      {"GLYFORGE DOCUMENT\nTitle\n", true, ProgramKind::Document},
      {std::string("MZ\x90\x00\x03", 5), false, ProgramKind::Dos},  // with its NUL
      {"\xE9\x10\x01", true, ProgramKind::Dos},
      {"", false, ProgramKind::Dos},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyProgram(c.head, c.executable), c.kind) << c.head;
}

TEST_F(ShellTest, ProgramsAreLookedForAsComExeThenBatInAnyCase) {
  Disk disk;
  disk.directory = dir.path();
  EXPECT_FALSE(FindProgram(disk, "GLYTOUR").has_value());
  // The files arrive in reverse order of preference, so each new one has to win over those already
  // there: BAT, then EXE, then COM.
  WriteFile(At("glytour.bat"), "GLYFORGE DOCUMENT\n");
  EXPECT_EQ(FindProgram(disk, "GLYTOUR")->entry.name, "glytour.bat");
  WriteFile(At("GLYTOUR.EXE"), "MZ");
  EXPECT_EQ(FindProgram(disk, "glytour")->entry.name, "GLYTOUR.EXE");
  WriteFile(At("GlyTour.Com"), "MZ");
  EXPECT_EQ(FindProgram(disk, "GLYTOUR")->entry.name, "GlyTour.Com");
  // A name with its extension skips that order and finds the BAT although COM and EXE exist.
  EXPECT_EQ(FindProgram(disk, "GLYTOUR.BAT")->kind, ProgramKind::Document);
  WriteFile(At("GLYTOUR.TXT"), "GLYFORGE DOCUMENT\n");
  EXPECT_FALSE(FindProgram(disk, "GLYTOUR.TXT").has_value());  // not a program's extension
  // A folder is not a program, even with a fitting name.
  fs::create_directory(At("SUB.COM"));
  EXPECT_FALSE(FindProgram(disk, "SUB").has_value());
  for (std::string_view outside : {"../GLYTOUR", "/bin/ls", "A/B", "..", ""})
    EXPECT_FALSE(FindProgram(disk, outside).has_value()) << outside;
}

TEST_F(ShellTest, ADocumentProgramIsShownByThePagerUntilEsc) {
  WriteFile(At("glyfinfo.com"),
            "GLYFORGE DOCUMENT\r\nGeneral information\r\nFirst page\r\n\fSecond page\r\n");
  // The second key ends the pager. Were it still waiting after Esc, the script would run out and
  // Run would return false.
  EXPECT_TRUE(Run("PgDn Esc", [](Machine& pc) { pc.Shell("GLYFINFO"); }));
  EXPECT_TRUE(host.Showed("Page 1 of 2"));
  EXPECT_TRUE(host.Showed("Page 2 of 2"));
  EXPECT_TRUE(support::HasTextAt(pc->display(), 3, 2, "Second page"));
  // A document is shown by the machine itself, so the host never gives up the screen.
  EXPECT_EQ(host.suspends, 0);
}

TEST_F(ShellTest, ANativeProgramRunsInTheFolderWithItsArgumentsVerbatim) {
  nativePrograms = true;
  // The script writes each argument in brackets on its own line, which shows where one ends and
  // the next begins, and then the folder it runs in.
  WriteFile(At("GLYTOUR.COM"),
            "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > OUT.TXT\npwd >> OUT.TXT\n", true);
  // Passed through a shell, the second argument would be split at the semicolon and create the
  // file PWNED, and $(x) would be replaced by a command's output.
  EXPECT_TRUE(Run("", [](Machine& pc) { pc.Shell("glytour one a;touch${IFS}PWNED $(x)"); }));
  // The path is compared with its links resolved, since the temporary folder may itself be reached
  // through one.
  EXPECT_EQ(ReadFile(At("OUT.TXT")),
            "[one]\n[a;touch${IFS}PWNED]\n[$(x)]\n" + fs::canonical(dir.path()).string() + "\n");
  EXPECT_FALSE(fs::exists(At("PWNED")));
  EXPECT_EQ(host.suspends, 1);
  EXPECT_EQ(host.resumes, 1);
}

TEST_F(ShellTest, ANativeProgramsOutputCanBeRedirectedIntoTheFolder) {
  nativePrograms = true;
  WriteFile(At("HELLO.EXE"), "#!/bin/sh\necho hello\n", true);
  EXPECT_TRUE(Run("", [](Machine& pc) {
    // The first command creates the file and the second adds to it, so the greeting has to be
    // there twice.
    pc.Shell("HELLO > HELLO.TXT");
    pc.Shell("HELLO >> HELLO.TXT");
  }));
  EXPECT_EQ(ReadFile(At("HELLO.TXT")), "hello\nhello\n");
}

TEST_F(ShellTest, ANativeProgramThatCannotStartSaysSo) {
  nativePrograms = true;
  // The head and the run bit make this a native program, but its interpreter does not exist, so
  // the failure comes only at the start itself.
  WriteFile(At("BROKEN.COM"), "#!/nonexistent/interpreter\n", true);
  EXPECT_TRUE(Run("Enter", [](Machine& pc) { pc.Shell("BROKEN"); }));
  EXPECT_TRUE(host.Showed("BROKEN.COM cannot be started.  Press any key."));
  // The host must get the screen back after a failed start too, or the notice could not be shown.
  EXPECT_EQ(host.resumes, 1);
}

// A folder someone else prepared: a native program under a document's name runs only when
// the user asks for it and has allowed native programs; at start-up never.
TEST_F(ShellTest, ANativeProgramRunsOnlyWhenAskedForAndAllowed) {
  constexpr std::string_view kRefused =
      "GLYFINFO.COM is a program, not a document.  Press any key.";
  // The script's only act is to create the file RAN, which serves as proof that it ran.
  WriteFile(At("GLYFINFO.COM"), "#!/bin/sh\n: > RAN\n", true);
  struct Case {
    bool allowed;
    ShellStart start;
    bool runs, refused;
  };
  // The switch and the kind of start are tried in all four combinations. Only an asked start with
  // the switch on runs the program, and only an asked start without it shows the notice; an
  // automatic start stays silent either way.
  for (const Case& c : {Case{false, ShellStart::Asked, false, true},
                        Case{false, ShellStart::Automatic, false, false},
                        Case{true, ShellStart::Automatic, false, false},
                        Case{true, ShellStart::Asked, true, false}}) {
    const std::string what =
        fmt::format("allowed {} automatic {}", c.allowed, c.start == ShellStart::Automatic);
    // The traces of the case before are removed. The suspensions keep counting, so they are
    // compared as a difference.
    fs::remove(At("RAN"));
    host.rows.clear();
    const int suspends = host.suspends;
    nativePrograms = c.allowed;
    EXPECT_TRUE(Run("Enter", [&](Machine& pc) { pc.Shell("GLYFINFO", c.start); })) << what;
    EXPECT_EQ(fs::exists(At("RAN")), c.runs) << what;
    EXPECT_EQ(host.suspends - suspends, c.runs ? 1 : 0) << what;
    EXPECT_EQ(host.Showed(kRefused), c.refused) << what;
  }
  nativePrograms = false;
  EXPECT_FALSE(Run("", [](Machine& pc) { pc.Shell("GLYFINFO"); })) << "the notice waits";
}

TEST_F(ShellTest, ALinkToANativeProgramIsRefusedLikeTheProgram) {
  fs::create_symlink("/bin/true", At("GLYFINFO.COM"));
  // One Enter is enough for both commands because the automatic start shows no notice. If it
  // waited as well, the second wait would find no key and Run would return false.
  EXPECT_TRUE(Run("Enter", [](Machine& pc) {
    pc.Shell("GLYFINFO", ShellStart::Automatic);
    pc.Shell("GLYFINFO");
  }));
  EXPECT_TRUE(host.Showed("GLYFINFO.COM is a program, not a document.  Press any key."));
  EXPECT_EQ(host.suspends, 0);
}

TEST_F(ShellTest, ADocumentSwappedForAFifoNeitherHangsNorRuns) {
  WriteFile(At("GLYFINFO.COM"), "GLYFORGE DOCUMENT\nTitle\nText\n");
  EXPECT_TRUE(Run("Enter", [](Machine& pc) {
    // The hook replaces the file after it was found and before it is opened. Opening a FIFO for
    // reading normally blocks until someone writes to it, so a plain open would hang the test
    // here. The lambda returns nothing, as ASSERT_EQ requires.
    pc.disk().beforeOpen = [](const fs::path& path) {
      fs::remove(path);
      ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
    };
    pc.Shell("GLYFINFO");
  }));
  EXPECT_EQ(host.suspends, 0);
}

TEST_F(ShellTest, ADosProgramGetsANoticeAndAKeyWaitThenRow25ComesBack) {
  // These bytes match neither the document marker nor a native head, and the file has no run bit,
  // so it counts as a DOS program.
  WriteFile(At("PUTTUTR.COM"), std::string("\xB4\x09\xBA\x0C\x01\xCD\x21", 7));
  EXPECT_TRUE(Run("Enter", [](Machine& pc) {
    // Row 25 is filled and the cursor is placed elsewhere first, because the notice overwrites
    // that row and has to restore both afterwards.
    pc.Locate(25, 1);
    pc.Print("subtitle on row 25");
    pc.Locate(3, 4);
    pc.Shell("PUTTUTR");
    EXPECT_EQ(pc.Csrlin(), 3);
    EXPECT_EQ(pc.Pos(), 4);
  }));
  EXPECT_TRUE(host.Showed("PUTTUTR.COM is a DOS program and cannot run here.  Press any key."));
  EXPECT_TRUE(support::HasTextAt(pc->display(), 25, 1, "subtitle on row 25"));
  EXPECT_FALSE(Run("", [](Machine& pc) { pc.Shell("PUTTUTR"); }));  // it waits for the key
}

TEST_F(ShellTest, NoSuchProgramSaysBadCommandForAMoment) {
  // A name that is not found, a path leading out of the folder and a line that does not parse all
  // end in the same message.
  for (std::string_view line : {"NOSUCH", "../NOSUCH", "/bin/ls", "DIR | MORE", "A/B C"}) {
    host.rows.clear();
    const double before = host.elapsed();
    EXPECT_TRUE(Run("", [&](Machine& pc) { pc.Shell(line); })) << line;
    EXPECT_TRUE(host.Showed("Bad command or file name")) << line;
    // No keys are scripted, so the message has to leave by itself after a pause. The host's clock
    // runs on over the cases, which is why the difference is taken.
    EXPECT_GE(host.elapsed() - before, 2.0) << line;
    EXPECT_EQ(support::RowText(pc->display(), 25), std::string(80, ' ')) << line;
  }
  EXPECT_TRUE(Run("", [](Machine& pc) { pc.Shell(""); }));  // nothing to run
  // None of these lines may create a file, not even the one with the pipe.
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace pc
