// Deleting a file: the review before the Del prompt, Del deleting and rebuilding the list,
// any other key withdrawing, and files that vanished or cannot be deleted.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "maker/manage_scenario_test.h"

namespace maker {
namespace {

using support::HasTextAt;
using support::TempDir;
using testing::Listed;
using testing::ManageSetup;
using testing::RunManage;

// The names are numbered in list order, so kFirst is at position 1 whenever it is listed, whatever
// order the setup gives.
constexpr std::string_view kFirst = "QB200CGA.AGI";
constexpr std::string_view kSecond = "QB900100.AGI";
constexpr std::string_view kThird = "QBC00100.AGI";

// Both files made and listed; the routine runs on the first (list position 1).
testing::ManageRun DeleteFirst(
    const TempDir& dir, std::string keys,
    const std::function<void(const std::filesystem::path&)>& before = {}) {
  // The entries are handed over in reverse order, yet position 1 has to be QB200CGA.AGI; the
  // heading checked in DeletePrompt confirms it.
  ManageSetup setup{dir.path(),
                    std::move(keys),
                    {},
                    false,
                    {std::string(kFirst), std::string(kSecond)},
                    {Listed("900100", 39), Listed("200CGA", 29)}};
  return RunManage(setup, [&before, &dir](Maker& m) {
    // The hook runs when the files exist and are listed but before the routine starts, so a test
    // can make the disk disagree with the list.
    if (before) before(dir.path());
    // Setting the position directly takes the place of a pick in BrowseFiles.
    m.manage.selectedEntry = 1;
    ConfirmDelete(m);
  });
}

// Looks at the disk only. The tests check the list separately, because the two can differ.
bool Exists(const TempDir& dir, std::string_view name) {
  return std::filesystem::exists(dir.path() / name);
}

// N declines the images, which leads on to the second analysis. Its heading is in colour 7, while
// the question screen of a plain review has it in 11.
TEST(DeletePrompt, StandsUnderTheSecondAnalysis) {
  TempDir dir;
  const auto run = DeleteFirst(dir, "\"N\"");
  ASSERT_TRUE(run.waiting());
  const auto& d = run.display();
  EXPECT_EQ(d.mode, 0);
  EXPECT_TRUE(HasTextAt(d, 1, 17, "Contents of file QB200CGA.AGI dated 12-22-26"));
  EXPECT_EQ(d.At(1, 17).fg, 7);
  EXPECT_EQ(d.At(1, 17).bg, 1);
  // The prompt has 60 characters, and the 18 blanks bring it to 78, covering what stood on the row
  // before. The background check at column 78 is on the last of those blanks.
  EXPECT_TRUE(HasTextAt(
      d, 25, 1,
      "Press <Del> TO DELETE THIS FILE.  ANY OTHER KEY TO WITHDRAW." + std::string(18, ' ')));
  EXPECT_EQ(d.At(25, 1).fg, 15);
  EXPECT_EQ(d.At(25, 78).bg, 1);
}

// Once the first file is gone, the rebuilt list has the second one at position 1, so a position
// remembered from before the deletion now names another file. proceed is false although the
// deletion succeeded: it tells the caller not to carry on with this file.
TEST(DeleteKey, DelDeletesTheFileAndRebuildsTheList) {
  TempDir dir;
  const auto run = DeleteFirst(dir, "\"N\" Del");
  ASSERT_TRUE(run.ended());
  EXPECT_FALSE(Exists(dir, kFirst));
  EXPECT_TRUE(Exists(dir, kSecond));
  const Manage& g = run.maker->manage;
  EXPECT_TRUE(g.fileListReady);
  ASSERT_EQ(FileCount(g), 1);
  EXPECT_EQ(FileNameAt(g, 1), kSecond);
  EXPECT_FALSE(run.maker->shell.proceed);
  EXPECT_EQ(run.display().mode, 0);
}

// An empty list counts as not ready, so fileListReady must drop to false along with the count.
// With one file left, as in the test above, it stays true.
TEST(DeleteKey, DeletingTheLastFileLeavesTheListNotReady) {
  TempDir dir;
  ManageSetup setup{dir.path(), "\"N\" Del", {}, false, {std::string(kFirst)}, {Listed("200CGA")}};
  const auto run = RunManage(setup, [](Maker& m) {
    m.manage.selectedEntry = 1;
    ConfirmDelete(m);
  });
  ASSERT_TRUE(run.ended());
  EXPECT_FALSE(Exists(dir, kFirst));
  EXPECT_FALSE(run.maker->manage.fileListReady);
  EXPECT_EQ(FileCount(run.maker->manage), 0);
  EXPECT_FALSE(run.maker->shell.proceed);
}

class WithdrawTest : public ::testing::TestWithParam<std::string> {};

// Each key is pressed at the Del prompt, after N has declined the images. Withdrawing leaves
// proceed true, the opposite of a deletion. Scan code 84 is the one next to Del's 83 and must not
// be taken for it.
TEST_P(WithdrawTest, AnyOtherKeyKeepsTheFileAndTheList) {
  TempDir dir;
  const auto run = DeleteFirst(dir, "\"N\" " + GetParam());
  ASSERT_TRUE(run.ended());
  EXPECT_TRUE(Exists(dir, kFirst));
  EXPECT_TRUE(run.maker->shell.proceed);
  EXPECT_TRUE(run.maker->manage.fileListReady);
  EXPECT_EQ(FileCount(run.maker->manage), 2);
}

// chr:83 is the one-character key "S", whose code equals Del's scan code.
INSTANTIATE_TEST_SUITE_P(Keys, WithdrawTest,
                         ::testing::Values("Enter", "Esc", "\"d\"", "\"7\"", "chr:83", "F1", "Ins",
                                           "Backspace", "scan:84"));

// The file is removed from disk while it is still listed. Del must then rebuild the list, as after
// a real deletion, and wait for a key so that the user can read why the entry is gone.
TEST(DeleteKey, AFileRemovedMeanwhileIsDroppedFromTheListAndSaidToBeGone) {
  TempDir dir;
  const auto run = DeleteFirst(dir, "\"N\" Del", [](const std::filesystem::path& folder) {
    std::filesystem::remove(folder / kFirst);
  });
  ASSERT_TRUE(run.waiting());  // for the notice's key
  // The notice is centred by starting it at 40 minus half its length: 12 characters of name and 58
  // of text make 70, so it begins in column 5.
  const std::string notice =
      std::string(kFirst) + " was deleted meanwhile, outside the maker.  Press any key.";
  EXPECT_TRUE(HasTextAt(run.display(), 13, 40 - static_cast<int>(notice.size()) / 2, notice));
  EXPECT_TRUE(Exists(dir, kSecond));
  ASSERT_EQ(FileCount(run.maker->manage), 1);
  EXPECT_EQ(FileNameAt(run.maker->manage, 1), kSecond);
}

// On Linux, removing a file depends on the permissions of its directory and not on its own, so the
// file survives only if the delete routine itself respects the read-only mode. proceed is false
// here as after a deletion; only the list and the disk show that nothing was removed.
TEST(DeleteKey, AReadOnlyFileStaysListed) {
  TempDir dir;
  const auto run = DeleteFirst(dir, "\"N\" Del", [](const std::filesystem::path& folder) {
    std::filesystem::permissions(folder / kFirst, std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::group_read |
                                                      std::filesystem::perms::others_read);
  });
  ASSERT_TRUE(run.ended());
  EXPECT_TRUE(Exists(dir, kFirst));
  EXPECT_EQ(FileCount(run.maker->manage), 2);
  EXPECT_EQ(FileNameAt(run.maker->manage, 1), kFirst);
  EXPECT_FALSE(run.maker->shell.proceed);
}

// The name part is padded to eight characters for display, giving "QB12    .AGI", while the file
// on disk has no blanks. Deleting by the padded name would miss it. The one-byte content is no
// image, which does not matter because N skips the images.
TEST(DeleteKey, AShortNameIsDeletedByItsDiskName) {
  TempDir dir;
  std::ofstream(dir.path() / "QB12.AGI") << "x";
  ManageSetup setup{dir.path(), "\"N\" Del", {}, false, {}, {Listed("12")}};
  const auto run = RunManage(setup, [](Maker& m) {
    m.manage.selectedEntry = 1;
    ConfirmDelete(m);
  });
  ASSERT_TRUE(run.ended());
  EXPECT_FALSE(Exists(dir, "QB12.AGI"));
  EXPECT_EQ(run.maker->create.currentFileName, "QB12    .AGI");
}

// Y shows the single image screen, Space leaves it for the second analysis, and Esc withdraws at
// the prompt. deleteReview must be cleared on this way out as well, or a later plain review would
// find it still set.
TEST(DeleteReview, ImagesThenTheSecondAnalysisThenWithdrawn) {
  TempDir dir;
  const auto run = DeleteFirst(dir, "\"Y\" Space Esc");
  ASSERT_TRUE(run.ended());
  EXPECT_TRUE(Exists(dir, kFirst));
  EXPECT_TRUE(run.maker->shell.proceed);
  EXPECT_FALSE(run.maker->manage.deleteReview);
  const auto& d = run.display();
  EXPECT_EQ(d.mode, 0);
  EXPECT_TRUE(HasTextAt(d, 1, 17, "Contents of file QB200CGA.AGI"));
}

// ---- the delete and analyse commands from the menu ----

// The general-information document is missing in these folders: its notice takes a key.
constexpr std::string_view kPastNotice = "Space ";

// Makes the three files in a first run that does nothing else, then starts the whole program,
// which has to find them in the folder by itself. Only the scenario of the result is filled in, so
// callers check the screen and the folder, not the maker's state.
testing::ManageRun RunMakerIn(const TempDir& dir, const std::string& keys) {
  ManageSetup made{
      dir.path(), "", {}, false, {std::string(kFirst), std::string(kSecond), std::string(kThird)},
      {}};
  RunManage(made, [](Maker&) {});
  support::ScenarioOptions o;
  o.directory = dir.path();
  o.keys = std::string(kPastNotice) + keys;
  testing::ManageRun run;
  run.scenario = support::RunScenario(o, [](pc::Machine& pc) { RunMaker(pc); });
  return run;
}

// Three files stand in one row, so Right moves from the first to the second, QB900100.AGI, and
// that is the one deleted.
TEST(DeleteCommand, DeletingReturnsToTheMenuOnItsRowAndTheListStartsAtTheTop) {
  TempDir dir;
  const auto run = RunMakerIn(dir, "\"D\" Right Enter \"N\" Del");
  ASSERT_TRUE(run.waiting());
  EXPECT_TRUE(Exists(dir, kFirst));
  EXPECT_FALSE(Exists(dir, kSecond));
  const auto& d = run.display();
  EXPECT_TRUE(HasTextAt(d, 11, 30, "DELETE AN .AGI FILE"));
  EXPECT_EQ(d.At(11, 31).fg, 0);  // the bar

  TempDir again;
  // The same keys run again in a fresh folder with one more D, because a run can be inspected only
  // where its script stops. The highlight had been on position 2 and must be back on 1 after the
  // deletion.
  const auto next = RunMakerIn(again, "\"D\" Right Enter \"N\" Del \"D\"");
  EXPECT_TRUE(HasTextAt(next.display(), 1, 5, "SELECT THE FILE TO BE DELETED"));
  EXPECT_TRUE(HasTextAt(next.display(), 3, 5, "QB200CGA.AGI"));
  EXPECT_TRUE(HasTextAt(next.display(), 3, 20, "QBC00100.AGI"));
  EXPECT_EQ(next.display().At(3, 5).fg, 0);  // the highlight is back on the first file
  EXPECT_EQ(next.display().At(3, 20).fg, 11);
}

TEST(AnalyseCommand, TheBrowseListReturnsOnTheSameFile) {
  TempDir dir;
  // N answers the question about the images and brings back the list instead of the menu, so
  // several files can be analysed in turn. Only Esc in the list, tried below, leads back to the
  // menu row.
  const auto run = RunMakerIn(dir, "\"A\" Right Enter \"N\"");
  ASSERT_TRUE(run.waiting());
  const auto& d = run.display();
  EXPECT_TRUE(HasTextAt(d, 1, 5, "SELECT THE FILENAME TO BE ANALYZED"));
  EXPECT_TRUE(HasTextAt(d, 3, 20, "QB900100.AGI"));
  EXPECT_EQ(d.At(3, 20).fg, 0);  // still highlighted

  TempDir dir2;
  const auto left = RunMakerIn(dir2, "\"A\" Esc");
  EXPECT_TRUE(HasTextAt(left.display(), 10, 30, "ANALYZE A FILENAME"));
  EXPECT_EQ(left.display().At(10, 31).fg, 0);
}

// ---- under a strict umask ----

// The process's umask while it lives; the one before comes back after.
class UmaskSet {
 public:
  // umask sets the new mask and returns the old one in a single call, so the old one is saved here
  // without a separate query.
  explicit UmaskSet(mode_t mask) : before_(::umask(mask)) {}
  ~UmaskSet() { ::umask(before_); }
  // A copy would put the old mask back a second time, possibly while another object still relies
  // on its own.
  UmaskSet(const UmaskSet&) = delete;
  UmaskSet& operator=(const UmaskSet&) = delete;

 private:
  mode_t before_;
};

// The program's probe and listing files are its own whatever the umask: with 0277 (every
// new file read-only) the listing, the analysis and the deletion all work, no notice says
// the disk is full, and nothing is left behind. The images were written before, as a user
// with a normal umask would have.
TEST(StrictUmask, ListingAnalysisAndDeletionWorkAndLeaveNoStrayFile) {
  const auto run = [](const TempDir& dir, std::string keys) {
    RunMakerIn(dir, "");  // the three files, made with the test's own umask
    // Set only once the images exist. Made under this mask they would be read-only, and the
    // deletion would be refused as in AReadOnlyFileStaysListed. A file requested with mode 0666
    // now comes out as 0400.
    const UmaskSet strict(0277);
    support::ScenarioOptions o;
    o.directory = dir.path();
    o.keys = std::string(kPastNotice) + std::move(keys);
    return support::RunScenario(o, [](pc::Machine& pc) { RunMaker(pc); });
  };
  const auto noDiskFullNotice = [](const pc::Display& d) {
    return support::RowText(d, 25).find("Disk is full") == std::string::npos;
  };
  const std::vector<std::string> allThree = {std::string(kFirst), std::string(kSecond),
                                             std::string(kThird)};

  TempDir analysed;
  const auto analysis = run(analysed, "\"A\" Right Enter");
  ASSERT_TRUE(analysis->waiting);
  EXPECT_TRUE(HasTextAt(analysis->display(), 1, 17, "Contents of file QB900100.AGI"));
  EXPECT_TRUE(noDiskFullNotice(analysis->display()));
  // Comparing the complete folder listing catches a leftover working file under any name, which a
  // check for the three images alone would miss.
  EXPECT_EQ(support::FolderNames(analysed.path()), allThree);

  TempDir deleted;
  // The analysis leaves the highlight on position 2, and going through the menu with Esc does not
  // reset it. In the delete list Right therefore goes to position 3.
  const auto deletion =
      run(deleted, "\"A\" Right Enter \"N\" Esc \"D\" Right Enter \"N\" Del \"D\"");
  ASSERT_TRUE(deletion->waiting);
  EXPECT_TRUE(HasTextAt(deletion->display(), 1, 5, "SELECT THE FILE TO BE DELETED"));
  EXPECT_TRUE(HasTextAt(deletion->display(), 3, 20, "QB900100.AGI"));
  EXPECT_TRUE(noDiskFullNotice(deletion->display()));
  EXPECT_EQ(support::FolderNames(deleted.path()),
            (std::vector<std::string>{std::string(kFirst), std::string(kSecond)}))
      << "the browse list comes back on the analysed file, so Right deletes the third";
}

}  // namespace
}  // namespace maker
