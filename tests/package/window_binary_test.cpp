// The built maker in a window, ended from outside: SIGHUP ends it as cleanly as SIGTERM and
// SIGINT (status 0), on SDL's offscreen driver; an X server that goes away (Xvfb, where it is
// installed) ends it with one line naming the display and status 1.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;

// A child running `command` through the shell in `folder` (exec'd, so that the pid is the
// program's).
pid_t Start(const fs::path& folder, const std::string& command) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    ::execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

// Waits up to `seconds` for `file` to exist.
bool Appears(const fs::path& file, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!fs::exists(file)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The maker in a window with a snapshot once it waits at its first screen, and nothing to
// end it for a minute.
std::string Maker(const fs::path& dir, const std::string& environment) {
  return "env " + environment + " SDL_AUDIODRIVER=dummy '" +
         (fs::path(GLYFORGE_BINARY_DIR) / "glystart").string() + "' --window --keys " +
         "'snap:up wait:60 Esc' --snapshots '" + (dir / "shots").string() + "' </dev/null " +
         ">/dev/null 2>'" + (dir / "stderr.txt").string() + "'";
}

class WindowSignal : public ::testing::TestWithParam<int> {};

TEST_P(WindowSignal, EndsTheWindowProcessCleanly) {
  support::TempDir dir;
  const pid_t pid = Start(
      dir.path(), Maker(dir.path(), "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen"));
  ASSERT_GT(pid, 0);
  const bool up = Appears(dir.path() / "shots" / "up.json", 30);
  ::kill(pid, up ? GetParam() : SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(up) << support::ReadFile(dir.path() / "stderr.txt");
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(support::ReadFile(dir.path() / "stderr.txt"), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, WindowSignal, ::testing::Values(SIGHUP, SIGTERM, SIGINT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST(WindowDisplay, AnXServerThatGoesAwayIsSaidInOneLine) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
  support::TempDir dir;
  // Xvfb picks a free display and writes its number once it takes connections.
  const fs::path number = dir.path() / "display";
  const pid_t server =
      Start(dir.path(), "Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>'" +
                            number.string() + "' >/dev/null 2>&1");
  ASSERT_GT(server, 0);
  std::string display;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (display.empty() || display.back() != '\n') {
    if (std::chrono::steady_clock::now() > until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    display = support::ReadFile(number);
  }
  if (display.empty() || display.back() != '\n') {
    ::kill(server, SIGKILL);
    ::waitpid(server, nullptr, 0);
    GTEST_SKIP() << "Xvfb did not start";
  }
  display = ":" + display.substr(0, display.size() - 1);

  const pid_t maker = Start(
      dir.path(), Maker(dir.path(), "-u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=" + display));
  ASSERT_GT(maker, 0);
  const bool up = Appears(dir.path() / "shots" / "up.json", 30);
  ::kill(server, SIGKILL);
  ::waitpid(server, nullptr, 0);
  if (!up) ::kill(maker, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(maker, &status, 0), maker);
  ASSERT_TRUE(up) << support::ReadFile(dir.path() / "stderr.txt");
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(support::ReadFile(dir.path() / "stderr.txt"),
            "glystart: the X display " + display + " went away; the program ends.\n");
}

}  // namespace
