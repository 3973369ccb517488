// A headless run ended by a real signal, as `timeout`, a CI job or a script sends it: the
// program stops at its next look at the keyboard or disk statement, a file under way is
// finished (never left half-written), its scratch files go, and the status says which signal
// ended it (128 + its number). A signal the run was started ignoring stays ignored.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "pc/disk/scratch_files.h"
#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kMade = "QB92000G.AGI";
constexpr std::uintmax_t kMadeBytes = 5767;

// Creates QB92000G.AGI again and again (each time a new file replaces the last), far longer
// than the test waits: the signal finds the program at work.
std::string LongScript() {
  std::string keys = "Esc";
  for (int i = 0; i < 5000; ++i) keys += R"( "c" Space Enter Space Enter "y" "n")";
  return keys + R"( "q" "y")";
}

// glystart started headless on the long script in a folder of its own, at work once its
// first file is written; `ignoreHangUp` starts it as nohup does.
struct RunningMaker {
  support::TempDir dir;
  fs::path folder = dir.path() / "work";
  pid_t pid = -1;
};

void StartMaker(RunningMaker& run, bool ignoreHangUp) {
  fs::create_directory(run.folder);
  const fs::path keys = run.dir.path() / "keys";
  support::WriteFile(keys, LongScript());
  const std::string program = (fs::path(GLYFORGE_BINARY_DIR) / "glystart").string();
  run.pid = ::fork();
  if (run.pid == 0) {
    if (ignoreHangUp) ::signal(SIGHUP, SIG_IGN);
    if (::chdir(run.folder.c_str()) != 0) ::_exit(126);
    ::execl(program.c_str(), program.c_str(), "--headless", "--keys-file", keys.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(run.pid, 0);
  for (int i = 0; i < 2000 && !fs::exists(run.folder / kMade); ++i)
    std::this_thread::sleep_for(5ms);
  ASSERT_TRUE(fs::exists(run.folder / kMade));
  std::this_thread::sleep_for(50ms);
}

// Its exit status, once it has ended within `limit`; it is killed otherwise.
std::optional<int> ExitStatus(pid_t pid, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(5ms);
  }
  if (!WIFEXITED(status)) return -WTERMSIG(status);
  return WEXITSTATUS(status);
}

void ExpectTheFileWholeAndNoScratch(const fs::path& folder) {
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    EXPECT_FALSE(pc::IsScratchFileName(name)) << name << " was left";
    EXPECT_TRUE(name == kMade) << name << " was left";
  }
  EXPECT_EQ(fs::file_size(folder / kMade), kMadeBytes);
}

struct SignalCase {
  const char* name;
  int signal;
};

class HeadlessSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(HeadlessSignal, EndsTheRunCleanlyWithStatus128PlusItsNumber) {
  RunningMaker run;
  ASSERT_NO_FATAL_FAILURE(StartMaker(run, false));
  ::kill(run.pid, GetParam().signal);
  EXPECT_EQ(ExitStatus(run.pid, 20s), 128 + GetParam().signal);
  ExpectTheFileWholeAndNoScratch(run.folder);
}

INSTANTIATE_TEST_SUITE_P(Signals, HeadlessSignal,
                         ::testing::Values(SignalCase{"TERM", SIGTERM}, SignalCase{"INT", SIGINT},
                                           SignalCase{"HUP", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

// Started as nohup starts it, a hang-up ends nothing; the SIGTERM after it does.
TEST(HeadlessSignal, AnIgnoredHangUpStaysIgnored) {
  RunningMaker run;
  ASSERT_NO_FATAL_FAILURE(StartMaker(run, true));
  ::kill(run.pid, SIGHUP);
  std::this_thread::sleep_for(200ms);
  int status = 0;
  EXPECT_EQ(::waitpid(run.pid, &status, WNOHANG), 0) << "the hang-up ended the run";
  ::kill(run.pid, SIGTERM);
  EXPECT_EQ(ExitStatus(run.pid, 20s), 128 + SIGTERM);
  ExpectTheFileWholeAndNoScratch(run.folder);
}

}  // namespace
