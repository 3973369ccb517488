// A pseudo-terminal for a host to run on: everything the host writes is collected, and the
// host's start-up questions are answered once, as a chosen terminal would answer them. And
// the terminal host on one, read back by a model terminal.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "hosts/terminal/terminal.h"
#include "pc/display/display.h"
#include "support/model_terminal.h"

namespace support {

class PtyTerminal {
 public:
  // `answer` is written when the device-attributes question ("\x1B[c") arrives: "\x1B[?62;22c"
  // for a terminal of text only, with ";4" for sixels, after other answers for other images.
  PtyTerminal(int rows, int columns, std::string answer) : answer_(std::move(answer)) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
      ADD_FAILURE() << "no pseudo-terminal";
      return;
    }
    reader_ = std::thread([this] { Read(); });
  }
  ~PtyTerminal() {
    done_ = true;
    if (reader_.joinable()) reader_.join();
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
  }
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  int Slave() const { return slave_; }

  // The terminal's size changed, as a window's does (the host is told by SIGWINCH).
  void Resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    EXPECT_EQ(::ioctl(master_, TIOCSWINSZ, &size), 0);
  }

  // What the host wrote since the last Take, once nothing more has come for a while.
  std::string Take() {
    std::size_t seen = 0;
    for (int quiet = 0; quiet < 5;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      const std::lock_guard<std::mutex> hold(lock_);
      quiet = written_.size() == seen ? quiet + 1 : 0;
      seen = written_.size();
    }
    const std::lock_guard<std::mutex> hold(lock_);
    return std::exchange(written_, std::string());
  }

 private:
  void Read() {
    bool answered = false;
    std::string buffer(65536, '\0');
    while (!done_) {
      pollfd fd{master_, POLLIN, 0};
      if (::poll(&fd, 1, 10) <= 0) continue;
      const ssize_t n = ::read(master_, buffer.data(), buffer.size());
      if (n <= 0) break;
      const std::lock_guard<std::mutex> hold(lock_);
      written_.append(buffer.data(), static_cast<std::size_t>(n));
      if (!answered && written_.find("\x1B[c") != std::string::npos) {
        answered = true;
        [[maybe_unused]] const ssize_t w = ::write(master_, answer_.data(), answer_.size());
      }
    }
  }

  int master_ = -1;
  int slave_ = -1;
  std::string answer_;
  std::mutex lock_;
  std::string written_;
  std::atomic<bool> done_{false};
  std::thread reader_;
};

// The terminal host on a pseudo-terminal of `rows` x `columns` that answers `answer` (by
// default a terminal of text only), in 24-bit colour as COLORTERM says (or, with `colorTerm`
// null, as the terminal answers); what it writes is read by a model terminal.
class HostOnPty {
 public:
  HostOnPty(int rows, int columns, std::string answer = "\x1B[?62;22c",
            const char* colorTerm = "truecolor")
      : pty_(rows, columns, std::move(answer)), model_(rows, columns) {
    if (colorTerm != nullptr) {
      ::setenv("COLORTERM", colorTerm, 1);
    } else {
      ::unsetenv("COLORTERM");
    }
    host_ = std::move(hosts::terminal::MakeTerminalHost(pty_.Slave(), pty_.Slave()).host);
    EXPECT_NE(host_, nullptr);
    setUp_ = pty_.Take();  // the set-up and the questions
  }
  ~HostOnPty() {
    if (host_) host_->Restore();
  }
  HostOnPty(const HostOnPty&) = delete;
  HostOnPty& operator=(const HostOnPty&) = delete;

  // What the host wrote before the first screen: its set-up and its questions.
  const std::string& SetUp() const { return setUp_; }
  // What the host writes as it puts the terminal back.
  std::string Restored() {
    host_->Restore();
    return pty_.Take();
  }
  // What the host writes to show `display`, as it wrote it.
  std::string Written(const pc::Display& display) {
    host_->PresentNow(display);
    return pty_.Take();
  }
  // What the host writes once the terminal is resized (the pseudo-terminal is not this
  // process's own terminal, so the SIGWINCH is sent here).
  std::string Resized(int rows, int columns) {
    pty_.Resize(rows, columns);
    ::raise(SIGWINCH);
    host_->Poll(0.05);
    return pty_.Take();
  }
  // The model terminal once it has read that.
  const ModelTerminal& Show(const pc::Display& display) {
    model_.Feed(Written(display));
    return model_;
  }

 private:
  PtyTerminal pty_;
  ModelTerminal model_;
  std::unique_ptr<pc::Host> host_;
  std::string setUp_;
};

}  // namespace support
