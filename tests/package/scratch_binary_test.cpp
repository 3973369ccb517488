// The programs as a user starts them remove what a killed run of theirs left in the folder
// they work in (its hidden scratch files), and nothing else: not a user's own file of the
// probe's name, not a scratch file of a process that still runs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "pc/disk/scratch_files.h"
#include "support/child_process.h"
#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;

// A scratch name of this machine's process `pid`, which started at tick 5.
std::string ScratchOf(long pid, char tag) {
  const std::string prefix = pc::ScratchFilePrefix();  // ".glyforge-H-P-S-"
  // Skips the 10 characters of ".glyforge-" and takes the next 8 as the machine part. Both numbers
  // depend on the layout of the prefix and must change with it.
  const std::string machine = prefix.substr(std::string_view(".glyforge-").size(), 8);
  // For process 4321 and tag a this gives ".glyforge-", the machine part, then "-4321-5-a".
  return ".glyforge-" + machine + "-" + std::to_string(pid) + "-5-" + tag;
}

// Quoted for the shell, as the build path may hold blanks.
std::string Program(const char* name) {
  return "'" + (fs::path(GLYFORGE_BINARY_DIR) / name).string() + "'";
}

// `what` also becomes the end of the test's name, where GoogleTest accepts only letters, digits
// and underscores. `line` is a plain function pointer, so the lambdas given for it cannot capture
// anything.
struct StartCase {
  const char* what;
  // The command line, given the folder the program writes into (quoted).
  std::string (*line)(const std::string& folder);
};

class StartRemovesStaleScratch : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartRemovesStaleScratch, AndLeavesEverythingElse) {
  const support::TempDir dir;
  const fs::path folder = dir.path() / "work";
  fs::create_directory(folder);
  support::WriteFile(folder / "QB0DUMMY.AGI", "the user's own");
  // Named after a process that has ended, so nobody can still be using it.
  const fs::path stale = folder / ScratchOf(support::EndedPid(), 'a');
  // Uses the whole prefix of the test's own process, which is alive throughout the program's run,
  // so this file must survive.
  const fs::path live = folder / (pc::ScratchFilePrefix() + "b");  // this test's own
  // Both files have to exist before the program starts, since its cleaning is what the test
  // observes.
  support::WriteFile(stale, "left by a killed run");
  support::WriteFile(live, "a running process's");
  const std::string line =
      GetParam().line("'" + folder.string() + "'") + " >/dev/null 2>&1 </dev/null";
  const int status = std::system(line.c_str());
  // Only a normal exit is asked for; the exit code itself is not judged here.
  ASSERT_TRUE(WIFEXITED(status)) << line;
  EXPECT_FALSE(fs::exists(stale)) << line;
  EXPECT_TRUE(fs::exists(live)) << line;
  // Comparing the content catches a file that was emptied or replaced, not just one removed.
  EXPECT_EQ(support::ReadFile(folder / "QB0DUMMY.AGI"), "the user's own");
}

INSTANTIATE_TEST_SUITE_P(Programs, StartRemovesStaleScratch,
                         ::testing::Values(StartCase{"glystart",
                                                     [](const std::string& folder) {
                                                       // glystart is given no folder and works in the
                                                       // current one, hence the cd; && keeps it from
                                                       // running elsewhere if the cd fails.
                                                       return "cd " + folder + " && " +
                                                              Program("glystart") +
                                                              " --headless --keys Esc";
                                                     }},
                                           StartCase{"glyviewr",
                                                     [](const std::string& folder) {
                                                       return "cd " + folder + " && " +
                                                              Program("glyviewr") +
                                                              " --headless --keys Esc";
                                                     }},
                                           StartCase{"glyforge_make",
                                                     [](const std::string& folder) {
                                                       // Here -C names the folder, so the current directory
                                                       // does not matter.
                                                       return Program("glyforge") + " make -C " +
                                                              folder + " QB9V30G0.AGI";
                                                     }},
                                           StartCase{"glyforge_sheet",
                                                     [](const std::string& folder) {
                                                       // The image is made in the parent folder, so that
                                                       // this first command does not work in the folder
                                                       // under test. Only the sheet command writes there,
                                                       // and the removal of the stale file can be put down
                                                       // to it.
                                                       return Program("glyforge") + " make -C " +
                                                              folder + "/.. QB9V30G0.AGI && " +
                                                              Program("glyforge") + " sheet " +
                                                              folder + "/../QB9V30G0.AGI -o " +
                                                              folder + "/SHEET.png";
                                                     }}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
