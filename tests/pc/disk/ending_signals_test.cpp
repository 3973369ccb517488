// Ending signals held back while a file is written: each case runs in a child process, which
// the signal ends once the hold is over, not before.
#include "pc/disk/ending_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>

#include "support/child_process.h"
#include "support/scenario.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

// A file written while a whole command holds them (a make of many files) holds them too; the
// signal takes effect when the outer hold is over.
class EndingSignalHeldBack : public ::testing::TestWithParam<int> {};

TEST_P(EndingSignalHeldBack, TakesEffectOnceTheOuterHoldIsOver) {
  const support::TempDir dir;
  const fs::path during = dir.path() / "during";
  const fs::path after = dir.path() / "after";
  const std::optional<int> ended = support::EndingSignalOf([&] {
    {
      const EndingSignalsHeld command;
      {
        const EndingSignalsHeld file;
        ::raise(GetParam());
      }
      if (EndingSignalPending()) support::WriteFile(during, "still running");
    }
    support::WriteFile(after, "never written");
  });
  EXPECT_EQ(ended, GetParam());
  EXPECT_TRUE(fs::exists(during));
  EXPECT_FALSE(fs::exists(after));
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalHeldBack, ::testing::Values(SIGTERM, SIGHUP, SIGINT));

}  // namespace
}  // namespace pc
