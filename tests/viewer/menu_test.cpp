// The help menu: companion lines, keys, the quit question; start-up and the end.
#include <algorithm>

#include "viewer_support.h"

namespace {

namespace fs = std::filesystem;
using support::HasTextAt;

constexpr std::string_view kF1Line = "<F1> How to use the graphic image ASCII files.";
constexpr std::string_view kF2Line = "<F2> How to create graphic image ASCII files.";
constexpr std::string_view kF3Line = "<F3> How to create color graphic image ASCII files.";
constexpr std::string_view kF4Line = "<F4> Review the purpose, packing list and credits.";
constexpr std::string_view kTitle =
    "DEMONSTRATION OF ASCII CHARACTERS BSAVEd IN VARIOUS SCREEN MODES";
// Stands on row 21 from start-up until the menu is redrawn, so the tests below use it to tell a
// kept screen from a new one.
constexpr std::string_view kFirstStartNote =
    "File MSHERC.COM, included in this package, is a Microsoft run-time module";

// A companion program that leaves a mark in the folder when it runs.
void MakeCompanion(const fs::path& dir, std::string_view name) {
  const fs::path path = dir / (std::string(name) + ".COM");
  // The mark's name is relative, so it lands in the folder the script is started in. Ran finds it
  // only if that is the folder of the companion itself.
  viewer_test::WriteFile(path, "#!/bin/sh\n: > " + std::string(name) + ".RAN\n");
  // The execute bit lets the script be started as a program; add keeps the permissions the file
  // already has.
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

bool Ran(const fs::path& dir, std::string_view name) {
  return fs::exists(dir / (std::string(name) + ".RAN"));
}

struct CompanionCase {
  // The order here does not matter: the last case lists the programs in another order than the
  // menu shows them.
  std::vector<std::string_view> present;
  std::vector<std::string_view> lines;  // rows 17 on
};

class CompanionLines : public ::testing::TestWithParam<CompanionCase> {};

// The lines close up without gaps: with PUTTUTR and GLYTOUR present, the F1 line is on row 17, the
// F4 line on row 18, and rows 19 and 20 are blank.
TEST_P(CompanionLines, OneLinePerProgramFoundInMenuOrder) {
  support::TempDir dir;
  for (std::string_view name : GetParam().present) MakeCompanion(dir.path(), name);
  auto s = viewer_test::RunWholeViewer(viewer_test::ViewerOptions(dir.path(), ""));
  ASSERT_TRUE(s->waiting);
  const auto& d = s->display();
  const auto& lines = GetParam().lines;
  for (int row = 17; row <= 20; ++row) {
    const std::size_t i = static_cast<std::size_t>(row - 17);
    if (i < lines.size()) {
      EXPECT_TRUE(HasTextAt(d, row, 17, lines[i])) << support::RowText(d, row);
    } else {
      EXPECT_EQ(support::RowText(d, row), std::string(80, ' ')) << row;
    }
  }
  EXPECT_FALSE(Ran(dir.path(), "GLYTOUR")) << "a native tour never runs at start-up";
}

INSTANTIATE_TEST_SUITE_P(
    NoneSomeAll, CompanionLines,
    ::testing::Values(CompanionCase{{}, {}},
                      CompanionCase{{"PUTTUTR", "GLYTOUR"}, {kF1Line, kF4Line}},
                      CompanionCase{{"GLYTOUR", "COLRTUTR", "PUTTUTR", "GETTUTR"},
                                    {kF1Line, kF2Line, kF3Line, kF4Line}}));

// No key is given, so this is the screen as start-up leaves it. The prompt on row 14 starts in
// column 15 and has 47 characters with its closing blank, which puts the cursor in column 15 + 47
// = 62.
TEST(HelpMenu, FirstMenuKeepsTheStartNotesUnderIt) {
  support::TempDir dir;
  auto s = viewer_test::RunWholeViewer(viewer_test::ViewerOptions(dir.path(), ""));
  ASSERT_TRUE(s->waiting);
  const auto& d = s->display();
  EXPECT_TRUE(HasTextAt(d, 1, 9, kTitle));
  EXPECT_TRUE(HasTextAt(d, 14, 15, "Enter the appropriate letter (A,B,C D, E,or F) "));
  EXPECT_TRUE(HasTextAt(d, 15, 29, "or press <Q> TO QUIT."));
  // The rule runs from column 2 to column 79.
  EXPECT_TRUE(HasTextAt(d, 3, 2, std::string(78, '\xCD')));
  EXPECT_TRUE(HasTextAt(d, 21, 1, kFirstStartNote));
  EXPECT_EQ(d.At(1, 9).fg, 15);
  EXPECT_EQ(d.At(15, 29).fg, 7);
  EXPECT_EQ(d.At(13, 2).fg, 15) << "the rules in the script's last colour";
  EXPECT_EQ(d.At(1, 9).bg, 1);
  EXPECT_EQ(d.cursorRow, 14);
  EXPECT_EQ(d.cursorColumn, 62);
  EXPECT_TRUE(d.cursorVisible);
}

// With no companion in the folder F1 has nothing to run, but the menu is still drawn afresh, which
// removes the start notes.
TEST(HelpMenu, MissingCompanionKeyOnlyRedrawsTheMenu) {
  support::TempDir dir;
  auto s = viewer_test::RunWholeViewer(viewer_test::ViewerOptions(dir.path(), "F1"));
  ASSERT_TRUE(s->waiting);
  EXPECT_TRUE(HasTextAt(s->display(), 1, 9, kTitle));
  EXPECT_EQ(support::RowText(s->display(), 21), std::string(80, ' ')) << "start notes gone";
}

TEST(HelpMenu, EscThenF2ClosesTheQuestionAndRunsTheProgram) {
  support::TempDir dir;
  MakeCompanion(dir.path(), "GETTUTR");
  auto options = viewer_test::ViewerOptions(dir.path(), "Esc F2");
  // The companion is a native program, which is refused unless this option is set.
  options.nativePrograms = true;
  auto s = viewer_test::RunWholeViewer(options);
  ASSERT_TRUE(s->waiting);
  EXPECT_TRUE(Ran(dir.path(), "GETTUTR"));
  // The question's 13 characters fill columns 33 to 45 and the echo follows in column 46, so 15
  // blanks cover both.
  EXPECT_EQ(support::TextAt(s->display(), 16, 33, 15), std::string(15, ' '));
  EXPECT_TRUE(HasTextAt(s->display(), 17, 17, kF2Line));
}

TEST(HelpMenu, ANativeCompanionIsRefusedWithoutTheOption) {
  support::TempDir dir;
  MakeCompanion(dir.path(), "GLYTOUR");
  support::TempDir shots;
  auto options = viewer_test::ViewerOptions(dir.path(), "F4 snap:asked");
  // Snapshots go to a folder of their own, apart from the one the viewer works in.
  options.snapshots = shots.path();
  auto s = viewer_test::RunWholeViewer(options);
  ASSERT_TRUE(s->waiting);
  // The message has 57 characters; with 11 before it, it stands in the middle of the 80 columns.
  EXPECT_EQ(support::SnapshotRow(shots.path(), "asked", 25)
                .find("GLYTOUR.COM is a program, not a document.  Press any key."),
            11u);
  EXPECT_FALSE(Ran(dir.path(), "GLYTOUR"));
}

TEST(StartUp, ADocumentTourIsShownAtStartUp) {
  support::TempDir dir;
  // The first line makes this a document although the name ends in COM, so it is shown without the
  // option for native programs. The text checked on row 3 is the file's third line.
  viewer_test::WriteFile(dir.path() / "GLYTOUR.COM",
                         "GLYFORGE DOCUMENT\r\nThe tour\r\nWelcome aboard\r\n");
  auto s = viewer_test::RunWholeViewer(viewer_test::ViewerOptions(dir.path(), ""));
  ASSERT_TRUE(s->waiting);
  EXPECT_TRUE(support::HasTextAt(s->display(), 3, 2, "Welcome aboard"))
      << support::RowText(s->display(), 3);
}

class QuitQuestion : public ::testing::TestWithParam<const char*> {};

// The start note on row 21 would be lost in a redraw, so finding it shows that only the question
// was erased. The cursor must also return to the menu's prompt at row 14, column 62.
TEST_P(QuitQuestion, WithdrawingErasesTheQuestionAndKeepsTheMenu) {
  support::TempDir dir;
  auto s = viewer_test::RunWholeViewer(
      viewer_test::ViewerOptions(dir.path(), std::string("Esc ") + GetParam()));
  ASSERT_TRUE(s->waiting);
  const auto& d = s->display();
  EXPECT_EQ(support::TextAt(d, 16, 33, 15), std::string(15, ' '));
  EXPECT_TRUE(HasTextAt(d, 21, 1, kFirstStartNote)) << "the menu was not redrawn";
  EXPECT_EQ(d.cursorRow, 14);
  EXPECT_EQ(d.cursorColumn, 62);
}

// Enter takes the default, the capital N of the question, and a second Esc withdraws what the
// first one asked.
INSTANTIATE_TEST_SUITE_P(Keys, QuitQuestion, ::testing::Values("\"N\"", "\"n\"", "Enter", "Esc"));

// The letter x is no answer, so the question stays open. It starts in column 33 with 13
// characters, so the cursor waits in column 46, where the letter was echoed and erased.
TEST(HelpMenu, QuitQuestionShowsItsCursorAfterTheQuestion) {
  support::TempDir dir;
  auto s = viewer_test::RunWholeViewer(viewer_test::ViewerOptions(dir.path(), "Esc \"x\""));
  ASSERT_TRUE(s->waiting);
  EXPECT_TRUE(HasTextAt(s->display(), 16, 33, "QUIT? (y/N): "));
  EXPECT_EQ(s->display().cursorColumn, 46);
  EXPECT_EQ(s->display().At(16, 46).ch, ' ') << "the echo is erased";
}

class QuitKeys : public ::testing::TestWithParam<const char*> {};

TEST_P(QuitKeys, EndTheProgramOnAClearedScreen) {
  support::TempDir dir;
  auto s = viewer_test::RunWholeViewer(viewer_test::ViewerOptions(dir.path(), GetParam()));
  EXPECT_TRUE(s->ended);
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(support::RowText(s->display(), row), std::string(80, ' ')) << row;
}

// Q leaves from the menu, y or Q from the quit question, and the last pair from the caution screen
// that B shows first.
INSTANTIATE_TEST_SUITE_P(Keys, QuitKeys,
                         ::testing::Values("\"Q\"", "\"q\"", "Esc \"y\"", "Esc \"Q\"",
                                           "\"b\" \"q\""));

// Start-up costs both runs the same time, so the difference between them is the pause of the echo.
// The tiny allowance is for rounding in the subtraction.
TEST(HelpMenu, UnwantedKeyIsEchoedBrieflyAtThePrompt) {
  support::TempDir dir;
  auto quiet = viewer_test::RunWholeViewer(viewer_test::ViewerOptions(dir.path(), ""));
  auto echoed = viewer_test::RunWholeViewer(viewer_test::ViewerOptions(dir.path(), "\"z\""));
  ASSERT_TRUE(echoed->waiting);
  EXPECT_EQ(echoed->display().At(14, 62).ch, ' ');
  EXPECT_GE(echoed->host->elapsed() - quiet->host->elapsed(), 0.1 - 1e-9);
}

// A control key that none of the three prompts takes is echoed as a blank, never obeyed: the
// screen after it is the screen after an ordinary unwanted letter, and no bell sounds.
struct ControlEcho {
  // Becomes the name of the test case, so it may hold only letters, digits and underscores.
  const char* name;
  const char* before;  // keys that lead to the prompt
  std::vector<int> codes;
};

class ControlKeyEcho : public ::testing::TestWithParam<ControlEcho> {};

TEST_P(ControlKeyEcho, ShowsAsABlankAndChangesNothing) {
  const ControlEcho& p = GetParam();
  support::TempDir dir;
  // The reference run: an ordinary unwanted letter at the same prompt, against which each control
  // code is compared.
  auto letter = viewer_test::RunWholeViewer(
      viewer_test::ViewerOptions(dir.path(), std::string(p.before) + " \"z\""));
  ASSERT_TRUE(letter->waiting);
  for (const int code : p.codes) {
    // The wait gives the echo time to be erased before the screens are compared.
    auto control = viewer_test::RunWholeViewer(viewer_test::ViewerOptions(
        dir.path(), std::string(p.before) + " chr:" + std::to_string(code) + " wait:0.5"));
    ASSERT_TRUE(control->waiting) << "code " << code;
    const auto& d = control->display();
    for (int row = 1; row <= 25; ++row) {
      // Comparing row by row first makes a failure show the text that differs; the whole text
      // screen is compared after that, with its colours.
      EXPECT_EQ(support::RowText(d, row), support::RowText(letter->display(), row))
          << "code " << code << ", row " << row;
    }
    EXPECT_EQ(d.text, letter->display().text) << "colours, code " << code;
    EXPECT_EQ(d.cursorRow, letter->display().cursorRow) << "code " << code;
    EXPECT_EQ(d.cursorColumn, letter->display().cursorColumn) << "code " << code;
    EXPECT_EQ(control->host->tones().size(), letter->host->tones().size()) << "code " << code;
  }
}

// Code 13 is missing from the quit question's list because Enter is an answer there and withdraws
// the question.
INSTANTIATE_TEST_SUITE_P(
    Prompts, ControlKeyEcho,
    ::testing::Values(ControlEcho{"HelpMenu", "", {7, 9, 10, 11, 12, 13, 28, 29, 30, 31}},
                      ControlEcho{"QuitQuestion", "Esc", {7, 9, 10, 11, 12, 28, 29, 30, 31}},
                      ControlEcho{
                          "HerculesCaution", "\"B\"", {7, 9, 10, 11, 12, 13, 28, 29, 30, 31}}),
    [](const auto& info) { return std::string(info.param.name); });

// The folder stays empty, so the retry fails like the first try and beeps again. The message
// appears with mode 9 already set, and leaving it brings back text mode 0 with the menu.
TEST(DemoSetUp, MissingFileOffersARetryAndAnyOtherKeyGoesBack) {
  support::TempDir dir;
  const std::string message =
      "Unable to find file QBPV300G.AGI.  Press <R> TO RETRY, any other key to exit.";
  auto retried = viewer_test::RunWholeViewer(viewer_test::ViewerOptions(dir.path(), "\"d\" \"R\""));
  ASSERT_TRUE(retried->waiting);
  EXPECT_EQ(retried->display().mode, 9);
  EXPECT_TRUE(HasTextAt(retried->display(), 24, 1, message));
  EXPECT_EQ(retried->host->tones().size(), 2U) << "one beep for each try";

  auto left =
      viewer_test::RunWholeViewer(viewer_test::ViewerOptions(dir.path(), "\"d\" \"R\" \"x\""));
  ASSERT_TRUE(left->waiting);
  EXPECT_EQ(left->display().mode, 0);
  EXPECT_TRUE(HasTextAt(left->display(), 1, 9, kTitle));
}

TEST(DemoSetUp, ModeTheDisplayCannotShowIsReportedAndTheMenuReturns) {
  support::TempDir dir;
  auto o = viewer_test::ViewerOptions(dir.path(), "\"e\"");
  // An EGA has no screen mode 12, the mode that choice E asks for.
  o.adapter = pc::Adapter::Ega;
  auto s = viewer_test::RunWholeViewer(o);
  ASSERT_TRUE(s->waiting);
  EXPECT_TRUE(
      HasTextAt(s->display(), 24, 1, "Unable to invoke screen graphics mode 12.  Press any key."));
  // The same options are run again with one more key, which dismisses the message.
  o.keys = "\"e\" \"x\"";
  auto back = viewer_test::RunWholeViewer(o);
  ASSERT_TRUE(back->waiting);
  EXPECT_TRUE(HasTextAt(back->display(), 1, 9, kTitle));
}

}  // namespace
