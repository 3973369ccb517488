// The browse list: its geometry and keys for lists of 1, 5, 7 and 100 files, and the screen
// a user sees, with the highlight kept between calls and reset by the delete command.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "maker/manage_scenario_test.h"

namespace maker {
namespace {

using pc::Scan;
using support::HasTextAt;
using support::TempDir;
using testing::Listed;
using testing::ManageSetup;
using testing::RunManage;

// Expected geometry for one list length. The values fit rows = count / 5 rounded up, bottomRow =
// rows + 2 because the list starts on screen row 3, and lastColumnIndex = (count - 1) / rows,
// counted from 0.
struct LayoutCase {
  int count;
  int rows, bottomRow, lastColumnIndex;
};

class BrowseLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Columns are filled to their full height before the next one is begun, so a longer list can use
// fewer columns: 5 files take five columns of one row, but 6 files take two rows and only columns
// 0 to 2, since (6 - 1) / 2 = 2.
TEST_P(BrowseLayoutTest, FillsUpToFiveColumnsOfEqualHeight) {
  const LayoutCase& c = GetParam();
  const BrowseLayout layout = BrowseLayoutOf(c.count);
  EXPECT_EQ(layout.rows, c.rows);
  EXPECT_EQ(layout.bottomRow, c.bottomRow);
  EXPECT_EQ(layout.lastColumnIndex, c.lastColumnIndex);
}

INSTANTIATE_TEST_SUITE_P(Counts, BrowseLayoutTest,
                         ::testing::Values(LayoutCase{1, 1, 3, 0}, LayoutCase{5, 1, 3, 4},
                                           LayoutCase{6, 2, 4, 2}, LayoutCase{7, 2, 4, 3},
                                           LayoutCase{100, 20, 22, 4}));

// Positions count from 1. The row is 3 + (position - 1) % rows and the column 5 + 15 * ((position
// - 1) / rows): position 6 of 7, with two rows, gives 3 + 5 % 2 = 4 and 5 + 15 * 2 = 35.
TEST(BrowsePlace, PositionsRunDownEachColumn) {
  const BrowseLayout seven = BrowseLayoutOf(7);
  const std::vector<std::pair<int, ScreenPlace>> places = {
      {1, {3, 5}}, {2, {4, 5}}, {3, {3, 20}}, {6, {4, 35}}, {7, {3, 50}}};
  for (const auto& [position, place] : places) {
    EXPECT_EQ(BrowsePlaceOf(seven, position).row, place.row) << position;
    EXPECT_EQ(BrowsePlaceOf(seven, position).column, place.column) << position;
  }
  // The last of a hundred files falls on the layout's bottom row: 3 + 99 % 20 = 22, in the fifth
  // column at 5 + 15 * 4 = 65.
  EXPECT_EQ(BrowsePlaceOf(BrowseLayoutOf(100), 100).row, 22);
  EXPECT_EQ(BrowsePlaceOf(BrowseLayoutOf(100), 100).column, 65);
}

// One key press on a list of count files. Both positions count from 1, and a case whose to equals
// its from is a key that must leave the highlight alone.
struct MoveCase {
  int count;
  int from;
  Scan scan;
  int to;
};

class BrowseMoveTest : public ::testing::TestWithParam<MoveCase> {};

// The count is needed beside the layout because the last column may be partly filled: with 7
// entries in two rows, Right from 6 would reach 8 and is held at 7.
TEST_P(BrowseMoveTest, KeyMovesTheHighlightWithinTheList) {
  const MoveCase& c = GetParam();
  EXPECT_EQ(BrowseMove(BrowseLayoutOf(c.count), c.count, c.from, c.scan), c.to);
}

INSTANTIATE_TEST_SUITE_P(
    OneEntry, BrowseMoveTest,
    ::testing::Values(MoveCase{1, 1, Scan::Right, 1}, MoveCase{1, 1, Scan::Left, 1},
                      MoveCase{1, 1, Scan::Up, 1}, MoveCase{1, 1, Scan::Down, 1},
                      MoveCase{1, 1, Scan::Home, 1}, MoveCase{1, 1, Scan::End, 1},
                      MoveCase{1, 1, Scan::PgUp, 1}, MoveCase{1, 1, Scan::PgDn, 1}));

// One row: Up and Down do nothing, Left and Right step by one entry.
INSTANTIATE_TEST_SUITE_P(
    FiveEntries, BrowseMoveTest,
    ::testing::Values(MoveCase{5, 3, Scan::Right, 4}, MoveCase{5, 5, Scan::Right, 5},
                      MoveCase{5, 3, Scan::Left, 2}, MoveCase{5, 1, Scan::Left, 1},
                      MoveCase{5, 3, Scan::Up, 3}, MoveCase{5, 3, Scan::Down, 3},
                      MoveCase{5, 3, Scan::Home, 1}, MoveCase{5, 3, Scan::End, 5},
                      MoveCase{5, 3, Scan::PgUp, 2}, MoveCase{5, 3, Scan::PgDn, 4},
                      MoveCase{5, 5, Scan::PgDn, 5}));

// Two rows: columns 1-2, 3-4, 5-6 and 7; moves past the end are clamped to 7.
INSTANTIATE_TEST_SUITE_P(
    SevenEntries, BrowseMoveTest,
    ::testing::Values(MoveCase{7, 6, Scan::Right, 7}, MoveCase{7, 5, Scan::Right, 7},
                      MoveCase{7, 7, Scan::Right, 7}, MoveCase{7, 3, Scan::Left, 1},
                      MoveCase{7, 2, Scan::Left, 2}, MoveCase{7, 2, Scan::Down, 3},
                      MoveCase{7, 3, Scan::Up, 2}, MoveCase{7, 1, Scan::Up, 1},
                      MoveCase{7, 7, Scan::Down, 7}, MoveCase{7, 5, Scan::PgDn, 6},
                      MoveCase{7, 6, Scan::PgDn, 7}, MoveCase{7, 4, Scan::PgUp, 3},
                      MoveCase{7, 3, Scan::PgUp, 1}, MoveCase{7, 2, Scan::PgUp, 1},
                      MoveCase{7, 4, Scan::End, 7}, MoveCase{7, 4, Scan::Home, 1}));

// With twenty rows, Left and Right step by 20, and they do nothing when there is no column on that
// side: 81 stays 81 instead of being clamped to 100. PgDn goes to the foot of the current column
// first, 1 to 20, and from there to the foot of the next, 20 to 40; PgUp does the same with the
// column tops. F1 and Del stand for keys that do not move and must return the position unchanged.
INSTANTIATE_TEST_SUITE_P(
    HundredEntries, BrowseMoveTest,
    ::testing::Values(MoveCase{100, 70, Scan::Right, 90}, MoveCase{100, 81, Scan::Right, 81},
                      MoveCase{100, 21, Scan::Left, 1}, MoveCase{100, 20, Scan::Left, 20},
                      MoveCase{100, 20, Scan::Down, 21}, MoveCase{100, 21, Scan::Up, 20},
                      MoveCase{100, 1, Scan::PgDn, 20}, MoveCase{100, 20, Scan::PgDn, 40},
                      MoveCase{100, 100, Scan::PgDn, 100}, MoveCase{100, 40, Scan::PgUp, 21},
                      MoveCase{100, 21, Scan::PgUp, 1}, MoveCase{100, 50, Scan::End, 100},
                      MoveCase{100, 50, Scan::F1, 50}, MoveCase{100, 50, Scan::Del, 50}));

// Seven files, listed out of name order.
std::vector<FileEntry> SevenFiles() {
  return {Listed("S00100"), Listed("200CGA"), Listed("900100"), Listed("C00100"),
          Listed("3V3HRC"), Listed("P00100"), Listed("9V30G0")};
}

// Expected names by position, with position p at index p - 1. Digits sort before letters, which
// puts 900100 ahead of 9V30G0 and the C, P and S names last.
constexpr std::array<std::string_view, 7> kSevenInOrder = {
    "QB200CGA.AGI", "QB3V3HRC.AGI", "QB900100.AGI", "QB9V30G0.AGI",
    "QBC00100.AGI", "QBP00100.AGI", "QBS00100.AGI"};

// The files are only listed, not made on disk, so the screen has to come from the list alone. With
// no keys scripted, the run stops inside BrowseFiles waiting for one, and the display is the
// freshly drawn screen.
TEST(BrowseScreen, ShowsTheFilesInNameOrderInsideAFrameSizedToTheList) {
  TempDir dir;
  const auto run = RunManage({dir.path(), "", {}, false, {}, SevenFiles()},
                             [](Maker& m) { BrowseFiles(m, "FILENAME", "ANALYZED"); });
  ASSERT_TRUE(run.waiting());
  const auto& d = run.display();
  EXPECT_TRUE(HasTextAt(d, 1, 5, "SELECT THE FILENAME TO BE ANALYZED"));
  EXPECT_TRUE(HasTextAt(d, 1, 49, "\x19 \x1A \x1B \x18 BROWSE    \x11\xC4\xD9 SELECT"));
  // A corner, 78 line characters and a corner fill the 80 columns. For seven files bottomRow is 4,
  // so the side lines stand on rows 3 and 4, the lower border on row 5 and the exit hint on row 6.
  EXPECT_TRUE(HasTextAt(d, 2, 1, "\xC9" + std::string(78, '\xCD') + "\xBB"));
  EXPECT_TRUE(HasTextAt(d, 3, 1, "\xBA"));
  EXPECT_TRUE(HasTextAt(d, 4, 80, "\xBA"));
  EXPECT_TRUE(HasTextAt(d, 5, 1, "\xC8" + std::string(78, '\xCD') + "\xBC"));
  const BrowseLayout layout = BrowseLayoutOf(7);
  for (int p = 1; p <= 7; ++p) {
    const ScreenPlace place = BrowsePlaceOf(layout, p);
    EXPECT_TRUE(
        HasTextAt(d, place.row, place.column, kSevenInOrder[static_cast<std::size_t>(p - 1)]))
        << p;
  }
  EXPECT_TRUE(HasTextAt(d, 6, 68, "<Esc>EXIT"));
  EXPECT_EQ(d.At(6, 68).fg, 7);
  EXPECT_EQ(d.At(6, 68).bg, 1);
  // The highlight, black on light cyan (a text background shows as cyan, 11 AND 7), on the
  // first file; the others light cyan on blue.
  EXPECT_EQ(d.At(3, 5).fg, 0);
  EXPECT_EQ(d.At(3, 5).bg, 3);
  EXPECT_EQ(d.At(3, 20).fg, 11);
  EXPECT_EQ(d.At(3, 20).bg, 1);
}

// The largest layout tested here still has to fit the 25-row screen: bottomRow 22 puts the lower
// border on row 23 and the exit hint on row 24.
TEST(BrowseScreen, HundredFilesFillTwentyRows) {
  TempDir dir;
  std::vector<FileEntry> files;
  files.reserve(100);
  // The zero-padded number makes name order equal to creation order, so i = 99 gives 909900, which
  // must stand at position 100, row 22 and column 65.
  for (int i = 0; i < 100; ++i) files.push_back(Listed(fmt::format("9{:03}00", i)));
  const auto run = RunManage({dir.path(), "", {}, false, {}, files},
                             [](Maker& m) { BrowseFiles(m, "FILE", "DELETED"); });
  const auto& d = run.display();
  EXPECT_TRUE(HasTextAt(d, 1, 5, "SELECT THE FILE TO BE DELETED"));
  EXPECT_TRUE(HasTextAt(d, 2, 1, "\xC9"));
  EXPECT_TRUE(HasTextAt(d, 23, 1, "\xC8"));
  EXPECT_TRUE(HasTextAt(d, 22, 65, "QB909900.AGI"));
  EXPECT_TRUE(HasTextAt(d, 24, 68, "<Esc>EXIT"));
}

// The fourth setup value selects monochrome. Position 3 at column 20 shows the normal look, 7 on
// 0, and position 1 the highlight, which swaps the two.
TEST(BrowseScreen, MonochromeLookIsGreyOnBlack) {
  TempDir dir;
  const auto run = RunManage({dir.path(), "", {}, true, {}, SevenFiles()},
                             [](Maker& m) { BrowseFiles(m, "FILENAME", "ANALYZED"); });
  const auto& d = run.display();
  EXPECT_EQ(d.At(3, 20).fg, 7);
  EXPECT_EQ(d.At(3, 20).bg, 0);
  EXPECT_EQ(d.At(3, 5).fg, 0);
  EXPECT_EQ(d.At(3, 5).bg, 7);
}

// Down goes from 1 to 2 and Right from 2 to 4, because a column holds two files. Looking at all
// three places catches a highlight that is drawn at the new place without being removed from the
// old one.
TEST(BrowseKeys, MovingRepaintsTheOldPlaceAndEnterPicks) {
  TempDir dir;
  const auto run = RunManage({dir.path(), "Down Right", {}, false, {}, SevenFiles()},
                             [](Maker& m) { BrowseFiles(m, "FILENAME", "ANALYZED"); });
  const auto& d = run.display();
  EXPECT_EQ(d.At(3, 5).fg, 11);  // position 1 back to normal
  EXPECT_EQ(d.At(4, 5).fg, 11);  // position 2 passed through
  EXPECT_EQ(d.At(4, 20).fg, 0);  // position 4 highlighted
  EXPECT_EQ(d.At(4, 20).bg, 3);

  // The typed x is neither a movement nor a pick. It must be ignored without moving the highlight,
  // so Enter still picks 4.
  const auto picked = RunManage({dir.path(), "Down Right \"x\" Enter", {}, false, {}, SevenFiles()},
                                [](Maker& m) { BrowseFiles(m, "FILENAME", "ANALYZED"); });
  ASSERT_TRUE(picked.ended());
  EXPECT_EQ(picked.maker->manage.selectedEntry, 4);
  EXPECT_TRUE(picked.maker->shell.proceed);
}

// After Esc selectedEntry holds the highlighted position too, just as after a pick. Callers can
// tell the two apart only by shell.proceed, which is false here and true after Enter.
TEST(BrowseKeys, EscLeavesWithTheHighlightStored) {
  TempDir dir;
  const auto run = RunManage({dir.path(), "End Esc", {}, false, {}, SevenFiles()},
                             [](Maker& m) { BrowseFiles(m, "FILE", "DELETED"); });
  ASSERT_TRUE(run.ended());
  EXPECT_FALSE(run.maker->shell.proceed);
  EXPECT_EQ(run.maker->manage.selectedEntry, 7);
  EXPECT_EQ(run.maker->manage.browseCursor, 7);
}

// The script holds three Enters for three visible lists. The call with empty texts must therefore
// take no key: if it swallowed the third Enter, the last list would be left waiting and the run
// would not end.
TEST(BrowseKeys, HighlightIsKeptBetweenCallsAndResetByTheEmptyCall) {
  TempDir dir;
  std::vector<int> picks;
  const auto run = RunManage(
      {dir.path(), "Down Down Enter Enter Enter", {}, false, {}, SevenFiles()}, [&picks](Maker& m) {
        BrowseFiles(m, "FILENAME", "ANALYZED");
        picks.push_back(m.manage.selectedEntry);
        BrowseFiles(m, "FILENAME", "ANALYZED");
        picks.push_back(m.manage.selectedEntry);
        // Empty texts ask for the reset alone: browseCursor goes from 3 back to 1, which is why
        // the next Enter picks the first file.
        BrowseFiles(m, "", "");
        picks.push_back(m.manage.browseCursor);
        BrowseFiles(m, "FILENAME", "ANALYZED");
        picks.push_back(m.manage.selectedEntry);
      });
  ASSERT_TRUE(run.ended());
  EXPECT_EQ(picks, (std::vector<int>{3, 3, 1, 1}));
}

TEST(BrowseKeys, AHighlightBeyondAShrunkenListStartsAtTheFirstFile) {
  TempDir dir;
  const auto run = RunManage({dir.path(), "Enter", {}, false, {}, SevenFiles()}, [](Maker& m) {
    // Nine is past the seven listed files, as happens when the list shrinks between calls. The
    // position goes back to 1 and is not clamped to the last file.
    m.manage.browseCursor = 9;
    BrowseFiles(m, "FILE", "DELETED");
  });
  ASSERT_TRUE(run.ended());
  EXPECT_EQ(run.maker->manage.selectedEntry, 1);
}

}  // namespace
}  // namespace maker
