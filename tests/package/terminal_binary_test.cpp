// The built programs in a terminal, driven as a user would: tmux runs them in a terminal of
// a chosen size, sends keys and reads back the screen with its colours. After each program a
// shell prints the terminal's modes, to see that it is left in cooked mode.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "pc/disk/scratch_files.h"
#include "support/small_file_system.h"

namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string RunShell(const std::string& command) {
  std::string output;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return output;
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) {
    output.append(buffer.data(), n);
  }
  return output;
}

// A tmux server of the test's own, with one session running `command` in `folder`.
class TmuxTerminal {
 public:
  TmuxTerminal(const fs::path& folder, const std::string& command, int columns, int rows)
      : socket_("glyforge-test-" + std::to_string(::getpid()) + "-" + std::to_string(++count_)) {
    const std::string script =
        "cd " + Quote(folder.string()) + " && " + command + "; echo EXIT=$?; stty -a; sleep 600";
    RunShell(Tmux() + " new-session -d -x " + std::to_string(columns) + " -y " +
             std::to_string(rows) + " -e COLORTERM= " + Quote("sh -c " + Quote(script)));
  }
  ~TmuxTerminal() { RunShell(Tmux() + " kill-server 2>/dev/null"); }
  TmuxTerminal(const TmuxTerminal&) = delete;
  TmuxTerminal& operator=(const TmuxTerminal&) = delete;

  void Keys(const std::string& keys) { RunShell(Tmux() + " send-keys -t 0 " + keys); }
  // A tmux option of the window, as `set-window-option` sets it.
  void WindowOption(const std::string& option) {
    RunShell(Tmux() + " set-window-option -t 0 " + option);
  }
  void Resize(int columns, int rows) {
    RunShell(Tmux() + " resize-window -t 0 -x " + std::to_string(columns) + " -y " +
             std::to_string(rows));
  }
  // Send a signal to the program (the child of the pane's shell).
  void Signal(const std::string& name) {
    const std::string shell = RunShell(Tmux() + " display-message -p -t 0 '#{pane_pid}'");
    RunShell("kill -" + name + " $(pgrep -P " + std::to_string(std::atoi(shell.c_str())) + ")");
  }
  std::string Title() { return RunShell(Tmux() + " display-message -p -t 0 '#{pane_title}'"); }
  std::string Screen(bool colours = false) {
    return RunShell(Tmux() + " capture-pane -p " + (colours ? "-e " : "") + "-t 0");
  }
  // The screen once it shows `text`, or as it is when that has not come after a long wait.
  std::string WaitFor(const std::string& text, bool colours = false) {
    std::string screen;
    for (int tries = 0; tries < 200; ++tries) {
      screen = Screen(colours);
      if (screen.find(text) != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return screen;
  }

 private:
  std::string Tmux() const { return "tmux -L " + socket_ + " -f /dev/null"; }
  std::string socket_;
  static inline int count_ = 0;
};

// The line of `screen` that holds `text`.
std::string LineWith(const std::string& screen, const std::string& text) {
  const auto at = screen.find(text);
  if (at == std::string::npos) return {};
  const auto start = screen.rfind('\n', at);
  const auto end = screen.find('\n', at);
  return screen.substr(start == std::string::npos ? 0 : start + 1,
                       end == std::string::npos ? std::string::npos : end - start - 1);
}

// Whether `stty -a` output shows the flag set (named alone, not as "-flag").
bool FlagOn(const std::string& stty, const std::string& flag) {
  for (auto at = stty.find(flag); at != std::string::npos; at = stty.find(flag, at + 1)) {
    const bool startsWord = at == 0 || stty[at - 1] == ' ' || stty[at - 1] == '\n';
    const std::size_t end = at + flag.size();
    const bool endsWord = end == stty.size() || stty[end] == ' ' || stty[end] == '\n';
    if (startsWord && endsWord) return true;
  }
  return false;
}

// Expects `stty -a` output to show each of these flags set.
void ExpectFlagsOn(const std::string& stty, std::initializer_list<const char*> flags) {
  for (const char* flag : flags) {
    EXPECT_TRUE(FlagOn(stty, flag)) << flag << "\n" << stty;
  }
}

// Leaves the maker's start-up screen by a key and waits for its menu; the menu's screen.
std::string ToTheMenu(TmuxTerminal& terminal) {
  terminal.WaitFor("Press any key");
  terminal.Keys("Space");
  return terminal.WaitFor("QUIT");
}

// Quits the maker from its menu, answering its question yes.
void QuitFromTheMenu(TmuxTerminal& terminal) {
  terminal.Keys("q");
  terminal.WaitFor("Quit for sure?");
  terminal.Keys("y");
}

class TerminalBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    if (RunShell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    std::string folder = (fs::temp_directory_path() / "glyforge-term-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    folder_ = folder;
  }
  void TearDown() override {
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
  }
  static std::string Program(const char* name, const std::string& keys = "") {
    std::string command = Quote((fs::path(GLYFORGE_BINARY_DIR) / name).string()) + " --terminal";
    return keys.empty() ? command : command + " --keys " + Quote(keys);
  }
  // The demonstration folder's files (without the tour, which would open the viewer).
  bool CopyDisk() {
    const fs::path disk = fs::path(GLYFORGE_BINARY_DIR) / "disk";
    if (!fs::exists(disk / "QB9V300G.AGI")) return false;
    for (const auto& entry : fs::directory_iterator(disk)) {
      if (entry.path().filename() != "GLYTOUR.COM")
        fs::copy(entry.path(), folder_ / entry.path().filename());
    }
    return true;
  }
  fs::path folder_;
};

TEST_F(TerminalBinary, MakerMenuIsReadableCentredAndTheBarMoves) {
  TmuxTerminal terminal(folder_, Program("glystart"), 100, 30);
  const std::string menu = ToTheMenu(terminal);
  EXPECT_NE(menu.find("Program GLYFORGE, ver 1.00"), std::string::npos) << menu;
  // 80 columns in a terminal of 100: ten blank columns on the left.
  const std::string box = LineWith(menu, "CREATE AN .AGI FILE");
  EXPECT_NE(box.find("\u2551 CREATE AN .AGI FILE \u2551"), std::string::npos) << box;  // ║
  EXPECT_EQ(box.find("\u2551"), 37U) << box;

  // The bar (black on cyan) is on the first item, and after Down on the second. tmux's
  // terminfo counts 256 colours, so cyan comes as the cube's nearest (37); 46 and 24-bit
  // are the same bar in other terminals.
  const auto barOn = [](const std::string& line) {
    return line.find("46m") != std::string::npos || line.find("48;5;37m") != std::string::npos ||
           line.find("48;2;0;170;170m") != std::string::npos;
  };
  std::string coloured = terminal.WaitFor("UIT", true);
  EXPECT_TRUE(barOn(LineWith(coloured, "REATE AN .AGI FILE")));
  EXPECT_FALSE(barOn(LineWith(coloured, "NALYZE A FILENAME")));
  terminal.Keys("Down");
  for (int tries = 0; tries < 100 && !barOn(LineWith(coloured, "NALYZE A FILENAME")); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    coloured = terminal.Screen(true);
  }
  EXPECT_FALSE(barOn(LineWith(coloured, "REATE AN .AGI FILE")));
  EXPECT_TRUE(barOn(LineWith(coloured, "NALYZE A FILENAME")));
}

TEST_F(TerminalBinary, QuittingLeavesTheTerminalInCookedMode) {
  TmuxTerminal terminal(folder_, Program("glystart"), 100, 30);
  ToTheMenu(terminal);
  QuitFromTheMenu(terminal);
  const std::string after = terminal.WaitFor("iexten");  // the line of stty -a with the local modes
  EXPECT_NE(after.find("EXIT=0"), std::string::npos) << after;
  ExpectFlagsOn(after, {"icanon", "echo", "isig", "opost", "icrnl"});
}

// Ctrl+C at a menu that has no use for it ends the program: status 0, the terminal cooked.
TEST_F(TerminalBinary, CtrlCAtTheMenuEndsTheProgram) {
  TmuxTerminal terminal(folder_, Program("glystart"), 100, 30);
  ToTheMenu(terminal);
  terminal.Keys("C-c");
  const std::string after = terminal.WaitFor("iexten");
  EXPECT_NE(after.find("EXIT=0"), std::string::npos) << after;
  ExpectFlagsOn(after, {"icanon", "echo", "isig", "opost", "icrnl"});
}

// A terminal without an alternate screen (GNU screen as it comes, tmux with the option off)
// is left clear, not showing the program's last screen under the shell.
TEST_F(TerminalBinary, ATerminalWithoutAnAlternateScreenIsLeftClear) {
  TmuxTerminal terminal(folder_, "sleep 1; " + Program("glystart"), 100, 30);
  terminal.WindowOption("alternate-screen off");
  ToTheMenu(terminal);
  QuitFromTheMenu(terminal);
  const std::string after = terminal.WaitFor("EXIT=");
  EXPECT_NE(after.find("EXIT=0"), std::string::npos) << after;
  EXPECT_EQ(after.find("Thank you!"), std::string::npos) << after;  // the parting screen
}

TEST_F(TerminalBinary, TerminationBySignalLeavesTheTerminalInCookedMode) {
  TmuxTerminal terminal(folder_, Program("glystart"), 100, 30);
  terminal.WaitFor("Press any key");
  terminal.Signal("TERM");
  const std::string after = terminal.WaitFor("iexten");  // the line of stty -a with the local modes
  ExpectFlagsOn(after, {"icanon", "echo", "isig"});
}

// On a full disk the listing makes its probe file, cannot write the listing, and waits with
// its notice while the probe is there: the screen from which an end must still tidy up. The
// probe is a scratch file of the program's (hidden, named for its process).
bool HoldsScratchFiles(const fs::path& folder) {
  for (const auto& e : fs::directory_iterator(folder))
    if (pc::IsScratchFileName(e.path().filename().string())) return true;
  return false;
}

void ReachTheFullDiskNotice(TmuxTerminal& terminal, const fs::path& folder) {
  terminal.WaitFor("Press any key");  // the folder has no general information
  terminal.Keys("Space");
  const std::string notice = terminal.WaitFor("Disk is full.");
  ASSERT_NE(notice.find("Disk is full."), std::string::npos) << notice;
  ASSERT_TRUE(HoldsScratchFiles(folder));
}

// A signal that asks the end (from `kill`), or Ctrl+C typed, ends the run as closing the
// window does: status 0, the scratch file gone, the terminal put back.
TEST_F(TerminalBinary, AnEndAskedBySignalWhileANoticeWaitsRemovesTheScratchFile) {
  for (const char* signal : {"TERM", "HUP", "INT", "C-c"}) {
    SCOPED_TRACE(signal);
    support::SmallFileSystem disk("size=64k");
    if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    disk.Fill();
    TmuxTerminal terminal(disk.path(), Program("glystart"), 100, 30);
    ASSERT_NO_FATAL_FAILURE(ReachTheFullDiskNotice(terminal, disk.path()));
    if (std::string_view(signal) == "C-c") {
      terminal.Keys(signal);
    } else {
      terminal.Signal(signal);
    }
    const std::string after = terminal.WaitFor("iexten");
    EXPECT_NE(after.find("EXIT=0"), std::string::npos) << after;
    ExpectFlagsOn(after, {"icanon", "echo", "isig"});
    EXPECT_FALSE(HoldsScratchFiles(disk.path()));
  }
}

// The terminal itself goes away (its window closed): the run ends the same way, and writing
// to a terminal that is gone neither blocks nor stops the way out. The shell outlives the
// hang-up to write down the status, then ends.
TEST_F(TerminalBinary, ATerminalThatHangsUpWhileANoticeWaitsLeavesNoScratchFile) {
  support::SmallFileSystem disk("size=64k");
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  disk.Fill();
  const fs::path status = folder_ / "status";
  {
    TmuxTerminal terminal(
        disk.path(),
        "trap '' HUP; " + Program("glystart") + "; echo $? >" + Quote(status.string()) + "; exit",
        100, 30);
    ASSERT_NO_FATAL_FAILURE(ReachTheFullDiskNotice(terminal, disk.path()));
  }  // the terminal is closed
  std::string written;
  for (int tries = 0; tries < 200 && written.find('\n') == std::string::npos; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    written = support::ReadFile(status);
  }
  EXPECT_EQ(written, "0\n");
  EXPECT_FALSE(HoldsScratchFiles(disk.path()));
}

TEST_F(TerminalBinary, SmallTerminalAsksToBeEnlargedAndRedrawsWhenItIs) {
  TmuxTerminal terminal(folder_, Program("glystart"), 70, 20);
  const std::string small = terminal.WaitFor("at least 80 columns by 25 rows");
  EXPECT_NE(small.find("at least 80 columns by 25 rows"), std::string::npos) << small;
  terminal.Resize(90, 28);
  const std::string large = terminal.WaitFor("Press any key");
  EXPECT_NE(large.find("Press any key"), std::string::npos) << large;
}

TEST_F(TerminalBinary, ViewerGraphicsScreenIsDrawnInBlockSymbols) {
  if (!CopyDisk()) GTEST_SKIP() << "the demonstration folder is not built";
  TmuxTerminal terminal(folder_, Program("glyviewr"), 100, 30);
  terminal.WaitFor("or press <Q> TO QUIT");
  terminal.Keys("c");
  // The block elements U+2580-U+259F, as UTF-8: E2 96 80 to E2 96 9F.
  int blocks = 0;
  for (int tries = 0; tries < 200 && blocks < 200; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string screen = terminal.Screen();
    blocks = 0;
    for (std::size_t i = 0; i + 2 < screen.size(); ++i) {
      if (screen[i] == '\xE2' && screen[i + 1] == '\x96' &&
          static_cast<unsigned char>(screen[i + 2]) >= 0x80 &&
          static_cast<unsigned char>(screen[i + 2]) <= 0x9F) {
        ++blocks;
      }
    }
  }
  EXPECT_GE(blocks, 200) << terminal.Screen();
}

// In a terminal without pixel graphics (tmux is one) a graphics screen is drawn in block
// symbols, and what the program printed on it reads as text.
TEST_F(TerminalBinary, MakersQuestionAndReviewOnGraphicsScreensReadAsText) {
  if (!CopyDisk()) GTEST_SKIP() << "the demonstration folder is not built";
  TmuxTerminal terminal(folder_, Program("glystart", "Esc \"c\" Space Enter Space Enter"), 100, 30);
  const std::string question = terminal.WaitFor("for sure?");
  EXPECT_NE(question.find("Create file QB92000G.AGI for sure? (Y/N)"), std::string::npos)
      << question;
  terminal.Keys("y");
  terminal.WaitFor("Review the file?");
  terminal.Keys("y");
  const std::string review = terminal.WaitFor("Press any key.");
  const std::string title = LineWith(review, "File QB92000G.AGI");
  EXPECT_NE(title.find("High-intensity White foreground for SCREEN 9, 25-row"), std::string::npos)
      << review;
  EXPECT_NE(review.find("Press any key."), std::string::npos) << review;
}

// SCREEN 9 with 43 rows in a terminal of 30: the terminal is asked for 43 rows, and once it
// has them the question reads on its own row.
TEST_F(TerminalBinary, TallGraphicsGridInAShorterTerminalKeepsItsQuestion) {
  if (!CopyDisk()) GTEST_SKIP() << "the demonstration folder is not built";
  TmuxTerminal terminal(folder_, Program("glystart", "Esc \"c\" Down Space Enter Space Enter"), 100,
                        30);
  const std::string notice = terminal.WaitFor("by 43 rows");
  EXPECT_NE(notice.find("Please make the terminal at least 80 columns by 43 rows."),
            std::string::npos)
      << notice;
  terminal.Resize(100, 45);
  const std::string question = terminal.WaitFor("for sure?");
  EXPECT_NE(question.find("Create file QBP2000G.AGI for sure? (Y/N)"), std::string::npos)
      << question;
}

// A "y" typed while the notice hides the question "Create file ... for sure?" is not its
// answer: once the terminal is large enough the question waits, and no file was made.
TEST_F(TerminalBinary, AKeyTypedBehindTheNoticeMakesNoFile) {
  if (!CopyDisk()) GTEST_SKIP() << "the demonstration folder is not built";
  TmuxTerminal terminal(folder_, Program("glystart", "Esc \"c\" Down Space Enter Space Enter"), 100,
                        30);
  const std::string notice = terminal.WaitFor("by 43 rows");
  EXPECT_NE(notice.find("Keys typed until then are ignored."), std::string::npos) << notice;
  terminal.Keys("y");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  terminal.Resize(100, 45);
  const std::string question = terminal.WaitFor("for sure?");
  EXPECT_NE(question.find("Create file QBP2000G.AGI for sure? (Y/N)"), std::string::npos)
      << question;
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(fs::exists(folder_ / "QBP2000G.AGI"));
  EXPECT_NE(terminal.Screen().find("for sure?"), std::string::npos);
}

TEST_F(TerminalBinary, ViewersMissingFileMessageReadsAsText) {
  TmuxTerminal terminal(folder_, Program("glyviewr", "\"d\""), 100, 30);
  const std::string message =
      "Unable to find file QBPV300G.AGI.  Press <R> TO RETRY, any other key to exit.";
  const std::string screen = terminal.WaitFor(message);
  EXPECT_NE(screen.find(message), std::string::npos) << screen;
}

// Started without a host option in a terminal: the terminal serves. A display named with no
// X server behind it costs one line of note, which stays once the program has ended.
TEST_F(TerminalBinary, AutomaticChoiceFallsBackToTheTerminalAndSaysWhy) {
  struct Start {
    std::string display;
    bool noted;
  };
  for (const Start& start : {Start{"", false}, Start{"DISPLAY=:99", true}}) {
    SCOPED_TRACE(start.display);
    const std::string program = Quote((fs::path(GLYFORGE_BINARY_DIR) / "glystart").string());
    TmuxTerminal terminal(folder_,
                          "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + start.display +
                              " " + program + " --keys 'Esc'",
                          100, 30);
    EXPECT_NE(terminal.WaitFor("QUIT").find("CREATE AN .AGI FILE"), std::string::npos);
    terminal.Keys("q");
    terminal.WaitFor("Quit for sure?");
    terminal.Keys("y");
    const std::string after = terminal.WaitFor("EXIT=");
    EXPECT_NE(after.find("EXIT=0"), std::string::npos) << after;
    EXPECT_EQ(after.find("glystart: no window: no display to show a window on (DISPLAY=:99)") !=
                  std::string::npos,
              start.noted)
        << after;
  }
}

// The questions that find out what the terminal shows leave nothing behind: no title, no
// text on the screen after the program.
TEST_F(TerminalBinary, ProbingTheTerminalLeavesNoTrace) {
  TmuxTerminal terminal(folder_, Program("glystart", "Esc \"q\" \"y\""), 100, 30);
  const std::string after = terminal.WaitFor("EXIT=");
  EXPECT_NE(after.find("EXIT=0"), std::string::npos) << after;
  const std::string title = terminal.Title();
  for (const char* trace : {"Gi=", "AAAA", "16t", "[c"}) {
    EXPECT_EQ(title.find(trace), std::string::npos) << title;
    EXPECT_EQ(after.find(trace), std::string::npos) << after;
  }
}

}  // namespace
