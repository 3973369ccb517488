// Faults of the outside world while the programs run: a read-only folder, a full disk (the
// disk layer's seam and a real small file system), a file removed between the listing and
// the review, a folder named like an image file. Each gives its notice, loses nothing, and
// the program goes on to its menu.
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hardening/storm_folder.h"
#include "maker/maker.h"
#include "support/small_file_system.h"
#include "viewer/viewer.h"

namespace hardening {
namespace {

// ---- running a program on a key script, watching every screen it shows ----

std::string ScreenText(const pc::Display& d) {
  std::string text;
  for (int row = 1; row <= d.rows; ++row) text += support::RowText(d, row) + "\n";
  return text;
}

// The headless host, keeping the text of every screen handed to it; `act` runs once, the
// first time a screen shows `actWhen`: a test's way to change the world at that moment.
class WatchingHost : public hosts::headless::HeadlessHost {
 public:
  void Present(const pc::Display& display) override {
    HeadlessHost::Present(display);
    if (display.version == seen_) return;
    seen_ = display.version;
    screens.push_back(ScreenText(display));
    if (act && screens.back().find(actWhen) != std::string::npos) std::exchange(act, {})();
  }

  std::vector<std::string> screens;
  std::string actWhen;
  std::function<void()> act;

 private:
  std::uint64_t seen_ = ~std::uint64_t{0};
};

struct FaultRun {
  std::vector<std::string> screens;  // every screen shown
  std::string last;                  // the screen when the keys ran out
  bool waiting = false;
};

using Program = std::function<void(pc::Machine&)>;
const Program kMaker = [](pc::Machine& pc) { maker::RunMaker(pc); };
const Program kViewer = [](pc::Machine& pc) { viewer::RunViewer(pc); };

FaultRun RunWithFaults(const fs::path& dir, const Program& program, std::string_view script,
                       std::optional<int> failWrites = {}, std::string actWhen = {},
                       std::function<void()> act = {}) {
  WatchingHost host;
  host.actWhen = std::move(actWhen);
  host.act = std::move(act);
  pc::MachineOptions options;
  options.directory = dir;
  options.date = "2026-12-22";
  options.keys = pc::ParseKeyScript(script);
  pc::Machine pc(host, std::move(options));
  pc.disk().failWrites = failWrites;
  FaultRun run;
  try {
    program(pc);
  } catch (const base::ScriptExhausted&) {
    run.waiting = true;
  }
  run.screens = std::move(host.screens);
  run.last = ScreenText(pc.display());
  return run;
}

bool Shown(const FaultRun& run, std::string_view notice) {
  for (const std::string& screen : run.screens)
    if (screen.find(notice) != std::string::npos) return true;
  return false;
}

constexpr std::string_view kMakerMenu = "Program GLYFORGE, ver 1.00";
constexpr std::string_view kViewerMenu = "Enter the appropriate letter";
constexpr std::string_view kDiskFull =
    "Disk is full.  Unable to create a temporary file.  Press any key to continue.";
constexpr std::string_view kWriteProtected =
    "Disk or folder is write-protected.  Temporary file not created.  Press any key.";

// ---- folders that refuse writes ----

// The files of a full or read-only folder: one image file, and an earlier file under the name
// the create keys below choose, which a failed creation must leave as it was.
constexpr std::string_view kCreatedName = "QB980200.AGI";
void FillFaultFolder(const fs::path& dir, MakerImages& images) {
  WriteAll(dir / "QB91000G.AGI", images.Of("QB91000G.AGI"));
  WriteAll(dir / std::string(kCreatedName), images.Of("QB2V1CGA.AGI"));
}

// The general-information notice (no document in the folder); the listing's notice; Create of
// mode 9, range 4, colour 2 with yes; the write failure's key; then the menu.
constexpr std::string_view kCreateKeys =
    "Space Space \"c\" Left Right Right Right Space Right Right Right Enter "
    "Down Down Space Up Up Enter \"y\" Space";

// `listingNotice`: what the listing says of the refused probe.
void ExpectRefusedCreation(const fs::path& dir, std::optional<int> failWrites = {},
                           std::string_view listingNotice = kDiskFull) {
  const FolderState before = ReadFolder(dir);
  const FaultRun run = RunWithFaults(dir, kMaker, kCreateKeys, failWrites);
  EXPECT_TRUE(run.waiting);
  EXPECT_TRUE(Shown(run, listingNotice));
  EXPECT_TRUE(Shown(run, "Unable to write file QB980200.AGI: "));
  EXPECT_TRUE(Shown(run, "Any earlier file of that name is unchanged.  Press any key."));
  EXPECT_NE(run.last.find(kMakerMenu), std::string::npos) << run.last;
  EXPECT_EQ(ReadFolder(dir), before);
}

TEST(FullDisk, TheSeamRefusesTheListingAndTheNewFileAndTheMakerGoesOn) {
  MakerImages images;
  const support::TempDir dir;
  FillFaultFolder(dir.path(), images);
  ExpectRefusedCreation(dir.path(), base::err::kDiskFull);
}

TEST(FullDisk, ARealFullFileSystemRefusesTheListingAndTheNewFileAndTheMakerGoesOn) {
  MakerImages images;
  support::SmallFileSystem small("size=64k");
  if (!small.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  FillFaultFolder(small.path(), images);
  small.Fill();
  ExpectRefusedCreation(small.path());
}

TEST(ReadOnlyFolder, RefusesTheListingAndTheNewFileAndTheMakerGoesOn) {
  MakerImages images;
  if (::geteuid() != 0) {
    const support::TempDir dir;
    FillFaultFolder(dir.path(), images);
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    ExpectRefusedCreation(dir.path(), std::nullopt, kWriteProtected);
    return;
  }
  // Root writes into any folder whatever its permissions: a file system mounted read-only.
  support::SmallFileSystem small("size=256k");
  if (!small.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  FillFaultFolder(small.path(), images);
  ASSERT_TRUE(small.MakeReadOnly());
  ExpectRefusedCreation(small.path(), std::nullopt, kWriteProtected);
}

// ---- files that change or are not files ----

// Sorted, QB210CGA.AGI is the first entry of the browse list and QB91000G.AGI the second.
void FillTwoFiles(const fs::path& dir, MakerImages& images) {
  WriteAll(dir / "QB210CGA.AGI", images.Of("QB210CGA.AGI"));
  WriteAll(dir / "QB91000G.AGI", images.Of("QB91000G.AGI"));
}

TEST(RemovedFile, TheReviewSaysItCannotBeFoundAndTheBrowseListReturns) {
  MakerImages images;
  const support::TempDir dir;
  FillTwoFiles(dir.path(), images);
  // Notice, Analyse, the first file, [removed] yes to the display, the notice's key, Esc.
  const FaultRun run = RunWithFaults(dir.path(), kMaker, "Space \"a\" Enter \"y\" Space Esc", {},
                                     "Display the contents of this file?",
                                     [&] { fs::remove(dir.path() / "QB210CGA.AGI"); });
  EXPECT_TRUE(run.waiting);
  EXPECT_TRUE(Shown(run, "QB210CGA.AGI cannot be found.  Press any key."));
  EXPECT_NE(run.last.find(kMakerMenu), std::string::npos) << run.last;
  EXPECT_EQ(ReadAll(dir.path() / "QB91000G.AGI"), images.Of("QB91000G.AGI"));
}

TEST(RemovedFile, DeletingItSaysItIsGoneAndTheListIsRebuiltFromWhatIsLeft) {
  MakerImages images;
  const support::TempDir dir;
  FillTwoFiles(dir.path(), images);
  // Notice, Delete, the first file, [removed] no display, Del, the notice's key; then Analyse
  // lists what is left.
  const FaultRun run = RunWithFaults(dir.path(), kMaker, "Space \"d\" Enter \"n\" Del Space \"a\"",
                                     {}, "Display the contents of this file?",
                                     [&] { fs::remove(dir.path() / "QB210CGA.AGI"); });
  EXPECT_TRUE(run.waiting);
  EXPECT_TRUE(Shown(run, "QB210CGA.AGI was deleted meanwhile, outside the maker.  Press any key."));
  EXPECT_NE(run.last.find("QB91000G.AGI"), std::string::npos) << run.last;
  EXPECT_EQ(run.last.find("QB210CGA.AGI"), std::string::npos) << run.last;
  EXPECT_EQ(ReadAll(dir.path() / "QB91000G.AGI"), images.Of("QB91000G.AGI"));
}

TEST(FolderNamedLikeAnImageFile, IsReportedByTheReviewAndNeverDeleted) {
  MakerImages images;
  const support::TempDir dir;
  WriteAll(dir.path() / "QB210CGA.AGI", images.Of("QB210CGA.AGI"));
  fs::create_directory(dir.path() / "QB91000G.AGI");
  fs::create_directory(dir.path() / "QB91000G.AGI" / "inside");
  const FolderState before = ReadFolder(dir.path());
  // Review the folder (the second entry, right of the first), then try to delete it.
  const FaultRun run = RunWithFaults(
      dir.path(), kMaker, "Space \"a\" Right Enter \"y\" Space Esc \"d\" Right Enter \"n\" Del");
  EXPECT_TRUE(run.waiting);
  EXPECT_TRUE(Shown(run, "QB91000G.AGI cannot be read.  Press any key."));
  EXPECT_NE(run.last.find(kMakerMenu), std::string::npos) << run.last;
  EXPECT_EQ(ReadFolder(dir.path()), before);
  EXPECT_TRUE(fs::exists(dir.path() / "QB91000G.AGI" / "inside"));
}

TEST(FolderNamedLikeAnImageFile, TheViewerCannotReadItAndReturnsToItsMenu) {
  const support::TempDir dir;
  fs::create_directory(dir.path() / "QB9V300G.AGI");
  // Mode 9; the notice offers a retry, which fails again; any other key leaves.
  const FaultRun run = RunWithFaults(dir.path(), kViewer, "\"c\" \"r\" Space");
  EXPECT_TRUE(run.waiting);
  EXPECT_TRUE(
      Shown(run, "Unable to read file QB9V300G.AGI.  Press <R> TO RETRY, any other key to exit."));
  EXPECT_NE(run.last.find(kViewerMenu), std::string::npos) << run.last;
  EXPECT_TRUE(fs::is_directory(dir.path() / "QB9V300G.AGI"));
}

TEST(RemovedFile, TheViewerOffersARetryThatSucceedsOnceTheFileIsBack) {
  MakerImages images;
  const support::TempDir dir;
  // Mode 9 without its file; retry, and the file is put back meanwhile; the demonstration.
  const FaultRun run =
      RunWithFaults(dir.path(), kViewer, "\"c\" \"r\"", {}, "Unable to find file",
                    [&] { WriteAll(dir.path() / "QB9V300G.AGI", images.Of("QB9V300G.AGI")); });
  EXPECT_TRUE(run.waiting);
  EXPECT_TRUE(
      Shown(run, "Unable to find file QB9V300G.AGI.  Press <R> TO RETRY, any other key to exit."));
  EXPECT_NE(run.last.find("This line is PRINTed on text row 24."), std::string::npos) << run.last;
}

}  // namespace
}  // namespace hardening
