// Loading a demonstration file: never past the store, and said when it does not fit.
#include "viewer_support.h"

namespace {

namespace fs = std::filesystem;
using support::HasTextAt;
using viewer::LoadFit;

// The recorded length does not settle the outcome by itself: with 100 recorded, the rows below
// expect Complete, Short and Long as the file holds 100, 60 or 150 bytes.
TEST(DemoLoad, FitOfTheLoadFromWhatBloadFound) {
  constexpr std::size_t kStore = 100;
  const std::tuple<std::size_t, std::size_t, std::size_t, LoadFit> cases[] = {
      // recorded, in the file, loaded
      {100, 100, 100, LoadFit::Complete},
      {60, 60, 60, LoadFit::Short},
      {100, 60, 60, LoadFit::Short},  // the header promises more than the file holds
      {200, 200, 100, LoadFit::Long},
      {100, 150, 100, LoadFit::Long},  // bytes after the recorded length
  };
  for (const auto& [recorded, data, loaded, fit] : cases) {
    base::BloadResult r;
    r.recordedLength = recorded;
    r.dataLength = data;
    r.bytesLoaded = loaded;
    EXPECT_EQ(viewer::ClassifyLoad(r, kStore), fit) << recorded << " " << data << " " << loaded;
  }
}

// A row has 80 columns, so a longer notice would not fit. The name used has 12 characters, the
// most an 8.3 file name can have.
TEST(DemoLoad, NoticesFitOnOneRow) {
  for (const LoadFit fit : {LoadFit::Short, LoadFit::Long})
    EXPECT_LE(viewer::LoadFitNotice(fit, "QBCV300G.AGI").size(), 80U);
  EXPECT_EQ(viewer::LoadFitNotice(LoadFit::Complete, "QBCV300G.AGI"), "");
}

// A file of another mode under the name of SCREEN 9's file: mode "C" slots are longer, mode
// "P" slots shorter.
struct Mismatch {
  // The name the file is made under, which decides its slot size; the viewer's folder holds only
  // the renamed copy.
  std::string_view madeAs;
  std::string_view notice;
};

class WrongSize : public ::testing::TestWithParam<Mismatch> {};

TEST_P(WrongSize, IsSaidOnRow24AndTheDemonstrationGoesOn) {
  // Making the file in a second folder keeps its real name out of the folder the viewer reads.
  support::TempDir dir, other;
  viewer_test::MakeDemoFile(other.path(), GetParam().madeAs);
  fs::copy_file(other.path() / GetParam().madeAs, dir.path() / "QB9V300G.AGI");

  // The keys stop after the menu choice, so the run halts at the notice, which stays until a key
  // is pressed.
  auto shown = viewer_test::RunWholeViewer(viewer_test::ViewerOptions(dir.path(), "\"c\""));
  ASSERT_TRUE(shown->waiting);
  EXPECT_EQ(shown->display().mode, 9);
  EXPECT_TRUE(HasTextAt(shown->display(), 24, 1, GetParam().notice))
      << support::RowText(shown->display(), 24);

  // A fresh run with Enter added gets past the notice, and row 24 then carries the demonstration's
  // own sentence.
  auto drawn = viewer_test::RunWholeViewer(viewer_test::ViewerOptions(dir.path(), "\"c\" Enter"));
  ASSERT_TRUE(drawn->waiting);
  EXPECT_FALSE(HasTextAt(drawn->display(), 24, 1, GetParam().notice));
  EXPECT_TRUE(HasTextAt(drawn->display(), 24, 13, "This line is PRINTed on text row 24."));
}

INSTANTIATE_TEST_SUITE_P(
    Files, WrongSize,
    ::testing::Values(Mismatch{"QBCV300G.AGI",
                               "File QB9V300G.AGI is longer than expected; read what fits."},
                      Mismatch{"QBPV300G.AGI",
                               "File QB9V300G.AGI is too short; the missing images stay blank."}));

TEST(DemoLoad, StoreMatchesTheMakersSlotSizes) {
  // every demonstration file fills its store exactly
  support::TempDir dir;
  for (std::string_view f : viewer_test::kDemoFiles) viewer_test::MakeDemoFile(dir.path(), f);
  // The second member only labels a failure.
  const std::pair<const char*, const char*> choices[] = {
      {"\"a\"", "QB2V3CGA.AGI"}, {"\"b\" \"h\"", "QB3V3HRC.AGI"}, {"\"c\"", "QB9V30G0.AGI"},
      {"\"d\"", "QBPV3080.AGI"}, {"\"e\"", "QBCV3001.AGI"},       {"\"f\"", "QBSV3004.AGI"}};
  for (const auto& [keys, last] : choices) {
    auto run = viewer_test::RunWholeViewer(viewer_test::ViewerOptions(dir.path(), keys));
    ASSERT_TRUE(run->waiting) << keys;
    // Both load notices begin with "File " in column 1, so its absence rules out the short and the
    // long case at once.
    EXPECT_FALSE(HasTextAt(run->display(), 24, 1, "File ")) << keys << " " << last;
  }
}

}  // namespace

namespace {

TEST(DemoModes, EachLetterNamesFilesOfItsOwnMode) {
  const std::tuple<int, bool, char> letters[] = {{2, false, '2'},  {3, false, '3'},
                                                 {9, false, '9'},  {9, true, 'P'},
                                                 {12, false, 'C'}, {12, true, 'S'}};
  for (const auto& [mode, tall, code] : letters) {
    const viewer::DemoMode* m = viewer::FindDemoMode(mode, tall);
    ASSERT_NE(m, nullptr) << mode;
    EXPECT_EQ(m->imageCode, code);
    // The mode's code is the third character of the name: index 2 of QBPV300G.AGI is P.
    EXPECT_EQ(m->imageFile[2], code);
    // A mode may have no colour file, and an empty name has no third character to read.
    if (!m->colourFile.empty()) {
      EXPECT_EQ(m->colourFile[2], code);
    }
  }
  // Pointers are compared: mode 2 has one entry, found with either value of the tall flag.
  EXPECT_EQ(viewer::FindDemoMode(2, true), viewer::FindDemoMode(2, false));
  EXPECT_EQ(viewer::FindDemoMode(90, false), nullptr);
}

}  // namespace
