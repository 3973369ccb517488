// The keyboard: script keys offered one at a time, host keys, extended keys and waiting.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "hosts/headless/headless.h"
#include "pc/machine.h"
#include "pc/scripted_host.h"
#include "support/scenario.h"

namespace pc {
namespace {

using testing_support::ScriptedHost;

using testing_support::WithKeys;

MachineOptions InFolder(const support::TempDir& dir) {
  MachineOptions options;
  options.directory = dir.path();
  return options;
}

std::vector<std::string> Inkeys(Machine& pc, int count) {
  std::vector<std::string> keys;
  keys.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) keys.push_back(pc.Inkey());
  return keys;
}

TEST(Keyboard, OffersEachScriptKeyAfterAnEmptyLook) {
  hosts::headless::HeadlessHost host;
  Machine pc(host, WithKeys("\"ab\""));
  EXPECT_EQ(Inkeys(pc, 5), (std::vector<std::string>{"", "a", "", "b", ""}));
  EXPECT_THROW(pc.Inkey(), base::ScriptExhausted);
}

TEST(Keyboard, LongTextIsOfferedOneKeyAtATimeToItsEnd) {
  std::string text;
  for (int i = 0; i < 200'000; ++i) text += static_cast<char>('a' + i % 26);
  hosts::headless::HeadlessHost host;
  Machine pc(host, WithKeys("\"" + text + "\" Up"));
  for (std::size_t i = 0; i < text.size(); ++i) {
    ASSERT_EQ(pc.Inkey(), "") << i;
    ASSERT_EQ(pc.Inkey(), text.substr(i, 1)) << i;
  }
  EXPECT_EQ(Inkeys(pc, 3), (std::vector<std::string>{"", std::string("\0H", 2), ""}));
  EXPECT_THROW(pc.Inkey(), base::ScriptExhausted);
}

TEST(Keyboard, DrainThenWaitSeesEveryKeyOnce) {
  hosts::headless::HeadlessHost host;
  Machine pc(host, WithKeys("\"xyz\" Esc"));
  std::string seen;
  for (int i = 0; i < 4; ++i) {
    pc.Drain();
    seen += pc.WaitKey();
  }
  EXPECT_EQ(seen, "xyz\x1b");
  pc.Drain();
  EXPECT_THROW(pc.WaitKey(), base::ScriptExhausted);
}

TEST(Keyboard, ExtendedKeyComesWholeFromInkey) {
  hosts::headless::HeadlessHost host;
  Machine pc(host, WithKeys("F1 Del"));
  EXPECT_EQ(pc.WaitKey(), std::string("\0;", 2));
  EXPECT_EQ(pc.WaitKey(), std::string("\0S", 2));
}

TEST(Keyboard, InputCharSplitsAnExtendedKey) {
  hosts::headless::HeadlessHost host;
  Machine pc(host, WithKeys("Up chr:65"));
  EXPECT_EQ(pc.InputChar(), std::string(1, '\0'));
  EXPECT_EQ(pc.InputChar(), "H");
  EXPECT_EQ(pc.InputChar(), "A");
}

TEST(Keyboard, SleepLeavesTheKeyForTheNextRead) {
  hosts::headless::HeadlessHost host;
  Machine pc(host, WithKeys("Esc"));
  pc.SleepKey();
  EXPECT_EQ(pc.Inkey(), "\x1b");
}

TEST(Keyboard, TypedKeysAreNotHeldBack) {
  ScriptedHost host;
  host.typed = {Key::Char('a'), Key::Extended(Scan::Left), Key::Char('c')};
  Machine pc(host, {});
  EXPECT_EQ(Inkeys(pc, 4), (std::vector<std::string>{"a", std::string("\0K", 2), "c", ""}));
}

TEST(Keyboard, FirstEmptyLookNeverWaitsAndTheNextSleeps) {
  ScriptedHost host;
  Machine pc(host, {});
  pc.Inkey();
  pc.Inkey();
  pc.Inkey();
  ASSERT_EQ(host.polls.size(), 3u);
  EXPECT_EQ(host.polls[0], 0);
  EXPECT_GT(host.polls[1], 0);
  EXPECT_LE(host.polls[1], 0.1);
}

// The PC's own key waits do nothing but wait, so a host may sleep in them as long as it
// likes until the timer event falls due; INKEY$ may be spun with TIMER and keeps the short
// sleep, and so does every wait on a host that asks for none longer.
TEST(Keyboard, KeyWaitsSleepAsLongAsTheHostAllowsUntilTheTimerEvent) {
  struct Case {
    const char* what;
    double limit;
    bool timerEvent;
    std::function<void(Machine&)> wait;
    double longest, shortest;  // the waits asked for after the first look
  };
  const auto waitKey = [](Machine& pc) { EXPECT_EQ(pc.WaitKey(), "a"); };
  const std::vector<Case> cases{
      {"WaitKey", 3600, false, waitKey, 3600, 3600},
      {"INPUT$(1)", 3600, false, [](Machine& pc) { EXPECT_EQ(pc.InputChar(), "a"); }, 3600, 3600},
      {"SLEEP", 3600, false, [](Machine& pc) { pc.SleepKey(); }, 3600, 3600},
      {"WaitKey, timer event every 5 s", 3600, true, waitKey, 5, 5},
      {"INKEY$ spun", 3600, false,
       [](Machine& pc) {
         while (pc.Inkey().empty()) {
         }
       },
       0.1, 0.1},
      {"WaitKey, no longer waits asked for", 0, false, waitKey, 0.1, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedHost host;
    host.keyWaitLimit = c.limit;
    host.quietPolls = 4;
    host.typed = {Key::Char('a')};
    Machine pc(host, {});
    int events = 0;
    if (c.timerEvent) {
      pc.OnTimer(5, [&events] { ++events; });
      pc.TimerOn();
    }
    c.wait(pc);
    ASSERT_EQ(host.polls.size(), 5U);
    EXPECT_EQ(host.polls[0], 0) << "the first look never waits";
    EXPECT_NEAR(host.polls[1], c.longest, 1e-9);
    for (std::size_t i = 1; i < host.polls.size(); ++i) {
      EXPECT_LE(host.polls[i], c.longest + 1e-9);
      EXPECT_GE(host.polls[i], c.shortest - 1e-9);
    }
    EXPECT_EQ(events, c.timerEvent ? 3 : 0) << "one after each of the three quiet waits";
  }
}

TEST(Keyboard, KeyTypedDuringAWaitArrives) {
  ScriptedHost host;
  Machine pc(host, {});
  EXPECT_EQ(pc.Inkey(), "");
  host.typed.push_back(Key::Char(keycode::kEnter));
  EXPECT_EQ(pc.WaitKey(), "\r");
}

TEST(Keyboard, WaitTokenHoldsBackTheRestForItsSeconds) {
  hosts::headless::HeadlessHost host;
  Machine pc(host, WithKeys("wait:30 Enter"));
  EXPECT_EQ(pc.WaitKey(), "\r");
  EXPECT_NEAR(host.elapsed(), 30, 1e-6);
}

TEST(Keyboard, ScriptRunsOutOnTheSecondEmptyLookAfterTheLastWait) {
  hosts::headless::HeadlessHost host;
  Machine pc(host, WithKeys("wait:5"));
  for (int look = 0; look < 10000 && host.elapsed() < 5 - 1e-9; ++look) {
    ASSERT_EQ(pc.Inkey(), "");  // sleeps out the wait, never giving up before its end
  }
  EXPECT_THROW(pc.Inkey(), base::ScriptExhausted);
  EXPECT_NEAR(host.elapsed(), 5, 1e-6);
}

TEST(Keyboard, ChangedScreenIsPresentedOnceWhenTheProgramLooks) {
  ScriptedHost host;
  Machine pc(host, {});
  pc.Inkey();
  pc.Inkey();
  pc.Inkey();
  EXPECT_EQ(host.presents, 1);
}

// Before a disk statement a changed screen is shown at once, so a notice printed before slow
// work is seen during it; an unchanged screen is not shown again, and waiting is not slowed.
TEST(Keyboard, AChangedScreenIsShownAtOnceBeforeDiskWork) {
  support::TempDir dir;
  ScriptedHost host;
  Machine pc(host, InFolder(dir));
  pc.Print("One moment");
  EXPECT_FALSE(pc.FileExists("A.TXT"));
  pc.Open("A.TXT", FileMode::Output, 1);
  ASSERT_EQ(host.shownAtOnce.size(), 1U);
  EXPECT_EQ(host.shownAtOnce[0][0].ch, 'O');
  pc.PrintFile(1, "x");
  pc.Close(1);
  EXPECT_EQ(host.shownAtOnce.size(), 1U) << "nothing changed on the screen";
  pc.Locate(1, 1);
  pc.Print("Done");
  pc.Inkey();  // presented, though a host may hold it back until its next frame
  pc.Kill("A.TXT");
  ASSERT_EQ(host.shownAtOnce.size(), 2U);
  EXPECT_EQ(host.shownAtOnce[1][0].ch, 'D');
  EXPECT_EQ(support::ErrorOf([&] { pc.Kill("*.NUL"); }), 53);
  EXPECT_EQ(host.shownAtOnce.size(), 2U);
}

// A host that shows the folder learns of every statement that may change it, and of nothing
// else: waiting for keys leaves the folder alone.
TEST(Keyboard, DiskStatementsTellTheHostTheFolderMayChange) {
  support::TempDir dir;
  ScriptedHost host;
  Machine pc(host, InFolder(dir));
  pc.Inkey();
  pc.Inkey();
  EXPECT_EQ(host.folderNotices, 0);
  const std::vector<std::pair<const char*, std::function<void()>>> statements{
      {"OPEN", [&] { pc.Open("A.TXT", FileMode::Output, 1); }},
      {"PRINT #", [&] { pc.PrintFile(1, "x"); }},
      {"CLOSE", [&] { pc.Close(1); }},
      {"BSAVE", [&] { pc.Bsave("B.AGI", std::vector<std::uint8_t>(4), 0xA000, 0); }},
      {"KILL", [&] { pc.Kill("A.TXT"); }},
      {"CLOSE all", [&] { pc.CloseAll(); }},
  };
  for (const auto& [what, statement] : statements) {
    SCOPED_TRACE(what);
    const int before = host.folderNotices;
    statement();
    EXPECT_GT(host.folderNotices, before);
  }
}

}  // namespace
}  // namespace pc
