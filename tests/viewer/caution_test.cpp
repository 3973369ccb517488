// The caution screen before SCREEN 3: its text, its answers and its echoes.
#include "viewer_support.h"

namespace {

using support::HasTextAt;

TEST(HerculesCaution, ScreenTextsAndPrompt) {
  support::TempDir dir;
  auto s = viewer_test::RunWholeViewer(viewer_test::ViewerOptions(dir.path(), "\"B\""));
  ASSERT_TRUE(s->waiting);
  const auto& d = s->display();
  EXPECT_TRUE(HasTextAt(d, 1, 27, "REGARDING HERCULES GRAPHICS"));
  EXPECT_TRUE(HasTextAt(d, 3, 1, "CAUTION:- QuickBASIC cannot interface directly"));
  EXPECT_EQ(support::RowText(d, 7), std::string(80, ' '));
  EXPECT_TRUE(HasTextAt(d, 8, 14, "The driver is included in this package."));
  EXPECT_TRUE(HasTextAt(d, 11, 23, "(Consult your QuickBASIC manual"));
  EXPECT_EQ(d.At(11, 23).fg, 7);
  EXPECT_EQ(d.At(12, 11).fg, 15);
  EXPECT_TRUE(HasTextAt(d, 24, 20, "Press  <H>:HERCULES   <W>:WITHDRAW   <Q>:QUIT. "));
  EXPECT_EQ(d.cursorRow, 24);
  EXPECT_EQ(d.cursorColumn, 67);
}

struct CautionKey {
  const char* keys;
  enum { GoesOn, Withdraws, Quits, Stays } outcome;
};

class CautionKeys : public ::testing::TestWithParam<CautionKey> {};

TEST_P(CautionKeys, Answer) {
  support::TempDir dir;
  auto s = viewer_test::RunWholeViewer(
      viewer_test::ViewerOptions(dir.path(), std::string("\"B\" ") + GetParam().keys));
  const auto& d = s->display();
  switch (GetParam().outcome) {
    case CautionKey::GoesOn:  // on to SCREEN 3, whose file is missing here
      ASSERT_TRUE(s->waiting);
      EXPECT_EQ(d.mode, 3);
      EXPECT_TRUE(HasTextAt(d, 24, 1, "Unable to find file QB3V3HRC.AGI."));
      break;
    case CautionKey::Withdraws:  // a cleared screen, then the menu drawn again
      ASSERT_TRUE(s->waiting);
      EXPECT_EQ(d.mode, 0);
      EXPECT_TRUE(HasTextAt(d, 1, 9, "DEMONSTRATION OF ASCII CHARACTERS"));
      EXPECT_EQ(support::RowText(d, 21), std::string(80, ' '));
      break;
    case CautionKey::Quits: EXPECT_TRUE(s->ended); break;
    case CautionKey::Stays:
      ASSERT_TRUE(s->waiting);
      EXPECT_TRUE(HasTextAt(d, 1, 27, "REGARDING HERCULES GRAPHICS"));
      EXPECT_EQ(support::TextAt(d, 24, 67, 2), "  ") << "echoes are erased";
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CautionKeys,
    ::testing::Values(
        CautionKey{"\"H\"", CautionKey::GoesOn}, CautionKey{"\"h\"", CautionKey::GoesOn},
        CautionKey{"\"W\"", CautionKey::Withdraws}, CautionKey{"\"w\"", CautionKey::Withdraws},
        CautionKey{"Esc", CautionKey::Withdraws}, CautionKey{"\"Q\"", CautionKey::Quits},
        CautionKey{"\"q\"", CautionKey::Quits}, CautionKey{"Enter", CautionKey::Stays},
        CautionKey{"\"x\"", CautionKey::Stays}, CautionKey{"F1", CautionKey::Stays},
        // the code of an extended key is never an answer: Up is 0, 'H' and
        // PgDn 0, 'Q'
        CautionKey{"Up", CautionKey::Stays}, CautionKey{"PgDn", CautionKey::Stays}));

// Echoes last a tenth of a second each: Enter none, a letter one, an extended key two.
TEST(HerculesCaution, ExtendedKeyIsEchoedTwice) {
  support::TempDir dir;
  const auto elapsed = [&](const char* keys) {
    auto s = viewer_test::RunWholeViewer(
        viewer_test::ViewerOptions(dir.path(), std::string("\"B\" ") + keys));
    EXPECT_TRUE(s->waiting);
    return s->host->elapsed();
  };
  const double none = elapsed("Enter");
  EXPECT_NEAR(elapsed("\"x\"") - none, 0.1, 0.02);
  EXPECT_NEAR(elapsed("F1") - none, 0.2, 0.02);
}

}  // namespace
