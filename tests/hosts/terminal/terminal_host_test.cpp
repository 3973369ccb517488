// The terminal host on a pseudo-terminal: keys typed reach the program, the screen is
// written once, tones ring the bell sparingly, and the terminal's modes are put back around
// a child program and at the end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/basic_error.h"
#include "hosts/terminal/terminal.h"
#include "pc/display/display.h"

namespace hosts::terminal {
namespace {

class TerminalHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    ::fcntl(master_, F_SETFL, O_NONBLOCK);
    ASSERT_EQ(::tcgetattr(slave_, &before_), 0);
    host_ = std::move(MakeTerminalHost(slave_, slave_).host);
    ASSERT_NE(host_, nullptr);
    Output();  // the set-up and the questions to the terminal
  }
  void TearDown() override {
    host_.reset();
    ::close(master_);
    ::close(slave_);
  }

  // Everything the host has written so far.
  std::string Output() const {
    std::string out;
    char buffer[4096];
    for (;;) {
      pollfd fd{master_, POLLIN, 0};
      if (::poll(&fd, 1, 20) <= 0) break;
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }
  void Type(const std::string& bytes) const {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  bool Canonical() const {
    termios now{};
    ::tcgetattr(slave_, &now);
    return (now.c_lflag & ICANON) != 0;
  }

  int master_ = -1;
  int slave_ = -1;
  termios before_{};
  std::unique_ptr<pc::Host> host_;
};

TEST_F(TerminalHostTest, TypedKeysReachTheProgramInOrder) {
  Type("\x1B[Bq\r\x1B");
  std::vector<pc::Key> keys;
  while (auto key = host_->Poll(0.3)) keys.push_back(*key);
  EXPECT_EQ(keys, (std::vector<pc::Key>{pc::Key::Extended(80), pc::Key::Char('q'),
                                        pc::Key::Char(13), pc::Key::Char(27)}));
}

TEST_F(TerminalHostTest, ScreenIsWrittenAsUtf8AndOnlyOnce) {
  pc::Display display;
  pc::InitDisplay(display, pc::Adapter::All);
  pc::LocateCursor(display, 13, 30, std::nullopt);
  pc::PrintText(display, "\xC9\xCD Menu");  // ╔═
  host_->Present(display);
  const std::string first = Output();
  EXPECT_NE(first.find("\u2554\u2550 Menu"), std::string::npos);
  host_->Present(display);
  EXPECT_EQ(Output(), "");
}

TEST_F(TerminalHostTest, TonesInQuickSuccessionRingTheBellOnce) {
  host_->Tone(800, 0.25);
  host_->Tone(0, 0.1);
  host_->Tone(440, 0.25);
  const std::string out = Output();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\a'), 1);
}

TEST_F(TerminalHostTest, ModesArePutBackAroundAChildAndAtTheEnd) {
  EXPECT_FALSE(Canonical());
  host_->Suspend();
  EXPECT_TRUE(Canonical());
  EXPECT_NE(Output().find("\x1B[?1049l"), std::string::npos);  // the child sees the main screen
  host_->Resume();
  EXPECT_FALSE(Canonical());
  host_->Restore();
  termios after{};
  ::tcgetattr(slave_, &after);
  EXPECT_EQ(after.c_lflag, before_.c_lflag);
  EXPECT_EQ(after.c_iflag, before_.c_iflag);
  EXPECT_EQ(after.c_oflag, before_.c_oflag);
}

// A signal that asks the end wakes a waiting look at the keyboard, which ends the program as
// a closed window does, once; putting the host away stops the grace.
TEST_F(TerminalHostTest, AnEndAskedBySignalEndsTheWaitingLookOnce) {
  std::thread sender([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(::getpid(), SIGTERM);
  });
  EXPECT_THROW(host_->Poll(30), base::HostClosed);
  sender.join();
  EXPECT_NO_THROW(host_->EndIfAsked());  // the way out goes on undisturbed
  EXPECT_EQ(host_->Poll(0), std::nullopt);
  host_.reset();
  EXPECT_TRUE(Canonical());
  EXPECT_EQ(::alarm(0), 0U);  // no grace left running
}

// Ctrl+C, a key in raw mode, asks the end as SIGINT does: the waiting look ends the program
// once, the keys typed with it are not taken, and the terminal is put back.
TEST_F(TerminalHostTest, CtrlCEndsTheWaitingLookAsSigintDoes) {
  Type("a\x03q");
  EXPECT_THROW(host_->Poll(30), base::HostClosed);
  EXPECT_NO_THROW(host_->EndIfAsked());
  EXPECT_EQ(host_->Poll(0.1), std::nullopt);
  host_.reset();
  EXPECT_TRUE(Canonical());
  EXPECT_EQ(::alarm(0), 0U);
}

// While the notice asking for a larger terminal hides the screen, typed keys reach nothing;
// once the terminal has grown and the screen shows, keys reach it again.
TEST_F(TerminalHostTest, KeysTypedBehindTheNoticeNeverReachTheScreen) {
  pc::Display display;
  pc::InitDisplay(display, pc::Adapter::All);
  pc::SetScreen(display, 12);  // 30 rows in a terminal of 25
  pc::SetWidth(display, 80, 30);
  host_->Present(display);
  EXPECT_NE(Output().find("Keys typed until then are ignored."), std::string::npos);
  Type("y");
  EXPECT_EQ(host_->Poll(0.2), std::nullopt);
  winsize size{};
  size.ws_row = 30;
  size.ws_col = 80;
  ASSERT_EQ(::ioctl(master_, TIOCSWINSZ, &size), 0);
  ::raise(SIGWINCH);  // the pseudo-terminal is not this process's own terminal
  EXPECT_EQ(host_->Poll(0.2), std::nullopt);
  Type("n");
  EXPECT_EQ(host_->Poll(1), pc::Key::Char('n'));
}

// When the program does not end by itself, the process ends as the signal would, with the
// terminal put back: at a second insisting signal, or once the grace has run out.
struct EndCase {
  const char* name;
  int first;
  int second;    // 0: none
  bool insists;  // the second signal ends at once
};

class EndBySignal : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndBySignal, AProgramThatDoesNotLookEndsAsTheSignalWould) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  std::array<int, 2> survived{};  // the child writes a byte once past the second signal
  ASSERT_EQ(::pipe(survived.data()), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const auto host = std::move(MakeTerminalHost(slave, slave).host);
    ::raise(GetParam().first);
    if (GetParam().second != 0) ::raise(GetParam().second);
    [[maybe_unused]] const ssize_t n = ::write(survived[1], "s", 1);
    for (;;) ::pause();  // busy elsewhere: never looks at the keyboard
  }
  ::close(survived[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), GetParam().insists ? GetParam().second : GetParam().first);
  char byte = 0;
  EXPECT_EQ(::read(survived[0], &byte, 1) == 1, !GetParam().insists);
  termios after{};
  ::tcgetattr(slave, &after);
  EXPECT_NE(after.c_lflag & ICANON, 0U);
  ::close(survived[0]);
  ::close(master);
  ::close(slave);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndBySignal,
                         ::testing::Values(EndCase{"TermThenGrace", SIGTERM, 0, false},
                                           EndCase{"TermThenInt", SIGTERM, SIGINT, true},
                                           EndCase{"HupTwiceThenGrace", SIGHUP, SIGHUP, false},
                                           EndCase{"HupThenTerm", SIGHUP, SIGTERM, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the terminal answers to the host's start-up question decides how graphics screens go.
struct GraphicsCase {
  const char* name;
  std::string answer;      // the terminal's reply to the device-attributes question
  std::string imageStart;  // what the picture begins with; empty: block symbols, no image
};

class TerminalGraphics : public ::testing::TestWithParam<GraphicsCase> {};

TEST_P(TerminalGraphics, PictureTakesTheFormTheTerminalShows) {
  int master = -1;
  int slave = -1;
  winsize size{};
  size.ws_row = 30;
  size.ws_col = 100;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &size), 0);
  // The terminal: reads everything the host writes, and answers the start-up question.
  std::mutex lock;
  std::string written;
  std::atomic<bool> done{false};
  std::thread terminal([&] {
    bool answered = false;
    char buffer[65536];
    while (!done) {
      pollfd fd{master, POLLIN, 0};
      if (::poll(&fd, 1, 10) <= 0) continue;
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      const std::lock_guard<std::mutex> hold(lock);
      written.append(buffer, static_cast<std::size_t>(n));
      if (!answered && written.find("\x1B[c") != std::string::npos) {
        answered = true;
        [[maybe_unused]] const ssize_t w =
            ::write(master, GetParam().answer.data(), GetParam().answer.size());
      }
    }
  });
  // What the host wrote, once the reader has had it all (nothing more for a while).
  const auto take = [&] {
    std::size_t seen = 0;
    for (int quiet = 0; quiet < 5;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      const std::lock_guard<std::mutex> hold(lock);
      quiet = written.size() == seen ? quiet + 1 : 0;
      seen = written.size();
    }
    const std::lock_guard<std::mutex> hold(lock);
    return std::exchange(written, std::string());
  };
  auto host = std::move(MakeTerminalHost(slave, slave).host);
  ASSERT_NE(host, nullptr);
  take();
  pc::Display display;
  pc::InitDisplay(display, pc::Adapter::All);
  pc::SetScreen(display, 12);
  for (int y = 0; y < 243; ++y) pc::DrawLine(display, 0, y, 322, y, 14);  // edges inside cells
  host->Present(display);
  const std::string picture = take();
  if (GetParam().imageStart.empty()) {
    EXPECT_EQ(picture.find("\x1BP"), std::string::npos);
    EXPECT_EQ(picture.find("\x1B_G"), std::string::npos);
    EXPECT_NE(picture.find("\xE2\x96"), std::string::npos);  // block elements U+2580-U+259F
  } else {
    EXPECT_NE(picture.find(GetParam().imageStart), std::string::npos);
  }
  host->Restore();
  host.reset();
  done = true;
  terminal.join();
  ::close(master);
  ::close(slave);
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalGraphics,
                         ::testing::Values(GraphicsCase{"TextOnly", "\x1B[?62;22c", ""},
                                           GraphicsCase{"Sixel", "\x1B[?62;4;22c", "\x1BP"},
                                           GraphicsCase{"Kitty", "\x1B_Gi=31;OK\x1B\\\x1B[?62;22c",
                                                        "\x1B_G"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalHostChoice, NoHostWithoutATerminal) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pc::OpenedHost opened = MakeTerminalHost(pipeFds[0], pipeFds[1]);
  EXPECT_EQ(opened.host, nullptr);
  EXPECT_EQ(opened.reason, "standard input is not a terminal");
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
}

}  // namespace
}  // namespace hosts::terminal
