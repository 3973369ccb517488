// The main menu as a user meets it: its screen in both looks, the bar's keys, Enter and Esc,
// the quit question and the farewell, the document commands.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "maker/maker.h"
#include "support/scenario.h"

namespace maker {
namespace {

using support::HasTextAt;
using support::RunScenario;
using support::TempDir;

// The general-information document is missing in an empty folder: its notice takes the
// first key of every run.
constexpr std::string_view kPastNotice = "Space ";

// The key script decides where a run stops. When the maker wants a key and none is left, the
// scenario is left waiting with the display as last drawn, so tests check `waiting` before they
// read the screen. A confirmed quit gives `ended` instead.
std::unique_ptr<support::Scenario> RunMakerWith(const TempDir& dir, std::string keys,
                                                pc::Adapter adapter = pc::Adapter::All) {
  support::ScenarioOptions o;
  o.directory = dir.path();
  o.keys = std::move(keys);
  o.adapter = adapter;
  return RunScenario(o, [](pc::Machine& pc) { RunMaker(pc); });
}

// The rows 9 to 15 on which the bar stands (black text on the normal text colour).
std::vector<int> BarRows(const pc::Display& d, int barBackground) {
  // Every matching row is collected rather than the first one found, so comparing with a
  // one-element vector also fails when no bar is drawn or when an old bar was not painted back.
  std::vector<int> rows;
  // Column 31 holds the second letter of an item. Column 30 would not do, because the hot key
  // there is blue on the colour bar and so does not have foreground 0.
  for (int row = 9; row <= 15; ++row)
    if (d.At(row, 31).fg == 0 && d.At(row, 31).bg == barBackground) rows.push_back(row);
  return rows;
}

TEST(MenuScreen, DrawnInFullInTheColourLook) {
  TempDir dir;
  const auto s = RunMakerWith(dir, std::string(kPastNotice));
  ASSERT_TRUE(s->waiting);
  const auto& d = s->display();
  EXPECT_EQ(d.mode, 0);
  EXPECT_TRUE(HasTextAt(d, 1, 27, "A QuickBASIC GRAPHICS TOOL."));
  EXPECT_TRUE(HasTextAt(d, 2, 27, "Program GLYFORGE, ver 1.00"));
  EXPECT_TRUE(HasTextAt(d, 23, 21, "Affiliated program:-  GLYVUE, ver 2.00"));
  EXPECT_TRUE(
      HasTextAt(d, 25, 6, "Facility to create/analyze/delete ASCII Graphics Image (.AGI) files."));
  // These are the code page 437 double-line characters. Two corners and 21 lines make 23 columns,
  // 28 to 50, which is why the right edge is looked for in column 50 below.
  EXPECT_TRUE(HasTextAt(d, 8, 28, "\xC9" + std::string(21, '\xCD') + "\xBB"));
  EXPECT_TRUE(HasTextAt(d, 16, 28, "\xC8" + std::string(21, '\xCD') + "\xBC"));
  EXPECT_TRUE(HasTextAt(d, 17, 28, "\x19 \x18 SELECT  \x11\xC4\xD9 PROCESS"));
  const std::array<std::string, 7> items = {"CREATE AN .AGI FILE",
                                            "ANALYZE A FILENAME",
                                            "DELETE AN .AGI FILE",
                                            "GENERAL INFORMATION",
                                            "PAST/PRESENT/FUTURE",
                                            "FILENAME ENCODATION",
                                            "QUIT"};
  for (int row = 9; row <= 15; ++row) {
    // The items stand in screen order, so row 9 is item 0 and row 15 is item 6, QUIT. The bar
    // tests below rely on the same row numbers.
    const std::string& text = items[static_cast<std::size_t>(row - 9)];
    EXPECT_TRUE(HasTextAt(d, row, 28, "\xBA " + text)) << row;
    EXPECT_TRUE(HasTextAt(d, row, 50, "\xBA")) << row;
  }
  // Colours: cyan text on blue, yellow hot keys, grey identification lines.
  EXPECT_EQ(d.At(10, 31).fg, 11);
  EXPECT_EQ(d.At(10, 31).bg, 1);
  EXPECT_EQ(d.At(10, 30).fg, 14);
  EXPECT_EQ(d.At(2, 27).fg, 7);
  EXPECT_EQ(d.At(17, 28).fg, 11);
  // The bar on row 9: black on cyan, its hot key blue.
  EXPECT_EQ(BarRows(d, 3), std::vector<int>{9});
  // The bar also covers the blank before the text, not just the letters.
  EXPECT_EQ(d.At(9, 29).bg, 3);
  EXPECT_EQ(d.At(9, 30).fg, 1);
  EXPECT_FALSE(d.cursorVisible);
}

class MonochromeLook : public ::testing::TestWithParam<pc::Adapter> {};

TEST_P(MonochromeLook, AMonochromeDisplayGetsWhiteOnBlackWithNoMessage) {
  TempDir dir;
  const auto s = RunMakerWith(dir, std::string(kPastNotice), GetParam());
  const auto& d = s->display();
  EXPECT_TRUE(HasTextAt(d, 9, 30, "CREATE AN .AGI FILE"));
  EXPECT_EQ(d.At(10, 31).fg, 7);
  EXPECT_EQ(d.At(10, 31).bg, 0);
  EXPECT_EQ(d.At(10, 30).fg, 15);
  // On these adapters the bar is found by background 7 instead of 3, as it is black on white here.
  EXPECT_EQ(BarRows(d, 7), std::vector<int>{9});
  EXPECT_EQ(d.At(9, 30).fg, 0);  // plain black on white: no blue hot key
  // The missing-document notice stood on this row until Space dismissed it, so all 80 columns must
  // be blank again.
  EXPECT_EQ(support::RowText(d, 24), std::string(80, ' '));
}

INSTANTIATE_TEST_SUITE_P(Adapters, MonochromeLook,
                         ::testing::Values(pc::Adapter::Mda, pc::Adapter::Hercules));

// The keys are pressed after the notice is gone, with the bar starting on row 9. The row is where
// the bar must stand once they are used up.
struct BarCase {
  std::string keys;
  int row;
};

class MenuBar : public ::testing::TestWithParam<BarCase> {};

TEST_P(MenuBar, KeysMoveTheBar) {
  TempDir dir;
  const auto s = RunMakerWith(dir, std::string(kPastNotice) + GetParam().keys);
  ASSERT_TRUE(s->waiting);
  EXPECT_EQ(BarRows(s->display(), 3), std::vector<int>{GetParam().row}) << GetParam().keys;
  // The row the bar left is painted back with its yellow hot key.
  for (int row = 9; row <= 15; ++row)
    if (row != GetParam().row) {
      EXPECT_EQ(s->display().At(row, 30).fg, 14) << row;
    }
}

// The bar wraps at both ends: Up from 9 gives 15, and Down from 15 gives 9. PgDn goes to 15, or to
// 9 if already there; PgUp goes to 9, or to 15 if already there. In the first case with ignored
// keys, Down gives 10, PgDn 15 and Up 14.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuBar,
    ::testing::Values(BarCase{"Down", 10}, BarCase{"Up", 15}, BarCase{"Up Down", 9},
                      BarCase{"End Down", 9}, BarCase{"PgDn", 15}, BarCase{"PgDn PgDn", 9},
                      BarCase{"PgUp", 15}, BarCase{"Down Down PgUp", 9},
                      BarCase{"Down Down Down Home", 9}, BarCase{"End", 15},
                      BarCase{"Down Down Up", 10},
                      // other keys leave the bar where it is
                      BarCase{"Down Left Right F1 Del Ins PgDn Up", 14},
                      BarCase{"Down \"x\" \"9\" Space Tab Backspace chr:1", 10}));

// Text alone is not enough here: the question must be bright white on blue, and the blue must
// reach column 80, so that row 25 is known to be painted over its whole width.
bool QuitQuestionShown(const pc::Display& d) {
  return HasTextAt(d, 25, 1, "Quit for sure? (Y/N): ") && d.At(25, 1).fg == 15 &&
         d.At(25, 1).bg == 1 && d.At(25, 80).bg == 1;
}

TEST(MenuKeys, QEscAndEnterOnQuitAskTheQuestion) {
  // Each script ends exactly where the question appears, which leaves the run waiting on it. `End
  // Enter` gets there through the QUIT item, while `Down Esc` shows that Esc asks from another row
  // too.
  for (std::string keys : {"\"q\"", "\"Q\"", "Esc", "End Enter", "Down Esc"}) {
    TempDir dir;
    const auto s = RunMakerWith(dir, std::string(kPastNotice) + keys);
    ASSERT_TRUE(s->waiting) << keys;
    EXPECT_TRUE(QuitQuestionShown(s->display())) << keys;
  }
}

struct DeclineCase {
  std::string keys;
  int row;
};

class QuitDeclined : public ::testing::TestWithParam<DeclineCase> {};

TEST_P(QuitDeclined, TheMenuComesBackWithTheBarWhereItWas) {
  TempDir dir;
  const auto s = RunMakerWith(dir, std::string(kPastNotice) + GetParam().keys);
  ASSERT_TRUE(s->waiting);
  const auto& d = s->display();
  EXPECT_TRUE(HasTextAt(d, 2, 27, "Program GLYFORGE, ver 1.00"));
  EXPECT_FALSE(HasTextAt(d, 25, 1, "Quit"));
  EXPECT_EQ(BarRows(d, 3), std::vector<int>{GetParam().row});
}

// After a hot key or Esc the bar keeps its row: two Downs give 9 + 2 = 11. After Enter on QUIT it
// is expected on row 9, not on 15. A second Esc counts as a refusal, and keys such as x and Space
// leave the question open until n arrives.
INSTANTIATE_TEST_SUITE_P(Keys, QuitDeclined,
                         ::testing::Values(DeclineCase{"Down Down \"q\" \"n\"", 11},
                                           DeclineCase{"Down Down Down Esc Esc", 12},
                                           DeclineCase{"End Enter \"N\"", 9},
                                           DeclineCase{"\"q\" \"x\" Space \"n\"", 9},
                                           // asking again after a refusal
                                           DeclineCase{"Down \"q\" \"n\" Esc \"n\"", 10}));

TEST(QuitAccepted, YEndsOnAClearedWhiteOnBlackScreen) {
  TempDir dir;
  const auto s = RunMakerWith(dir, std::string(kPastNotice) + "Esc \"y\"");
  ASSERT_TRUE(s->ended);
  const auto& d = s->display();
  EXPECT_EQ(d.mode, 0);
  EXPECT_EQ(d.fg, 7);
  EXPECT_EQ(d.bg, 0);
  // Blank text says nothing about colour, so the background is sampled as well, in one column of
  // each row.
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(support::RowText(d, row), std::string(80, ' ')) << row;
    EXPECT_EQ(d.At(row, 40).bg, 0);
  }
}

TEST(QuitAccepted, AfterACreatedFileWhoseReviewWasDeclinedTheQuestionIsStillAsked) {
  TempDir dir;
  // Mode 2 (no colour grid), range 33-127, create, decline the review, then Q.
  const auto s =
      RunMakerWith(dir, std::string(kPastNotice) + "\"c\" Up Up Space Enter \"y\" \"n\" \"q\"");
  ASSERT_TRUE(s->waiting);
  // The files are counted on disk to prove that the script really created one. Without that, the
  // question on row 25 would say nothing about quitting after a creation.
  int written = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    written += e.path().extension() == ".AGI";
  EXPECT_EQ(written, 1);
  EXPECT_TRUE(QuitQuestionShown(s->display())) << support::RowText(s->display(), 25);
}

TEST(CreateCommand, WithdrawingFromTheGridReturnsToRow9) {
  TempDir dir;
  // The bar is on row 11 when c is pressed, so row 9 at the end shows that it was moved back, not
  // merely left alone.
  const auto s = RunMakerWith(dir, std::string(kPastNotice) + "Down Down \"c\" Esc");
  ASSERT_TRUE(s->waiting);
  EXPECT_EQ(BarRows(s->display(), 3), std::vector<int>{9});
}

struct DocumentCase {
  std::string key;
  std::string notice;
};

class DocumentNotice : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(DocumentNotice, AMissingDocumentProgramIsNamedOnRow24) {
  TempDir dir;
  const auto s = RunMakerWith(dir, std::string(kPastNotice) + GetParam().key);
  ASSERT_TRUE(s->waiting);
  const auto& d = s->display();
  const std::string& text = GetParam().notice;
  // The notice is centred on the 80-column row. The general-information text has 66 characters, so
  // 67 / 2 = 33 and the column is 40 - 33 = 7, the column that the start-up test below uses
  // directly.
  const int column = 40 - static_cast<int>(text.size() + 1) / 2;
  EXPECT_TRUE(HasTextAt(d, 24, column, text)) << support::RowText(d, 24);
  EXPECT_EQ(d.At(24, column).fg, 15);
  EXPECT_EQ(d.At(24, column).bg, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DocumentNotice,
    ::testing::Values(
        DocumentCase{"\"g\"", "Cannot find general information file GLYFINFO.COM.  Press any key."},
        DocumentCase{"\"P\"", "Cannot find history/packing-list file GLYHST.COM.  Press any key."},
        DocumentCase{"Down Down Down Down Down Enter",
                     "Cannot find filename encodation file GLYNAMES.COM.  Press any key."}));

TEST(DocumentNotice, ShownAtStartUpOnTheLogoScreen) {
  TempDir dir;
  const auto s = RunMakerWith(dir, "");
  ASSERT_TRUE(s->waiting);
  EXPECT_TRUE(HasTextAt(s->display(), 24, 7,
                        "Cannot find general information file GLYFINFO.COM.  Press any key."));
}

TEST(DocumentNotice, AfterTheNoticeTheBarReturnsToRow9) {
  TempDir dir;
  // Four Downs put the bar on row 13, the row of the document asked for. The Space dismisses its
  // notice, and the bar then goes to row 9. After a document program that did run, it stays on the
  // program's row instead.
  const auto s = RunMakerWith(dir, std::string(kPastNotice) + "Down Down Down Down \"p\" Space");
  ASSERT_TRUE(s->waiting);
  EXPECT_EQ(support::RowText(s->display(), 24), std::string(80, ' '));
  EXPECT_EQ(BarRows(s->display(), 3), std::vector<int>{9});
}

TEST(DocumentNotice, ShownAgainWithoutASecondLookAtTheDisk) {
  TempDir dir;
  support::ScenarioOptions o;
  o.directory = dir.path();
  // One key is enough for only one of the two notices. The first call takes it, so the run can be
  // left waiting only by a second notice.
  o.keys = "Space";
  const auto s = RunScenario(o, [&](pc::Machine& pc) {
    Maker m{pc, {}, {}, {}};
    ReadDocumentPrograms(m.shell);
    RunDocument(m, 1);
    // The stream is a temporary that is closed at the end of this statement, so the file is on
    // disk before the second call. The notice must appear all the same.
    std::ofstream(dir.path() / "GLYHST.COM") << "added while the maker runs\n";
    RunDocument(m, 1);
  });
  ASSERT_TRUE(s->waiting);
  EXPECT_TRUE(HasTextAt(s->display(), 24, 7,
                        "Cannot find history/packing-list file GLYHST.COM.  Press any key."));
}

TEST(DocumentProgram, AFoundProgramRunsAndTheBarGoesToItsRow) {
  TempDir dir;
  const auto program = dir.path() / "GLYNAMES.COM";
  // The script leaves a file named RAN as proof that it was executed. It needs the execute
  // permission set on the next line.
  std::ofstream(program) << "#!/bin/sh\ntouch RAN\n";
  ::chmod(program.c_str(), 0755);
  support::ScenarioOptions o;
  o.directory = dir.path();
  o.keys = std::string(kPastNotice) + "\"f\"";
  // Running a host program has to be allowed explicitly. The next test leaves this option at its
  // default and expects a refusal.
  o.nativePrograms = true;
  const auto s = RunScenario(o, [](pc::Machine& pc) { RunMaker(pc); });
  ASSERT_TRUE(s->waiting);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "RAN"));
  EXPECT_EQ(BarRows(s->display(), 3), std::vector<int>{14});
}

TEST(DocumentProgram, ANativeProgramIsPassedOverAtStartAndRefusedWhenAskedFor) {
  TempDir dir;
  const auto program = dir.path() / "GLYFINFO.COM";
  std::ofstream(program) << "#!/bin/sh\ntouch RAN\n";
  ::chmod(program.c_str(), 0755);
  // With no keys at all, a start-up notice would hold the run before the menu. A bar on row 9
  // therefore proves that the program was passed over silently.
  const auto start = RunMakerWith(dir, "");
  ASSERT_TRUE(start->waiting);
  EXPECT_EQ(BarRows(start->display(), 3), std::vector<int>{9}) << "straight to the menu";
  TempDir shots;
  support::ScenarioOptions o;
  o.directory = dir.path();
  // No Space comes first, because this start shows no notice to dismiss. The screen is captured
  // under the name `asked` while the refusal is up, and row 25 is read from that capture.
  o.keys = "\"g\" snap:asked";
  o.snapshots = shots.path();
  const auto asked = RunScenario(o, [](pc::Machine& pc) { RunMaker(pc); });
  ASSERT_TRUE(asked->waiting);
  // `find` counts from 0, so 10 means column 11. That is the centred place for 58 characters: 40 -
  // 59 / 2 = 11. If the text is missing, the result is `npos` and the comparison fails.
  EXPECT_EQ(support::SnapshotRow(shots.path(), "asked", 25)
                .find("GLYFINFO.COM is a program, not a document.  Press any key."),
            10u);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "RAN"));
}

TEST(CreateCommand, AFullListAsksFirstAndNoReturnsToRow9) {
  TempDir dir;
  // The names run from QB100000.AGI to QB100099.AGI, and these hundred files are enough to fill
  // the list.
  for (int i = 0; i < 100; ++i)
    std::ofstream(dir.path() / fmt::format("QB{:06}.AGI", 100000 + i)) << "x";
  const auto asked = RunMakerWith(dir, std::string(kPastNotice) + "Down \"c\"");
  ASSERT_TRUE(asked->waiting);
  EXPECT_TRUE(
      HasTextAt(asked->display(), 14, 20, "List of filenames is full.  Continue anyway? (Y/N) "));
  EXPECT_EQ(asked->display().At(14, 20).fg, 15);
  EXPECT_EQ(asked->display().At(14, 20).bg, 0);

  // This is a fresh run in the same, still full folder. The bar is on row 10 when c is pressed, so
  // the refusal must move it to 9.
  const auto declined = RunMakerWith(dir, std::string(kPastNotice) + "Down \"c\" \"n\"");
  ASSERT_TRUE(declined->waiting);
  EXPECT_EQ(BarRows(declined->display(), 3), std::vector<int>{9});
}

}  // namespace
}  // namespace maker
