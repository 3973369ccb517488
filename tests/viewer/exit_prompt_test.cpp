// The exit prompt's timer schedule: 25 events over about 221 s, the last one beeping and
// leaving the prompt in reverse video; a key ends the wait at any time.
#include "viewer_support.h"

namespace {

using pc::PixelAt;

// One demonstration, from the menu key to the end of its exit wait.
void OneDemonstration(viewer::Viewer& v) {
  viewer::ArmExitPromptTimer(v, 2);
  viewer::HelpMenu(v);
  do {
    if (v.menu.demoReady) viewer::SetUpDemo(v);
    if (v.menu.demoReady) viewer::DrawDemo(v);
  } while (!v.menu.demoComplete && v.menu.demoReady);
}

int Beeps(const support::Scenario& s) {
  int n = 0;
  for (const auto& [hz, seconds] : s.host->tones()) n += hz == 800 ? 1 : 0;
  return n;
}

struct Moment {
  double seconds;  // of the wait without a key
  int events;
};

class Schedule : public ::testing::TestWithParam<Moment> {};

TEST_P(Schedule, EventsSoFar) {
  support::TempDir dir;
  viewer_test::MakeDemoFile(dir.path(), "QB9V300G.AGI");
  auto run = viewer_test::RunParts(
      viewer_test::ViewerOptions(dir.path(), "\"c\" wait:" + std::to_string(GetParam().seconds)),
      OneDemonstration);
  ASSERT_TRUE(run.scenario->waiting);
  EXPECT_EQ(run.viewer->exitPrompt.events, GetParam().events);
  EXPECT_EQ(Beeps(*run.scenario), GetParam().events == 25 ? 1 : 0);
}

// After 2 s, then 20, 19, ... 2 s (at 22, 41, ..., 211 s), then five more of 2 s.
INSTANTIATE_TEST_SUITE_P(Moments, Schedule,
                         ::testing::Values(Moment{1.8, 0}, Moment{2.5, 1}, Moment{21.8, 1},
                                           Moment{22.5, 2}, Moment{210.8, 19}, Moment{211.5, 20},
                                           Moment{220.8, 24}, Moment{221.5, 25}, Moment{400, 25}));

TEST(ExitPrompt, KeyWithinTheFirstTwoSecondsEndsTheWaitUnanimated) {
  support::TempDir dir;
  viewer_test::MakeDemoFile(dir.path(), "QB9V300G.AGI");
  auto run = viewer_test::RunParts(viewer_test::ViewerOptions(dir.path(), "\"c\" wait:1 Enter"),
                                   OneDemonstration);
  EXPECT_TRUE(run.scenario->ended);
  EXPECT_EQ(run.viewer->exitPrompt.events, 0);
}

struct PromptPlace {
  const char* key;
  std::vector<std::string_view> files;
  int y;  // of the prompt's first character, whose left 7 columns no other character covers
  int height;
};

class FinalPrompt : public ::testing::TestWithParam<PromptPlace> {};

TEST_P(FinalPrompt, IsLeftInReverseVideo) {
  const PromptPlace& p = GetParam();
  support::TempDir dir;
  viewer_test::MakeDemoFiles(dir.path(), p.files);
  const auto countInverted = [&](const char* wait) {
    auto run = viewer_test::RunParts(
        viewer_test::ViewerOptions(dir.path(), std::string(p.key) + " " + wait), OneDemonstration);
    EXPECT_TRUE(run.scenario->waiting);
    int inverted = 0;
    for (int row = 0; row < p.height; ++row)
      for (int col = 0; col < 7; ++col)
        inverted += PixelAt(run.display(), 128 + col, p.y + row) == 15;
    return inverted;
  };
  EXPECT_EQ(countInverted("wait:219"), 0) << "swept, then shown plain again";
  EXPECT_EQ(countInverted("wait:230"), 7 * p.height) << "the blank in reverse video";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FinalPrompt,
    ::testing::Values(PromptPlace{"\"c\"", {"QB9V300G.AGI"}, 238, 14},
                      PromptPlace{"\"d\"", {"QBPV300G.AGI"}, 216, 8},
                      PromptPlace{"\"e\"", {"QBCV300G.AGI"}, 352, 16},
                      // after the colour pass the mode value is 120: the upper place
                      PromptPlace{"\"e\"", {"QBCV300G.AGI", "QBCV3001.AGI"}, 272, 16}));

}  // namespace
