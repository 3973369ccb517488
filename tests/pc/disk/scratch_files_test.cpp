// Scratch files that say whose they are: which ones the next start removes, and a whole-file
// write killed at every one of its steps leaves nothing that start would not remove.
#include "pc/disk/scratch_files.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pc/disk/safe_write.h"
#include "support/child_process.h"
#include "support/scenario.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

// The parts of this process's prefix: ".glyforge-H-P-S-".
struct Parts {
  // Kept as text, so that they go back into a name exactly as they came, leading zeros included.
  std::string machine, pid, start;
};

// Cuts off the fixed start and splits the rest at its dashes. The prefix ends in a dash, so the
// last part is taken by the loop as well: "00000001-12-34-" gives 00000001, 12 and 34. With fewer
// than three parts, at() throws.
Parts OwnParts() {
  const std::string prefix = ScratchFilePrefix();
  std::vector<std::string> parts;
  std::string rest = prefix.substr(std::string_view(".glyforge-").size());
  for (std::size_t dash; (dash = rest.find('-')) != std::string::npos; rest.erase(0, dash + 1))
    parts.push_back(rest.substr(0, dash));
  return {parts.at(0), parts.at(1), parts.at(2)};
}

TEST(ScratchFileNames, AreHiddenAndSayWhoseTheyAre) {
  const std::string prefix = ScratchFilePrefix();
  EXPECT_TRUE(prefix.starts_with(".glyforge-")) << prefix;
  EXPECT_EQ(OwnParts().pid, std::to_string(::getpid()));
  EXPECT_TRUE(IsScratchFileName(prefix + "Ab12Cd"));
  const support::TempDir dir;
  const fs::path path = NewScratchPath(dir.path());
  EXPECT_EQ(path.parent_path(), dir.path());
  EXPECT_TRUE(path.filename().string().starts_with(prefix));
  // NewScratchPath only chooses a name; creating the file is left to the caller.
  EXPECT_FALSE(fs::exists(path));
  // Each name breaks one rule or more: the leading dot, a machine part of hex digits, a process id
  // other than 0, all three parts present, and something after the last dash.
  for (const char* other : {"QB0DUMMY.AGI", "G$LY$LST.TMP", ".glyforge-Ab12Cd", ".glyforge-",
                            ".glyforge-zz-1-2-x", ".glyforge-0000000g-1-2-x",
                            ".glyforge-00000000-0-2-x", ".glyforge-00000000-1-2-", "glyforge-x"})
    EXPECT_FALSE(IsScratchFileName(other)) << other;
}

// What a folder may hold, and whether the next start removes it.
struct Entry {
  // Names the case in failure messages, and is also the contents of the entry when it is a plain
  // file.
  std::string what;
  // Given this process's parts, since its machine, id and start are known only at run time.
  std::function<std::string(const Parts&)> name;
  bool removed;
  bool folder = false;  // a folder of that name, not a file
  bool link = false;    // a symbolic link of that name
};

TEST(RemoveStaleScratchFiles, RemovesOnlyThoseOfEndedProcessesOfThisMachine) {
  const long ended = support::EndedPid();
  // A file is stale only if its machine is this one and its process is gone. A running id isn't
  // enough to keep it: with a 9 added to the start, the id is this process's but the start isn't,
  // so the owner has ended. A start of 0 tells nothing, so that file stays.
  const std::vector<Entry> entries = {
      {"an ended process's",
       [&](const Parts& p) { return fmt::format(".glyforge-{}-{}-5-a", p.machine, ended); }, true},
      {"one of a process whose id was given to another (this one)",
       [](const Parts& p) {
         return fmt::format(".glyforge-{}-{}-{}9-b", p.machine, p.pid, p.start);
       },
       true},
      {"this running process's",
       [](const Parts& p) {
         return fmt::format(".glyforge-{}-{}-{}-c", p.machine, p.pid, p.start);
       },
       false},
      {"a running process's of an unknown start",
       [](const Parts& p) { return fmt::format(".glyforge-{}-{}-0-d", p.machine, p.pid); }, false},
      {"another machine's",
       [&](const Parts& p) {
         return fmt::format(".glyforge-{}-{}-5-e",
                            p.machine == "00000000" ? "00000001" : "00000000", ended);
       },
       false},
      {"a folder named like an ended process's",
       [&](const Parts& p) { return fmt::format(".glyforge-{}-{}-5-f", p.machine, ended); }, false,
       true},
      {"a link named like an ended process's",
       [&](const Parts& p) { return fmt::format(".glyforge-{}-{}-5-g", p.machine, ended); }, false,
       false, true},
      {"the user's probe-named file", [](const Parts&) { return "QB0DUMMY.AGI"; }, false},
      {"the user's listing-named file", [](const Parts&) { return "G$LY$LST.TMP"; }, false},
      {"an older run's temporary file", [](const Parts&) { return ".glyforge-Ab12Cd"; }, false},
  };
  const support::TempDir dir;
  const Parts own = OwnParts();
  // The link made below points here, so a removal that followed it would show in this file.
  support::WriteFile(dir.path() / "target", "kept");
  for (const Entry& e : entries) {
    const fs::path path = dir.path() / e.name(own);
    if (e.folder)
      fs::create_directory(path);
    else if (e.link)
      fs::create_symlink("target", path);
    else
      support::WriteFile(path, e.what);
  }
  // The expected count comes from the table, so a new entry needs no change here.
  int expected = 0;
  for (const Entry& e : entries) expected += e.removed ? 1 : 0;
  EXPECT_EQ(RemoveStaleScratchFiles(dir.path()), expected);
  // The status of the entry itself is asked for, because plain exists() would follow the link and
  // answer for its target.
  for (const Entry& e : entries)
    EXPECT_EQ(fs::exists(fs::symlink_status(dir.path() / e.name(own))), !e.removed) << e.what;
  EXPECT_EQ(support::ReadFile(dir.path() / "target"), "kept");
}

// A whole-file write (the maker's files, glyforge's files, sheets and imports) killed before
// each of its steps: the target is the earlier file or the new one whole, and what else is
// left is scratch that the next start removes.
TEST(ReplaceWholeFileKilled, LeavesTheTargetWholeAndOnlyScratchThatTheNextStartRemoves) {
  // A first, undisturbed write records the names of the steps, and the loops below then kill one
  // write before each of them.
  std::vector<std::string> steps;
  {
    const support::TempDir dir;
    ReplaceOptions options;
    options.modified = 1000000000;
    options.atStep = [&](std::string_view step) { steps.emplace_back(step); };
    ReplaceWholeFile(dir.path() / "FILE.AGI", "new contents", options);
  }
  // The contents are written, stamped, synced and closed under the scratch name; only the rename,
  // as the last step, puts them under the target's name. An ASSERT, because the loops below take
  // their points from this list.
  ASSERT_EQ(steps, (std::vector<std::string>{"create", "write", "chmod", "stamp", "sync", "close",
                                             "rename"}));
  for (const bool replacing : {false, true}) {
    // Counts from 1 to match ++count in the child: point 1 is killed before "create", point 7
    // before "rename".
    for (std::size_t point = 1; point <= steps.size(); ++point) {
      SCOPED_TRACE(
          fmt::format("{}, killed before {}", replacing ? "replacing" : "new", steps[point - 1]));
      const support::TempDir dir;
      const fs::path target = dir.path() / "FILE.AGI";
      if (replacing) support::WriteFile(target, "earlier");
      // The write runs in a child process, which alone is killed. SIGKILL can't be caught, so no
      // handler or destructor gets to tidy up.
      const std::optional<int> signal = support::EndingSignalOf([&] {
        std::size_t count = 0;
        ReplaceOptions options;
        options.modified = 1000000000;
        options.atStep = [&](std::string_view) {
          if (++count == point) ::raise(SIGKILL);
        };
        ReplaceWholeFile(target, "new contents", options);
      });
      // Shows that the child was killed at the step and didn't run to its end.
      ASSERT_EQ(signal, SIGKILL);
      // Looked at before the cleaning, so that a stray file of another name is noticed here.
      for (const auto& e : fs::directory_iterator(dir.path())) {
        EXPECT_TRUE(e.path() == target || IsScratchFileName(e.path().filename().string()))
            << e.path();
      }
      // The child has ended, so its files count as stale although this process is still running.
      RemoveStaleScratchFiles(dir.path());
      std::vector<std::string> left;
      for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename());
      if (fs::exists(target)) {
        EXPECT_EQ(left, std::vector<std::string>{"FILE.AGI"});
        const std::string bytes = support::ReadFile(target);
        EXPECT_TRUE(bytes == "new contents" || (replacing && bytes == "earlier")) << bytes;
      } else {
        // The target may be missing only if there was none before; an earlier file must never be
        // lost.
        EXPECT_FALSE(replacing);
        EXPECT_TRUE(left.empty());
      }
    }
  }
}

}  // namespace
}  // namespace pc
