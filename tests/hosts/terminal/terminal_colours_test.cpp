// The PC's exact colours in a terminal whose environment does not say it has 24-bit colour
// (TERM=xterm, no COLORTERM): 24-bit colour where the terminal shows it has it, else its 16
// colours set to the PC's and put back at every ending, signals included; a terminal that
// answers nothing gets its own 16 colours as before.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "hosts/terminal/terminal.h"
#include "pc/display/display.h"
#include "support/pty_terminal.h"

namespace hosts::terminal {
namespace {

constexpr const char* kAttributes = "\x1B[?62;22c";
constexpr const char* kDirectColourBack = "\x1BP1$r0;38:2::1:2:3m\x1B\\";
constexpr const char* kPaletteColour = "\x1B]4;1;rgb:cdcd/0000/0000\x1B\\";
// The PC's blue as the terminal's colour 4, and the palette put back.
constexpr std::string_view kBlueSet = "\x1B]4;4;rgb:00/00/aa\x1B\\";
constexpr std::string_view kPaletteBack = "\x1B]104\x1B\\";

// TERM=xterm, as xterm sets it, for the test's time.
class AsXterm : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* term = std::getenv("TERM");
    if (term != nullptr) savedTerm_ = term;
    ::setenv("TERM", "xterm", 1);
  }
  void TearDown() override {
    if (savedTerm_.empty()) {
      ::unsetenv("TERM");
    } else {
      ::setenv("TERM", savedTerm_.c_str(), 1);
    }
  }

 private:
  std::string savedTerm_;
};

// The menu's white on blue as written.
std::string MenuWritten(support::HostOnPty& terminal) {
  pc::Display d;
  pc::InitDisplay(d, pc::Adapter::All);
  pc::SetColor(d, 15, 1);
  pc::LocateCursor(d, 1, 1, std::nullopt);
  pc::PrintText(d, "Menu");
  return terminal.Written(d);
}

struct ColourCase {
  const char* name;
  std::string answers;  // before the device attributes
  std::string blue;     // the SGR parameters of the blue background
  bool paletteSet;
};

class ColoursByAnswer : public AsXterm, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColoursByAnswer, TheExactPaletteWhereTheTerminalCanShowIt) {
  const ColourCase& c = GetParam();
  support::HostOnPty terminal(25, 80, c.answers + kAttributes, nullptr);
  EXPECT_NE(terminal.SetUp().find("\x1BP$qm"), std::string::npos);
  EXPECT_EQ(terminal.SetUp().find(kBlueSet) != std::string::npos, c.paletteSet);
  const std::string menu = MenuWritten(terminal);
  EXPECT_NE(menu.find(c.blue), std::string::npos) << menu;
  EXPECT_EQ(terminal.Restored().find(kPaletteBack) != std::string::npos, c.paletteSet);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, ColoursByAnswer,
    ::testing::Values(ColourCase{"DirectColourComesBack", kDirectColourBack, "48;2;0;0;170", false},
                      ColourCase{"BothAnswered", std::string(kDirectColourBack) + kPaletteColour,
                                 "48;2;0;0;170", false},
                      ColourCase{"PaletteReadable", kPaletteColour, "\x1B[97;44m", true},
                      ColourCase{"PaletteReadEndedByBell", "\x1B]4;1;rgb:cdcd/0000/0000\a",
                                 "\x1B[97;44m", true},
                      ColourCase{"DirectColourRefused", "\x1BP0$r\x1B\\", "\x1B[97;44m", false},
                      ColourCase{"AnotherColourBack", "\x1BP1$r0;31m\x1B\\", "\x1B[97;44m", false},
                      ColourCase{"NothingAnswered", "", "\x1B[97;44m", false}),
    [](const auto& info) { return std::string(info.param.name); });

// COLORTERM saying 24-bit colour asks nothing of the colours.
TEST_F(AsXterm, ColortermTruecolorAsksNoColours) {
  support::HostOnPty terminal(25, 80, kAttributes, "truecolor");
  EXPECT_EQ(terminal.SetUp().find("\x1BP$qm"), std::string::npos);
  EXPECT_NE(MenuWritten(terminal).find("48;2;0;0;170"), std::string::npos);
}

// The palette is put back when a signal ends the process at once too: a second SIGTERM, with
// the program busy elsewhere.
TEST_F(AsXterm, ThePaletteIsPutBackWhenASignalEndsTheProcess) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  ::unsetenv("COLORTERM");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const auto host = std::move(MakeTerminalHost(slave, slave).host);
    ::raise(SIGTERM);
    ::raise(SIGTERM);
    ::_exit(0);  // not reached: the second signal ends the process
  }
  std::string written;
  bool answered = false;
  for (;;) {
    pollfd fd{master, POLLIN, 0};
    if (::poll(&fd, 1, 3000) <= 0) break;
    char buffer[4096];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    written.append(buffer, static_cast<std::size_t>(n));
    if (!answered && written.find("\x1B[c") != std::string::npos) {
      answered = true;
      const std::string answer = std::string(kPaletteColour) + kAttributes;
      ASSERT_EQ(::write(master, answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
    }
    if (written.find(kPaletteBack) != std::string::npos) break;
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  const std::size_t set = written.find(kBlueSet);
  ASSERT_NE(set, std::string::npos);
  EXPECT_NE(written.find(kPaletteBack, set), std::string::npos);
  ::close(master);
  ::close(slave);
}

}  // namespace
}  // namespace hosts::terminal
