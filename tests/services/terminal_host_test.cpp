// The terminal host on a pseudo-terminal: keys typed reach the program, the screen is
// written once, tones ring the bell sparingly, and the terminal's modes are put back around
// a child program and at the end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "services/display.h"
#include "services/hosts/terminal.h"

namespace services {
namespace {

// Runs the terminal host on the slave end of a pseudo-terminal while the test plays the terminal
// at the master end. Type sends bytes as a keyboard would, Output collects what the host wrote,
// and Canonical asks the slave for its current line mode. Each fixture test starts with a live
// host and its start-up output already drained, so what Output returns comes from the test's own
// calls. The last test needs no fixture, as it checks that a pipe gets no host.
class TerminalHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    ::fcntl(master_, F_SETFL, O_NONBLOCK);
    // Must come before the host is made, which takes the slave out of canonical mode; the last
    // fixture test compares against these modes.
    ASSERT_EQ(::tcgetattr(slave_, &before_), 0);
    host_ = MakeTerminalHost(slave_, slave_);
    ASSERT_NE(host_, nullptr);
    Output();  // the set-up and the questions to the terminal
  }
  void TearDown() override {
    // The host goes first, while the slave descriptor it was given is still open.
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
      // The master is non-blocking and has no end mark, so 20 ms of silence counts as the end of
      // the output.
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
  std::unique_ptr<Host> host_;
};

TEST_F(TerminalHostTest, TypedKeysReachTheProgramInOrder) {
  // Down arrow, q, Enter and a lone Escape. The Escape stands last because bytes after it could
  // make it the start of a sequence.
  Type("\x1B[Bq\r\x1B");
  std::vector<Key> keys;
  while (auto key = host_->Poll(0.3)) keys.push_back(*key);
  EXPECT_EQ(keys, (std::vector<Key>{Key::Extended(80), Key::Char('q'), Key::Char(13),
                                    Key::Char(27)}));
}

TEST_F(TerminalHostTest, ScreenIsWrittenAsUtf8AndOnlyOnce) {
  Display display;
  InitDisplay(display, Adapter::All);
  LocateCursor(display, 13, 30, std::nullopt);
  PrintText(display, "\xC9\xCD Menu");  // ╔═
  host_->Present(display);
  const std::string first = Output();
  EXPECT_NE(first.find("\u2554\u2550 Menu"), std::string::npos);
  host_->Present(display);
  // Nothing changed on the display, so the second Present must not send a single byte.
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

TEST(TerminalHostChoice, NoHostWithoutATerminal) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  EXPECT_EQ(MakeTerminalHost(pipeFds[0], pipeFds[1]), nullptr);
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
}

}  // namespace
}  // namespace services
