// A process killed (SIGKILL, which nothing can catch or put off) at every step of the maker's
// file work: its start-up listing (the probe, DIR into the listing file, reading it back,
// both removed) and the writing of a new file or of one that replaces an earlier file. The
// user's files stay as they were, or hold the new file whole; whatever else is left is the
// dead process's own scratch files, which the next start removes; a user's own probe-named
// file is never touched.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "maker/maker.h"
#include "pc/disk/scratch_files.h"
#include "support/child_process.h"
#include "support/scenario.h"

namespace hardening {
namespace {

namespace fs = std::filesystem;

// Leaves the missing document's notice, creates QB92000G.AGI (range 33-127, mode 9, colour
// 15), declines the review and quits.
constexpr std::string_view kCreateKeys = R"(Esc "c" Space Enter Space Enter "y" "n" "q" "y")";
constexpr std::string_view kMade = "QB92000G.AGI";

using Folder = std::map<std::string, std::string>;  // name: bytes

Folder ReadFolder(const fs::path& dir) {
  Folder folder;
  for (const auto& e : fs::directory_iterator(dir))
    folder[e.path().filename().string()] = support::ReadFile(e.path());
  return folder;
}

// The user's files: their own files of the probe's and the listing's names among them.
void FillUserFolder(const fs::path& dir, bool replacing) {
  support::WriteFile(dir / "QB0DUMMY.AGI", "the user's own");
  support::WriteFile(dir / "G$LY$LST.TMP", "the user's own list");
  support::WriteFile(dir / "QB900000.AGI", std::string(7, 'x'));
  if (replacing) support::WriteFile(dir / std::string(kMade), "the earlier file");
}

// Runs the maker on the create keys; `atStep` sees every step of its file work.
void RunMaker(const fs::path& dir, std::function<void(std::string_view)> atStep) {
  support::ScenarioOptions o;
  o.directory = dir;
  o.keys = std::string(kCreateKeys);
  support::RunScenario(o, [&](pc::Machine& pc) {
    pc.disk().atStep = atStep;
    maker::RunMaker(pc);
  });
}

struct KillCase {
  std::string what;
  bool replacing;
};

class KilledAtEveryStep : public ::testing::TestWithParam<KillCase> {};

TEST_P(KilledAtEveryStep, LeavesOnlyItsOwnScratchFilesAndTheNextStartRemovesThem) {
  // The steps of a whole run, and the file it makes.
  std::vector<std::string> steps;
  std::string made;
  {
    const support::TempDir dir;
    FillUserFolder(dir.path(), GetParam().replacing);
    RunMaker(dir.path(), [&](std::string_view step) { steps.emplace_back(step); });
    made = support::ReadFile(dir.path() / std::string(kMade));
    ASSERT_EQ(made.size(), 5767U);
  }
  ASSERT_GT(steps.size(), 10U);

  // Killed just before each of them in turn, and once more where no step is left.
  std::size_t leftScratch = 0;  // kills that left scratch files: the windows were hit
  for (std::size_t point = 1; point <= steps.size() + 1; ++point) {
    SCOPED_TRACE(point <= steps.size() ? fmt::format("before step {}: {}", point, steps[point - 1])
                                       : std::string("after the last step"));
    const support::TempDir dir;
    FillUserFolder(dir.path(), GetParam().replacing);
    const Folder before = ReadFolder(dir.path());
    const std::optional<int> signal = support::EndingSignalOf([&] {
      std::size_t count = 0;
      RunMaker(dir.path(), [&](std::string_view) {
        if (++count == point) ::raise(SIGKILL);
      });
    });
    if (point > steps.size()) {
      EXPECT_EQ(signal, std::nullopt);  // the run ends by itself
      continue;
    }
    ASSERT_EQ(signal, SIGKILL);

    Folder after = ReadFolder(dir.path());
    for (const auto& [name, bytes] : after) {
      if (pc::IsScratchFileName(name)) continue;
      if (name == kMade && bytes == made) continue;  // complete, in its place
      ASSERT_TRUE(before.contains(name)) << name << " was left";
      EXPECT_EQ(bytes, before.at(name)) << name;
    }
    const bool scratchLeft = std::any_of(
        after.begin(), after.end(), [](const auto& e) { return pc::IsScratchFileName(e.first); });
    leftScratch += scratchLeft ? 1 : 0;
    EXPECT_EQ(pc::RemoveStaleScratchFiles(dir.path()) > 0, scratchLeft);
    after = ReadFolder(dir.path());
    after.erase(std::string(kMade));
    Folder users = before;
    users.erase(std::string(kMade));
    EXPECT_EQ(after, users);
  }
  EXPECT_GT(leftScratch, 0U);
}

INSTANTIATE_TEST_SUITE_P(Files, KilledAtEveryStep,
                         ::testing::Values(KillCase{"new_file", false},
                                           KillCase{"replacing_a_file", true}),
                         [](const auto& info) { return info.param.what; });

}  // namespace
}  // namespace hardening
