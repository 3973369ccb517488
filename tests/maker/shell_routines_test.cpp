// The small routines of the shell: pause, frame, yes/no question, alert tone, data lines.
#include <gtest/gtest.h>

#include <cmath>

#include "maker/maker.h"
#include "support/scenario.h"

namespace maker {
namespace {

using support::HasTextAt;
using support::TempDir;

// Runs `body` on a fresh maker state in an empty folder.
std::unique_ptr<support::Scenario> WithMaker(const TempDir& dir, std::string keys,
                                             const std::function<void(Maker&)>& body,
                                             double startTime = 12 * 3600.0) {
  // The run ends when `body` returns and is left waiting if `body` wants a key that the script no
  // longer has. The maker is local to the run, so a test must copy what it needs into its own
  // captured variables. The default start is noon, far from the clock's return to 0.
  support::ScenarioOptions o;
  o.directory = dir.path();
  o.keys = std::move(keys);
  o.startTime = startTime;
  return support::RunScenario(o, [&](pc::Machine& pc) {
    Maker m{pc, {}, {}, {}};
    body(m);
  });
}

// Near midnight a pause still lasts its time: the clock goes back to 0 at 86400, and the
// deadline is counted on from there.
struct MidnightPause {
  // The start is given in seconds since midnight, as the clock counts them.
  double start, seconds;
};

TEST(Pause, ADeadlinePastMidnightStillEndsOnTime) {
  TempDir dir;
  // Only the first two cases cross midnight: 86399.9 + 0.5 and 86399 + 2 both exceed 86400. The
  // others finish just before it, where a deadline wrongly taken as past midnight would make the
  // pause far too long.
  const MidnightPause cases[] = {{23 * 3600 + 59 * 60 + 59.9, 0.5},
                                 {86399.0, 2.0},
                                 {86399.95, 0.02},
                                 {86399.5, 0.45},
                                 {86398.0, 1.0},
                                 {86399.99, 0.005}};
  for (const MidnightPause& c : cases) {
    double before = 0, after = 0;
    const auto s = WithMaker(
        dir, "",
        [&](Maker& m) {
          before = m.pc.Timer();
          Pause(m, c.seconds);
          after = m.pc.Timer();
        },
        c.start);
    ASSERT_TRUE(s->ended) << c.start;
    // TIMER is single precision: near midnight it steps by 1/128 s.
    EXPECT_NEAR(s->host->elapsed(), c.seconds, 0.01) << c.start << " + " << c.seconds;
    // Past midnight the clock reads less than before, so `after - before` would be negative. That
    // is why the length above is taken from the host's elapsed time.
    if (c.start + c.seconds > 86400) {
      EXPECT_LT(after, before) << "the clock went round";
    }
  }
}

TEST(Pause, WaitsTheAbsoluteValue) {
  TempDir dir;
  double before = 0, after = 0;
  WithMaker(dir, "", [&](Maker& m) {
    before = m.pc.Timer();
    Pause(m, -0.75);
    after = m.pc.Timer();
  });
  // The lower bound fails if a negative time is treated as no wait, and the upper one if the pause
  // overruns.
  EXPECT_GE(after - before, 0.75 - 1e-3);
  EXPECT_LT(after - before, 0.8);
}

TEST(DrawFrame, ADoubleLineBoxWithABlankInterior) {
  TempDir dir;
  const auto s = WithMaker(dir, "", [](Maker& m) {
    // Row 4 is filled with x first. Blanks inside the box can then come only from the frame
    // routine, and the x in columns 9 and 16 must survive just outside its edges. The colours set
    // before the call must reach the interior.
    m.pc.Locate(4, 1);
    m.pc.Print(std::string(80, 'x'));
    m.pc.Color(14, 1);
    DrawFrame(m, 3, 10, 6, 15);
  });
  const auto& d = s->display();
  EXPECT_TRUE(HasTextAt(d, 3, 10, "\xC9\xCD\xCD\xCD\xCD\xBB"));
  EXPECT_TRUE(HasTextAt(d, 4, 9, "x\xBA    \xBAx"));
  EXPECT_TRUE(HasTextAt(d, 5, 10, "\xBA    \xBA"));
  EXPECT_TRUE(HasTextAt(d, 6, 10, "\xC8\xCD\xCD\xCD\xCD\xBC"));
  EXPECT_EQ(d.At(4, 12).fg, 14);
  EXPECT_EQ(d.At(4, 12).bg, 1);
  EXPECT_FALSE(d.cursorVisible);
}

struct AnswerCase {
  std::string keys;
  bool answer;
};

class AskYesNoAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AskYesNoAnswers, OnlyYNAndEscAnswer) {
  TempDir dir;
  // An empty optional means that the question never returned, which a plain bool could not tell
  // from a refusal.
  std::optional<bool> answer;
  const auto s = WithMaker(dir, GetParam().keys, [&](Maker& m) {
    m.pc.Locate(10, 5);
    answer = AskYesNo(m, "Sure? ");
  });
  ASSERT_TRUE(s->ended) << GetParam().keys;
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, GetParam().answer) << GetParam().keys;
  // Every echo has been erased again.
  EXPECT_TRUE(HasTextAt(s->display(), 10, 5, "Sure?    "));
  EXPECT_FALSE(s->display().cursorVisible);
}

// The long scripts put wrong keys before the real answer, among them control characters,
// characters above 127 and extended keys. None of them may count as yes or no.
INSTANTIATE_TEST_SUITE_P(Keys, AskYesNoAnswers,
                         ::testing::Values(AnswerCase{"\"y\"", true}, AnswerCase{"\"Y\"", true},
                                           AnswerCase{"\"n\"", false}, AnswerCase{"\"N\"", false},
                                           AnswerCase{"Esc", false},
                                           AnswerCase{"\"x\" Enter Space Up F1 chr:7 chr:200 \"y\"",
                                                      true},
                                           AnswerCase{"scan:30 scan:31 Tab \"n\"", false}));

TEST(AskYesNo, WaitsWithTheCursorShownAfterThePrompt) {
  TempDir dir;
  const auto s = WithMaker(dir, "\"x\"", [](Maker& m) {
    m.pc.Locate(7, 3);
    AskYesNo(m, "Go? ");
  });
  ASSERT_TRUE(s->waiting);
  const auto& d = s->display();
  EXPECT_TRUE(d.cursorVisible);
  EXPECT_EQ(d.cursorRow, 7);
  // The prompt starts in column 3 and has four characters, its trailing blank included, so the
  // cursor waits in column 7.
  EXPECT_EQ(d.cursorColumn, 7);
  EXPECT_TRUE(HasTextAt(d, 7, 3, "Go?    "));
}

// Keeps every row 5 the host was shown.
class RowRecorder : public hosts::headless::HeadlessHost {
 public:
  void Present(const pc::Display& d) override {
    HeadlessHost::Present(d);
    // Nine columns hold the six of the prompt and three more, enough to see an echo and its
    // erasure.
    const std::string row = support::RowText(d, 5).substr(0, 9);
    // A row equal to the last one kept is skipped, so repeated frames do not make the list depend
    // on how often the screen is presented.
    if (shown.empty() || shown.back() != row) shown.push_back(row);
  }
  std::vector<std::string> shown;
};

TEST(AskYesNo, AWrongKeyIsShownDuringThePauseThenErased) {
  TempDir dir;
  // The machine is built by hand here, because the test needs its own host to record the frames
  // between the keys, not just the final screen.
  RowRecorder host;
  pc::MachineOptions o;
  o.directory = dir.path();
  o.keys = pc::ParseKeyScript("\"x\" Enter Up scan:30 \"y\"");
  pc::Machine pc(host, o);
  Maker m{pc, {}, {}, {}};
  pc.Locate(5, 1);
  EXPECT_TRUE(AskYesNo(m, "Sure? "));
  // Frames that change nothing are folded: the echo of Alt+A (0 and scan code 30, which
  // would move the cursor) is blank, so it leaves no frame of its own.
  const std::vector<std::string> expected = {
      "Sure?    ",    "Sure? x  ", "Sure?    ",
      "Sure? \xF9  ", "Sure?    ",   // Enter as the bullet 249
      "Sure?  H ",    "Sure?    "};  // an extended key: 0 and its scan code 72
  // Frames from before the prompt was printed are dropped.
  std::vector<std::string> shown;
  for (const auto& row : host.shown)
    if (row.starts_with("Sure?")) shown.push_back(row);
  EXPECT_EQ(shown, expected);
}

TEST(AlertTone, TwoShortNotesFThenG) {
  TempDir dir;
  const auto s = WithMaker(dir, "", [](Maker& m) { AlertTone(m); });
  std::vector<std::pair<double, double>> tones;
  // Entries with frequency 0 are silence, not notes.
  for (const auto& t : s->host->tones())
    if (t.first > 0) tones.push_back(t);
  ASSERT_EQ(tones.size(), 2u);
  // Both pitches are counted in semitones from A at 440 Hz: F lies four below, about 349.2 Hz, and
  // G two below, about 392.0 Hz.
  EXPECT_NEAR(tones[0].first, 440.0 * std::pow(2.0, -4.0 / 12), 0.5);  // O2 F
  EXPECT_NEAR(tones[1].first, 440.0 * std::pow(2.0, -2.0 / 12), 0.5);  // O2 G
}

TEST(DataItems, SplitsAtCommasAndTrimsBlanks) {
  // Only the blanks around an item go; the two inside the sentence stay.
  EXPECT_EQ(DataItems(" GLYHST, Cannot find it &.  Press any key."),
            (std::vector<std::string>{"GLYHST", "Cannot find it &.  Press any key."}));
  // Nothing between two commas still gives an item, so later items keep their positions.
  EXPECT_EQ(DataItems(" A ,, B"), (std::vector<std::string>{"A", "", "B"}));
}

TEST(Fixed, CutsOrPads) {
  EXPECT_EQ(Fixed("QUIT", 6), "QUIT  ");
  EXPECT_EQ(Fixed("GLYFINFOX", 8), "GLYFINFO");
  EXPECT_EQ(TrimRight("GLYHST  "), "GLYHST");
  // A text of blanks alone trims to an empty one.
  EXPECT_EQ(TrimRight("   "), "");
}

}  // namespace
}  // namespace maker
