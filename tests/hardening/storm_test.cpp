// Random-key storms: each program takes a long run of random keys, typed ahead, while it
// waits and after pauses, in a folder with valid, damaged and mismatched image files. It never
// stops with an error, and the folder ends up holding only what the program wrote or was told
// to delete. A program that ends by its quit key is started again until the keys are used.
//
// The CI run takes 10,000 keys a program; a longer storm:
//   GLYFORGE_STORM_KEYS=100000 GLYFORGE_STORM_SEED=7 hardening_tests --gtest_filter='Storm*'
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <string>

#include "hardening/storm_folder.h"
#include "hardening/storm_keys.h"
#include "maker/maker.h"
#include "viewer/viewer.h"

namespace hardening {
namespace {

std::size_t FromEnvironment(const char* name, std::size_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

struct StormOutcome {
  int starts = 0;
  int ends = 0;  // runs that ended by the program's own quitting
  std::size_t keysUsed = 0;
  std::set<int> modesShown;
  std::vector<std::string> errors;  // what would have stopped the program with status 1
};

constexpr int kMostErrorsKept = 10;
constexpr int kMostIdleStarts = 3;

StormOutcome RunStorm(const fs::path& dir, std::string_view program, pc::Adapter adapter,
                      double startTime, std::optional<int> failWrites,
                      std::span<const StormKey> keys,
                      const std::function<void(pc::Machine&)>& run) {
  StormOutcome outcome;
  StormHost host(keys, startTime);
  int idleStarts = 0;  // starts in a row that took no key: a program that ends on its own
  while (host.used() < keys.size() && outcome.errors.size() < kMostErrorsKept) {
    const std::size_t before = host.used();
    pc::MachineOptions options;
    options.directory = dir;
    options.program = std::string(program);
    options.adapter = adapter;
    options.date = "2026-12-22";
    pc::Machine pc(host, std::move(options));
    pc.disk().failWrites = failWrites;
    ++outcome.starts;
    try {
      run(pc);
      ++outcome.ends;
    } catch (const base::ScriptExhausted&) {
      break;
    } catch (const base::BasicError& e) {
      outcome.errors.push_back(fmt::format("after key {}: error {} {} {}", host.used(), e.number(),
                                           e.what(), e.detail()));
    } catch (const std::exception& e) {
      outcome.errors.push_back(fmt::format("after key {}: {}", host.used(), e.what()));
    }
    idleStarts = host.used() == before ? idleStarts + 1 : 0;
    if (idleStarts > kMostIdleStarts) {
      outcome.errors.push_back("the program ends without taking a key");
      break;
    }
  }
  outcome.keysUsed = host.used();
  outcome.modesShown = host.modesShown;
  return outcome;
}

struct Storm {
  std::string_view name;
  std::string_view program;
  pc::Adapter adapter;            // a smaller adapter sends the programs down their failure paths
  double startTime;               // a minute before midnight: the clock goes back to 0 meanwhile
  std::optional<int> failWrites;  // every write of the disk refused with this error
  std::uint32_t seed;
  std::function<void(pc::Machine&)> run;
};

constexpr double kNoon = 12 * 3600.0;
constexpr double kMinuteBeforeMidnightSeconds = kSecondsPerDay - 60;

const auto kMaker = [](pc::Machine& pc) { maker::RunMaker(pc); };
const auto kViewer = [](pc::Machine& pc) { viewer::RunViewer(pc); };

class ProgramStorm : public ::testing::TestWithParam<Storm> {};

TEST_P(ProgramStorm, NeverStopsWithAnErrorAndLeavesOnlyItsOwnFiles) {
  const Storm& storm = GetParam();
  const std::size_t count = FromEnvironment("GLYFORGE_STORM_KEYS", 10000);
  const auto seed = static_cast<std::uint32_t>(FromEnvironment("GLYFORGE_STORM_SEED", storm.seed));
  const std::vector<StormKey> keys = StormKeys(seed, count);

  const support::TempDir dir;
  MakerImages images;
  FillStormFolder(dir.path(), images);
  const FolderState before = ReadFolder(dir.path());
  const StormOutcome outcome = RunStorm(dir.path(), storm.program, storm.adapter, storm.startTime,
                                        storm.failWrites, keys, storm.run);
  const FolderState after = ReadFolder(dir.path());

  int made = 0, deleted = 0;
  for (const auto& entry : after) made += before.contains(entry.first) ? 0 : 1;
  for (const auto& entry : before) deleted += after.contains(entry.first) ? 0 : 1;
  std::cout << fmt::format(
      "{} on {}: {} of {} keys (seed {}), {} starts, {} quits; {} image files made, "
      "{} deleted; screen modes shown: {}\n",
      storm.program, storm.name, outcome.keysUsed, count, seed, outcome.starts, outcome.ends, made,
      deleted, fmt::join(outcome.modesShown, " "));
  EXPECT_EQ(outcome.keysUsed, count);
  for (const std::string& e : outcome.errors) ADD_FAILURE() << storm.program << " stopped " << e;
  for (const std::string& p : UnexpectedChanges(before, after, images))
    ADD_FAILURE() << storm.program << ": " << p;
  if (storm.failWrites) {
    EXPECT_EQ(made + deleted, 0) << "a disk that refuses every write changed";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Storm, ProgramStorm,
    ::testing::Values(
        Storm{"all", "glystart", pc::Adapter::All, kNoon, {}, 1, kMaker},
        Storm{"all", "glyviewr", pc::Adapter::All, kNoon, {}, 2, kViewer},
        Storm{"hercules", "glystart", pc::Adapter::Hercules, kNoon, {}, 3, kMaker},
        Storm{"cga", "glyviewr", pc::Adapter::Cga, kNoon, {}, 4, kViewer},
        Storm{
            "midnight", "glystart", pc::Adapter::All, kMinuteBeforeMidnightSeconds, {}, 5, kMaker},
        Storm{
            "midnight", "glyviewr", pc::Adapter::All, kMinuteBeforeMidnightSeconds, {}, 6, kViewer},
        Storm{"full_disk", "glystart", pc::Adapter::All, kNoon, base::err::kDiskFull, 7, kMaker}),
    [](const auto& info) {
      return std::string(info.param.program) + "_" + std::string(info.param.name);
    });

}  // namespace
}  // namespace hardening
