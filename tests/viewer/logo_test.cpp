// The viewer's logo: the picture from LOGO.BDL dissolved into the name, or the notice alone.
#include "viewer_support.h"

namespace {

using support::HasTextAt;

TEST(ViewerLogo, NoticeLinesHaveTheirLengths) {
  EXPECT_EQ(viewer::kLogoNotice1.size(), 41U);
  EXPECT_EQ(viewer::kLogoNotice2.size(), 20U);
}

// The upper block is 7 rows of 11 pieces from column 24, the lower one 5 rows of 18 from column
// 13, each piece 3 columns wide. Piece 94 is the 18th of the lower block: 94 - 77 = 17, offset 17
// x 3 = 51, column 13 + 51 = 64, still on row 15; piece 95 opens row 16.
TEST(ViewerLogo, PiecesCoverBothBlocksInRowsOfThree) {
  const std::tuple<int, int, int, int, bool> cases[] = {
      // piece, row, column, offset, upper block
      {0, 6, 24, 0, true},    {10, 6, 54, 30, true},    {11, 7, 24, 0, true},
      {76, 12, 54, 30, true}, {77, 15, 13, 0, false},   {94, 15, 64, 51, false},
      {95, 16, 13, 0, false}, {166, 19, 64, 51, false},
  };
  for (const auto& [k, row, column, offset, top] : cases) {
    const viewer::LogoPiece p = viewer::PieceAt(k);
    EXPECT_EQ(p.row, row) << k;
    EXPECT_EQ(p.column, column) << k;
    EXPECT_EQ(p.offset, offset) << k;
    EXPECT_EQ(p.top, top) << k;
  }
}

TEST(ViewerLogo, WithoutTheFileOnlyTheNoticeIsShown) {
  support::TempDir dir;
  auto run = viewer_test::RunParts(viewer_test::ViewerOptions(dir.path(), ""),
                                   [](auto& v) { viewer::ShowViewerLogo(v); });
  // The key script is empty, so a logo that waited for a key would leave the run waiting instead
  // of ended.
  ASSERT_TRUE(run.scenario->ended);
  const std::string notice =
      std::string(viewer::kLogoNotice1) + "  " + std::string(viewer::kLogoNotice2);
  // 41 + 2 + 20 = 63 characters, which from column 9 reach column 71 and so stay on one row.
  ASSERT_EQ(notice.size(), 63U);
  EXPECT_TRUE(HasTextAt(run.display(), 24, 9, notice));
  EXPECT_FALSE(run.viewer->logo.logoFound);
  EXPECT_GE(run.scenario->host->elapsed(), 1.2 - 1e-9);
}

// A picture of letters: record r (0-11) is filled with 'A' + r.
std::string Picture() {
  std::string bytes;
  // Seven records of 33 bytes, one for each row of the upper block, then five of 54 for the lower:
  // 231 + 270 = 501 bytes.
  for (int r = 0; r < 12; ++r) bytes += std::string(r < 7 ? 33 : 54, static_cast<char>('A' + r));
  return bytes;
}

TEST(ViewerLogo, PictureDissolvesIntoTheProgramsName) {
  support::TempDir dir;
  viewer_test::WriteFile(dir.path() / "LOGO.BDL", Picture());
  auto run = viewer_test::RunParts(viewer_test::ViewerOptions(dir.path(), ""),
                                   [](auto& v) { viewer::ShowViewerLogo(v); });
  ASSERT_TRUE(run.scenario->ended);
  const auto& d = run.display();
  EXPECT_TRUE(run.viewer->logo.logoFound);
  for (int row = 1; row <= 25; ++row) {
    const std::string expected =
        row == 9 ? std::string(30, ' ') + "File GLYVIEWR.EXE" + std::string(33, ' ')
                 : std::string(80, ' ');
    EXPECT_EQ(support::RowText(d, row), expected) << row;
  }
  EXPECT_EQ(d.At(9, 31).fg, 11);
  EXPECT_EQ(d.At(9, 31).bg, 1);
}

TEST(ViewerLogo, ShortFileIsShownWithBlanksForWhatIsMissing) {
  support::TempDir dir;
  // 100 bytes hold three whole records of 33 and a single byte of the fourth.
  viewer_test::WriteFile(dir.path() / "LOGO.BDL", Picture().substr(0, 100));
  auto run = viewer_test::RunParts(viewer_test::ViewerOptions(dir.path(), ""),
                                   [](auto& v) { viewer::ShowViewerLogo(v); });
  ASSERT_TRUE(run.scenario->ended);
  EXPECT_TRUE(HasTextAt(run.display(), 9, 31, "File GLYVIEWR.EXE"));
}

// A file of codes that act when printed is shown as blanks: no bell, no cursor move, no
// cleared screen; the logo runs as it does for a picture of letters.
TEST(ViewerLogo, ControlCodesInTheFileShowAsBlanks) {
  // Each run has a folder of its own, removed on return; the result keeps the machine, so its
  // display can still be read.
  const auto run = [](const std::string& bytes) {
    support::TempDir dir;
    viewer_test::WriteFile(dir.path() / "LOGO.BDL", bytes);
    auto r = viewer_test::RunParts(viewer_test::ViewerOptions(dir.path(), ""),
                                   [](auto& v) { viewer::ShowViewerLogo(v); });
    EXPECT_TRUE(r.scenario->ended);
    return r;
  };
  // The baseline has the full 501 bytes, so the runs differ in the code alone and not in length.
  const auto blanks = run(std::string(501, ' '));
  for (const int code : {0, 7, 9, 10, 11, 12, 13, 28, 29, 30, 31}) {
    const auto r = run(std::string(501, static_cast<char>(code)));
    EXPECT_TRUE(r.scenario->host->tones().empty()) << "code " << code;
    EXPECT_NEAR(r.scenario->host->elapsed(), blanks.scenario->host->elapsed(), 1e-6)
        << "code " << code;
    EXPECT_EQ(r.display().text, blanks.display().text) << "code " << code;
  }
}

}  // namespace
