// The clock, the timer event, the date and the random numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "hosts/headless/headless.h"
#include "pc/machine.h"
#include "pc/scripted_host.h"

namespace pc {
namespace {

using testing_support::ScriptedHost;

using testing_support::WithKeys;

TEST(Clock, TimerWrapsToZeroAtMidnight) {
  hosts::headless::HeadlessHost host(86399);
  Machine pc(host, {});
  EXPECT_NEAR(pc.Timer(), 86399, 0.01);
  pc.Idle(0.5);
  EXPECT_NEAR(pc.Timer(), 86399.5, 0.01);
  // 86399.5 + 2 = 86401.5, which is 1.5 s past the 86400 s of a day.
  pc.Idle(2);
  EXPECT_NEAR(pc.Timer(), 1.5, 0.01);
}

TEST(Clock, IdlePassesExactlyTheSimulatedWait) {
  hosts::headless::HeadlessHost host(8 * 3600.0);
  Machine pc(host, {});
  pc.Idle(240);
  // The comparison is practically exact, so Idle may not add any time of its own to the simulated
  // clock.
  EXPECT_DOUBLE_EQ(host.elapsed(), 240);
  EXPECT_NEAR(pc.Timer(), 8 * 3600.0 + 240, 0.01);
}

TEST(Clock, ProgramSpinningOnTimerAloneStillSeesTimePass) {
  hosts::headless::HeadlessHost host;
  Machine pc(host, {});
  const double end = pc.Timer() + 0.5;
  // The loop neither waits nor looks at the keyboard, so reading the timer must itself move
  // simulated time on, or the loop would never end.
  while (pc.Timer() < end) {
  }
  EXPECT_NEAR(host.elapsed(), 0.5, 0.01);  // TIMER is single precision
}

// Records the clock at every event; the first event re-arms the timer with a longer interval.
struct Schedule {
  // The handler keeps its records in the object itself, so it has to be passed with std::ref; a
  // copy would collect the times where the test can't see them.
  Machine& pc;
  std::vector<double> at;
  void operator()() {
    at.push_back(pc.Timer());
    // Only the first event re-arms. Doing it here replaces the interval of 2 with 20, counted from
    // this event: 2, 22, 42, and the next would be 62, after the wait of 50 is over.
    if (at.size() == 1) pc.OnTimer(20, std::ref(*this));
  }
};

TEST(TimerEvent, FollowsTheIntervalAndReArmsFromInsideTheHandler) {
  hosts::headless::HeadlessHost host(0);
  Machine pc(host, WithKeys("wait:50 Enter"));
  Schedule schedule{pc, {}};
  pc.OnTimer(2, std::ref(schedule));
  pc.TimerOn();
  EXPECT_EQ(pc.WaitKey(), "\r");
  ASSERT_EQ(schedule.at.size(), 3u);
  EXPECT_NEAR(schedule.at[0], 2, 0.01);
  EXPECT_NEAR(schedule.at[1], 22, 0.01);
  EXPECT_NEAR(schedule.at[2], 42, 0.01);
}

TEST(TimerEvent, TimerOnCountsAFullIntervalFromItsOwnMoment) {
  hosts::headless::HeadlessHost host(100);
  Machine pc(host, WithKeys("wait:20 Enter"));
  std::vector<double> at;
  pc.OnTimer(4, [&] { at.push_back(pc.Timer()); });
  // These 3 s pass between OnTimer and TimerOn. The first event comes at 103 + 4 = 107; counting
  // from OnTimer would give 104.
  pc.Idle(3);
  pc.TimerOn();
  pc.WaitKey();
  // The event due as the wait ends runs before the key is taken.
  EXPECT_EQ(at, (std::vector<double>{107, 111, 115, 119, 123}));
}

TEST(TimerEvent, TimerOffStopsTheEvents) {
  hosts::headless::HeadlessHost host(0);
  Machine pc(host, WithKeys("wait:10 Enter"));
  int events = 0;
  pc.OnTimer(1, [&] {
    // The handler switches its own timer off at the third event, though the 10 s wait has room for
    // more.
    if (++events == 3) pc.TimerOff();
  });
  pc.TimerOn();
  pc.WaitKey();
  EXPECT_EQ(events, 3);
}

TEST(TimerEvent, RunsOnlyInsideKeyboardPollsAndNeverNested) {
  hosts::headless::HeadlessHost host(0);
  Machine pc(host, WithKeys("wait:12 Enter"));
  // `depth` goes up on entry and down on exit, so `deepest` would reach 2 if an event ran inside
  // another.
  int depth = 0, deepest = 0, events = 0;
  pc.OnTimer(1, [&] {
    ++events;
    deepest = std::max(deepest, ++depth);
    pc.Idle(3);  // long enough for the next event to fall due inside this one
    // This poll finds an event overdue while the handler is still running, which is exactly when
    // it must not start.
    pc.Inkey();
    --depth;
  });
  pc.TimerOn();
  // Five intervals go by here, but waiting alone runs no handler; the overdue event stays until
  // WaitKey polls.
  pc.Idle(5);  // no poll: no event
  EXPECT_EQ(events, 0);
  pc.WaitKey();
  EXPECT_EQ(deepest, 1);
  EXPECT_GT(events, 1);
}

TEST(TimerEvent, FiresAcrossMidnightOnAWrappingClock) {
  ScriptedHost host(86399);
  Machine pc(host, {});
  int events = 0;
  pc.OnTimer(2, [&] { ++events; });
  pc.TimerOn();
  // Only the polls move the clock here. The limit of 40 makes a missed event fail the test instead
  // of looping for ever.
  for (int i = 0; i < 40 && events == 0; ++i) pc.Inkey();
  EXPECT_EQ(events, 1);
  // The event is due at 86399 + 2 = 86401, which the wrapped clock shows as 1. A due time compared
  // without regard to the wrap would never be reached.
  EXPECT_NEAR(pc.Timer(), 1, 0.15);
}

TEST(TimerEvent, IntervalOutsideOneToADayIsIllegal) {
  hosts::headless::HeadlessHost host;
  Machine pc(host, {});
  for (double bad : {0.0, 0.5, -1.0, 86401.0}) {
    try {
      pc.OnTimer(bad, [] {});
      // FAIL returns from the whole test, so the first bad interval accepted ends it.
      FAIL() << bad;
    } catch (const base::BasicError& e) {
      EXPECT_EQ(e.number(), base::err::kIllegalFunctionCall);
    }
  }
  // Both limits are themselves allowed: one second and a full day of 86400.
  EXPECT_NO_THROW(pc.OnTimer(1, [] {}));
  EXPECT_NO_THROW(pc.OnTimer(86400, [] {}));
}

TEST(Date, GivenDateIsShownMonthFirst) {
  hosts::headless::HeadlessHost host;
  MachineOptions options;
  options.date = "2026-03-07";
  Machine pc(host, std::move(options));
  EXPECT_EQ(pc.Date(), "03-07-2026");
}

// A PC set to a date goes on to the next one at each midnight its clock passes: across a
// month's, a year's and a leap day's end, and over more than one midnight.
TEST(Date, GivenDateMovesOnAtEachMidnight) {
  struct Case {
    const char* given;
    double waited;  // seconds from 23:59:58
    const char* shown;
  };
  for (const Case& c :
       {Case{"2026-03-07", 1, "03-07-2026"}, Case{"2026-03-07", 3, "03-08-2026"},
        Case{"2026-01-31", 3, "02-01-2026"}, Case{"2026-12-31", 3, "01-01-2027"},
        Case{"2028-02-28", 3, "02-29-2028"}, Case{"2026-03-07", 2 * 86400.0 + 3, "03-10-2026"}}) {
    // The clock starts 2 s before midnight, so a wait of 1 s stays on the given day and one of 3 s
    // crosses into the next. Two days and 3 s cross three midnights, from the 7th to the 10th.
    hosts::headless::HeadlessHost host(86398);
    MachineOptions options;
    options.date = c.given;
    Machine pc(host, std::move(options));
    // The wait is split into pieces of an hour at most, so no single Idle spans more than one
    // midnight.
    for (double left = c.waited; left > 0; left -= 3600) pc.Idle(std::min(left, 3600.0));
    // The date is asked for only once, at the end, so midnights passed during the waits must be
    // counted without it.
    EXPECT_EQ(pc.Date(), c.shown) << c.given << " + " << c.waited << " s";
  }
}

TEST(Date, TodayHasTheDosForm) {
  hosts::headless::HeadlessHost host;
  // With no date given the result depends on the day of the run, so only its form is checked: ten
  // characters, with dashes at 2 and 5.
  Machine pc(host, {});
  const std::string date = pc.Date();
  ASSERT_EQ(date.size(), 10u);
  for (std::size_t i = 0; i < date.size(); ++i) {
    const bool dash = i == 2 || i == 5;
    // The cast matters because isdigit is undefined for a negative char.
    EXPECT_EQ(dash ? date[i] == '-' : std::isdigit(static_cast<unsigned char>(date[i])) != 0, true)
        << date;
  }
}

TEST(Random, SameSeedSameNumbersAllInTheUnitInterval) {
  hosts::headless::HeadlessHost host;
  // The draws of the two machines alternate below, so they only match if each machine keeps a
  // random state of its own.
  Machine a(host, {}), b(host, {});
  a.Randomize(42);
  b.Randomize(42);
  double sum = 0;
  for (int i = 0; i < 10000; ++i) {
    const double x = a.Rnd();
    ASSERT_EQ(x, b.Rnd());
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 1);
    sum += x;
  }
  // The mean of 10000 uniform numbers strays by about 0.003, so 0.02 leaves ample room.
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
  b.Randomize(43);
  EXPECT_NE(a.Rnd(), b.Rnd());
}

}  // namespace
}  // namespace pc
