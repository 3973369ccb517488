// The notices written before slow disk work ("Compiling a list...", "One moment, please.")
// reach the screen while the work goes on, though the program does not look at the keyboard
// meanwhile. The disk is made slow through its delay seam; the host records every screen it
// is handed and when.
#include <gtest/gtest.h>

#include <chrono>

#include "hosts/headless/headless.h"
#include "maker/manage_scenario_test.h"

namespace maker {
namespace {

using Clock = std::chrono::steady_clock;

struct ShownScreen {
  Clock::time_point at;
  std::vector<std::string> rows;
};

// A headless host that remembers what a user would have seen: every screen handed to it.
class WatchingHost : public hosts::headless::HeadlessHost {
 public:
  void Present(const pc::Display& display) override {
    HeadlessHost::Present(display);
    Record(display);
  }
  void PresentNow(const pc::Display& display) override { Record(display); }
  std::vector<ShownScreen> shown;

 private:
  void Record(const pc::Display& display) {
    if (display.version == lastVersion_) return;
    lastVersion_ = display.version;
    ShownScreen s{Clock::now(), {}};
    for (int row = 1; row <= display.rows; ++row) s.rows.push_back(support::RowText(display, row));
    shown.push_back(std::move(s));
  }
  std::uint64_t lastVersion_ = ~std::uint64_t{0};
};

constexpr double kDiskDelaySeconds = 0.03;

// How long the screen showing `text` on `row` stayed in view, until the next one was shown
// or the run ended; a negative time when it was never shown.
double SecondsShown(const WatchingHost& host, int row, std::string_view text,
                    Clock::time_point end) {
  for (std::size_t i = 0; i < host.shown.size(); ++i) {
    if (host.shown[i].rows[static_cast<std::size_t>(row - 1)].find(text) == std::string::npos) {
      continue;
    }
    const Clock::time_point until = i + 1 < host.shown.size() ? host.shown[i + 1].at : end;
    return std::chrono::duration<double>(until - host.shown[i].at).count();
  }
  return -1;
}

struct BusyNotice {
  const char* name;
  int row;
  const char* text;
  std::string keys;
  std::function<void(Maker&)> routine;
};

class NoticeBeforeSlowWork : public ::testing::TestWithParam<BusyNotice> {};

TEST_P(NoticeBeforeSlowWork, IsOnTheScreenWhileTheDiskWorks) {
  const BusyNotice& p = GetParam();
  support::TempDir dir;
  testing::RunManage({dir.path(), "", pc::Adapter::All, false, {"QB9V30G0.AGI"}, {}},
                     [](Maker&) {});
  WatchingHost host;
  pc::MachineOptions options;
  options.directory = dir.path();
  options.keys = pc::ParseKeyScript(p.keys);
  options.date = "2026-12-22";
  pc::Machine pc(host, std::move(options));
  pc.disk().delaySeconds = kDiskDelaySeconds;
  try {
    Maker m{pc, {}, {}, {}};
    testing::SetFileList(m.manage, {testing::Listed("9V30G0", 5639)});
    m.manage.selectedEntry = 1;
    p.routine(m);
  } catch (const base::ScriptExhausted&) {
  }
  EXPECT_GE(SecondsShown(host, p.row, p.text, Clock::now()), kDiskDelaySeconds) << p.text;
}

INSTANTIATE_TEST_SUITE_P(
    Notices, NoticeBeforeSlowWork,
    ::testing::Values(
        BusyNotice{"Listing", 13, "Compiling a list of current QB______.AGI files.", "",
                   [](Maker& m) {
                     ListPurpose purpose = ListPurpose::Delete;
                     ListImageFiles(m, purpose);
                   }},
        BusyNotice{"Review", 12, "One moment, please.", "\"Y\"", [](Maker& m) { ReviewFile(m); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace maker
