// The script table, the script painter and the timed echo.
#include "viewer_support.h"

namespace {

using support::HasTextAt;
using viewer::ItemKind;

// The marks count only when they stand alone: one \xAD is a RowMark, two are ignored. A text that
// starts with \xF9 is ignored too, while one that starts with a blank is printed. Codes and digits
// are separate literals because a hex escape takes in every hex digit that follows: "\x0F9" would
// be a single escape.
TEST(ScriptItems, KindIsDecidedByTheFirstCharacter) {
  // Laid out by hand: two cases to a line.
  // clang-format off
  const std::pair<std::string_view, ItemKind> cases[] = {
      {"\x0F" "9", ItemKind::Tab},     {"\x10" "21", ItemKind::Row},
      {"\x13", ItemKind::End},         {"\x18", ItemKind::Up},
      {"\x19", ItemKind::Down},        {"\x1E", ItemKind::Bright},
      {"\x1F", ItemKind::Normal},      {"\xAD", ItemKind::RowMark},
      {"\xA8", ItemKind::ColumnMark},  {"", ItemKind::Ignored},
      {"\x01", ItemKind::Ignored},     {"\xAD\xAD", ItemKind::Ignored},
      {"\xF9 text", ItemKind::Ignored}, {" text", ItemKind::Text},
      {"\x7F", ItemKind::Text},
  };
  // clang-format on
  for (const auto& [item, kind] : cases)
    EXPECT_EQ(viewer::ClassifyItem(item), kind) << static_cast<int>(item.empty() ? 0 : item[0]);
}

// Each read moves on by one item and Restore sets the position, so the order of the calls matters.
// The first read comes before any Restore and thus checks where a new Viewer starts.
TEST(ScriptTable, EntriesStartWhereTheirTextsDo) {
  support::TempDir dir;
  auto run = viewer_test::RunParts(viewer_test::ViewerOptions(dir.path(), ""), [](auto& v) {
    EXPECT_EQ(viewer::ReadText(v), "\x1F") << "the start notes come first";
    viewer::Restore(v, viewer::Entry::MenuScript);
    EXPECT_EQ(viewer::ReadNumber(v), 2);
    EXPECT_EQ(viewer::ReadNumber(v), 80);
    viewer::Restore(v, viewer::Entry::DemoTexts);
    EXPECT_EQ(viewer::ReadText(v), " \xF9\xF9\xF9\xF9PUTing ASCII characters from file ");
    viewer::Restore(v, viewer::Entry::HerculesScript);
    EXPECT_EQ(viewer::ReadText(v), "REGARDING HERCULES GRAPHICS");
    // the exit prompt follows the 19 explanation texts
    viewer::Restore(v, viewer::Entry::ExplanationTexts);
    // Eighteen reads pass over items 1 to 18 of the entry, so the next line checks the nineteenth.
    for (int i = 0; i < 18; ++i) viewer::ReadText(v);
    EXPECT_EQ(viewer::ReadText(v), " Press any key to exit.");
  });
  EXPECT_TRUE(run.scenario->ended);
}

// A table of its own for each painter case.
struct PaintCase {
  const char* name;
  std::vector<std::string_view> items;
  // Since the text is compared from column 1, blanks in front of it are part of the check: a tab
  // to 4 gives three of them.
  std::vector<std::pair<int, std::string>> expected;  // row and text from column 1
  // Both stay at -1 when the items hold no marks.
  int row, column;                                    // the marks' outputs
};

class Paint : public ::testing::TestWithParam<PaintCase> {};

TEST_P(Paint, TabRuleAndMarks) {
  const PaintCase& p = GetParam();
  viewer::ScriptTable table;
  table.items = p.items;
  // The painter stops at the End item; adding it here spares each case from listing it.
  table.items.push_back("\x13");
  support::TempDir dir;
  int row = -1, column = -1;
  auto run = viewer_test::RunParts(viewer_test::ViewerOptions(dir.path(), ""), [&](auto& v) {
    // The viewer only points to this table, which is declared before run and so outlives it.
    v.script.table = &table;
    // Puts the cursor at row 1, column 1, where the cases without a Row item begin.
    v.pc.Cls();
    viewer::PaintScript(v, row, column);
  });
  ASSERT_TRUE(run.scenario->ended);
  for (const auto& [r, text] : p.expected)
    EXPECT_TRUE(HasTextAt(run.display(), r, 1, text))
        << r << ": " << support::RowText(run.display(), r);
  EXPECT_EQ(row, p.row);
  EXPECT_EQ(column, p.column);
}

// A tab or row item is its code character and its number as two joined literals (the digits
// would otherwise read as more hex digits of the code), not a missing comma.
// NOLINTBEGIN(bugprone-suspicious-missing-comma)
INSTANTIATE_TEST_SUITE_P(Cases, Paint,
                         ::testing::Values(
                             // Laid out by hand: each case as items, then what they print.
                             // clang-format off
        PaintCase{"TextPastTheTabGoesToTheNextRow",
                  {"\x0F" "4", "abc", "de"},
                  {{1, "   abc"}, {2, "   de"}}, -1, -1},
        PaintCase{"TextBeforeTheTabStaysOnTheRow",
                  {"\x0F" "3", "ab", "\x0F" "8", "cd"},
                  {{1, "  ab   cd"}}, -1, -1},
        PaintCase{"DownKeepsTheColumnAndTheNextTextTheRow",
                  {"\x0F" "2", "ab", "\x19", "\x0F" "6", "cd"},
                  {{1, " ab"}, {2, "     cd"}}, -1, -1},
        PaintCase{"UpGoesBackARow",
                  {"\x10" "3", "xy", "\x18", "\x0F" "5", "z"},
                  {{2, "    z"}, {3, "xy"}}, -1, -1},
        PaintCase{"RowItemPrintsTheNextItemAsItIs",
                  {"\x10" "5", "\xF9 text"},
                  {{5, "\xF9 text"}}, -1, -1},
        PaintCase{"MarksRecordThePositionBehindTheText",
                  {"\x0F" "15", "prompt ", "\xAD", "\xA8"},
                  {{1, std::string(14, ' ') + "prompt "}}, 1, 22},
        PaintCase{"NoMarksLeaveTheOutputsAlone", {"\x0F" "1", "plain"}, {{1, "plain"}}, -1,
                  -1}),
                         // clang-format on
                         [](const auto& info) { return info.param.name; });

// The script switches to bright and back to normal, which gives foregrounds 15 and 7. Background 1
// is set before the painting and must come through unchanged.
TEST(Paint, ColourItemsSetTheForeground) {
  viewer::ScriptTable table;
  table.items = {"\x1E",
                 "\x0F"
                 "1",
                 "bright",
                 "\x1F",
                 "\x0F"
                 "10",
                 "normal",
                 "\x13"};
  // NOLINTEND(bugprone-suspicious-missing-comma)
  support::TempDir dir;
  auto run = viewer_test::RunParts(viewer_test::ViewerOptions(dir.path(), ""), [&](auto& v) {
    v.script.table = &table;
    v.pc.Color(7, 1);
    v.pc.Cls();
    int r = 0, c = 0;
    viewer::PaintScript(v, r, c);
  });
  EXPECT_EQ(run.display().At(1, 1).fg, 15);
  EXPECT_EQ(run.display().At(1, 10).fg, 7);
  EXPECT_EQ(run.display().At(1, 10).bg, 1);
}

// The echo is one character longer than the erasure: X and Y at columns 62 and 63 are blanked, and
// Z stays at 64. An erasure fitted to the text's length would fail here.
TEST(PauseWithEcho, ErasesWithExactlyTwoBlanks) {
  support::TempDir dir;
  auto run = viewer_test::RunParts(viewer_test::ViewerOptions(dir.path(), ""), [](auto& v) {
    v.pc.Cls();
    viewer::PauseWithEcho(v, 14, 62, "XYZ", 0.1);
  });
  EXPECT_TRUE(HasTextAt(run.display(), 14, 62, "  Z"));
  EXPECT_FALSE(run.display().cursorVisible);
  EXPECT_GE(run.scenario->host->elapsed(), 0.1 - 1e-9);
}

TEST(PauseWithEcho, RowZeroOnlyWaits) {
  support::TempDir dir;
  auto run = viewer_test::RunParts(viewer_test::ViewerOptions(dir.path(), ""), [](auto& v) {
    v.pc.Cls();
    // An unchanged version shows that nothing was drawn at all, not even an echo that was erased
    // again.
    const auto before = v.pc.display().version;
    viewer::PauseWithEcho(v, 0, 0, "XYZ", 1.5);
    EXPECT_EQ(v.pc.display().version, before);
  });
  EXPECT_GE(run.scenario->host->elapsed(), 1.5 - 1e-9);
}

TEST(PauseWithEcho, PauseOverMidnightLastsItsFullTime) {
  support::TempDir dir;
  auto o = viewer_test::ViewerOptions(dir.path(), "");
  // The clock starts 0.3 seconds before midnight, so a pause of 1 second ends 0.7 seconds into the
  // next day, when the time of day has gone back to 0. The upper bound catches a pause that begins
  // anew at midnight.
  o.startTime = 86400 - 0.3;
  auto run = viewer_test::RunParts(o, [](auto& v) { viewer::PauseWithEcho(v, 0, 0, "", 1.0); });
  EXPECT_GE(run.scenario->host->elapsed(), 1.0 - 1e-9);
  EXPECT_LT(run.scenario->host->elapsed(), 1.1);
}

// A deadline in the day's last instant, which TIMER's single precision may skip over as the
// clock goes round: the pause still ends on time, not a day later.
TEST(PauseWithEcho, ADeadlineInTheLastInstantBeforeMidnightEndsOnTime) {
  support::TempDir dir;
  // Close to 86400 single-precision values lie 1/128 second apart, and the last one below midnight
  // is 86399.9921875. The deadlines, 86399.996 and 86399.9995, both lie beyond it; the first
  // rounds down to that value, the second up to 86400.
  for (const double start : {86399.995, 86399.9985}) {
    auto o = viewer_test::ViewerOptions(dir.path(), "");
    o.startTime = start;
    auto run = viewer_test::RunParts(o, [](auto& v) { viewer::PauseWithEcho(v, 0, 0, "", 0.001); });
    // Leaves room for a few clock steps past the 0.001 seconds, yet is far below the day that a
    // missed deadline would cost.
    EXPECT_LT(run.scenario->host->elapsed(), 0.02) << start;
  }
}

}  // namespace
