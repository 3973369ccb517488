// Reading a file's name back: the runs of ranges, the colours and the counts the review
// draws from; and the analysis screen with its heading, notes and summary.
#include <gtest/gtest.h>

#include "maker/manage_scenario_test.h"

namespace maker {
namespace {

using support::HasTextAt;
using support::TempDir;
using testing::Listed;
using testing::RunManage;

// One file name and what decoding it must give. A run joins chosen ranges that touch, so its text
// spans from the first character of the first range to the last of the last, each number
// right-aligned in three columns.
struct DecodeCase {
  // Must have at least two characters, or substr throws when the suite names its cases. The six
  // characters after the prefix become the test's name, so they must differ between cases and be
  // letters, digits or underscores.
  std::string name;
  std::vector<std::string> runs;
  int charCount;
  // True where the last three characters are colour digits. With CGA or HRC in their place it is
  // false, and one fixed colour is expected: 15 or 7.
  bool colourMode;
  std::vector<int> colours;  // colourNumber of elements 1 to colourCount
};

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, NameGivesRunsAndColours) {
  const DecodeCase& c = GetParam();
  Manage g;
  Create create;
  // A refused name ends the test here, since the loops below read what a successful decode fills
  // in.
  ASSERT_TRUE(DecodeFileName(g, create, c.name));
  std::vector<std::string> runs;
  // Runs are packed from element 1. The loop goes by runCount and not by the table's size, because
  // the same elements also hold the texts of the single ranges.
  for (int r = 1; r <= g.runCount; ++r)
    runs.push_back(g.decodedRanges[static_cast<std::size_t>(r)].runText);
  EXPECT_EQ(runs, c.runs);
  EXPECT_EQ(create.charCount, c.charCount);
  EXPECT_EQ(create.colourMode, c.colourMode);
  std::vector<int> colours;
  // Colours are packed from element 1 in rising order, with no gaps for colours that are not set.
  for (int k = 1; k <= create.colourCount; ++k)
    colours.push_back(g.decodedColours[static_cast<std::size_t>(k)].colourNumber);
  EXPECT_EQ(colours, c.colours);
}

// The fourth and fifth characters are digits in base 32 whose bits choose ranges. Bits 1, 2, 4, 8
// and 16 of the first stand for ranges 1, 3, 4, 5 and 6; bits 1 and 2 of the second for ranges 7
// and 8. In L2, L = 21 = 1 + 4 + 16 gives ranges 1, 4 and 6, and 2 gives range 8. With the space
// as range 2 that makes 33 + 40 + 48 + 20 = 141 characters.
INSTANTIATE_TEST_SUITE_P(
    Names, DecodeTest,
    ::testing::Values(
        // every file holds the space
        DecodeCase{"QB900100.AGI", {" 32 -  32"}, 1, true, {1}},
        // all eight ranges form one run
        DecodeCase{"QB9V30G0.AGI", {"  0 - 255"}, 256, true, {10}},
        // ranges 1, 2, 4, 6 and 8
        DecodeCase{
            "QB9L2100.AGI", {"  0 -  32", "128 - 167", "176 - 223", "236 - 255"}, 141, true, {1}},
        // a colour code of 000 still has one layer, of colour 0
        DecodeCase{"QB9V3000.AGI", {"  0 - 255"}, 256, true, {0}},
        // digits above 15 set the fifth colour of their group
        // G = 16 sets colour 5; H = 17 sets 6 and 10; I = 18 sets 12 and 15
        DecodeCase{"QB9V3GHI.AGI", {"  0 - 255"}, 256, true, {5, 6, 10, 12, 15}},
        DecodeCase{"QBPV3VVV.AGI",
                   {"  0 - 255"},
                   256,
                   true,
                   {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        DecodeCase{"QB2V3CGA.AGI", {"  0 - 255"}, 256, false, {15}},
        DecodeCase{"QB3A0HRC.AGI", {" 32 - 127", "168 - 175"}, 104, false, {7}},
        // range 5 alone, between two unchosen ranges
        DecodeCase{"QBC80001.AGI", {" 32 -  32", "168 - 175"}, 9, true, {11}}),
    [](const auto& info) { return info.param.name.substr(2, 6); });

// The first name fails by its prefix and the second by its extension alone; the empty one is too
// short to hold either.
TEST(Decode, ANameWithoutPrefixOrExtensionChangesNothing) {
  for (const std::string name : {"XB9V30G0.AGI", "QB9V30G0.AGX", ""}) {
    Manage g;
    Create c;
    // Decoding 9V30G0 would set 256 here, so finding 77 again shows that the count was left alone.
    c.charCount = 77;
    EXPECT_FALSE(DecodeFileName(g, c, name)) << name;
    EXPECT_TRUE(g.decodedRanges.empty());
    EXPECT_EQ(c.charCount, 77);
  }
}

// Names and range texts are stored by colour and range number, not by their place in the file:
// this file has colour 1 only, yet element 15 has its name, and the space is range 2 although it
// is run 1.
TEST(Decode, ColourNamesAreFixedWidth) {
  Manage g;
  Create c;
  ASSERT_TRUE(DecodeFileName(g, c, "QB900100.AGI"));
  EXPECT_EQ(g.decodedColours[15].colourName, "High-intensity White");
  EXPECT_EQ(g.decodedColours[1].colourName, Fixed("Blue", 20));
  EXPECT_EQ(g.decodedRanges[2].rangeText, " 32 -  32");
}

// The analysis screen of the file at list position 1.
testing::ManageRun Analysis(const TempDir& dir, const std::string& code, std::int32_t size,
                            const std::string& date) {
  // No file is written to the folder, so the size and date on the screen can come only from the
  // list entry.
  return RunManage({dir.path(), "", {}, false, {}, {Listed(code, size, date)}}, [code](Maker& m) {
    m.manage.selectedEntry = 1;
    // Cls fills the screen with the colours in force, so they are set first. The summary's values
    // are later looked for in this 11.
    m.pc.Color(11, 1);
    m.pc.Cls();
    AnalyseFileName(m, 1, "QB" + code + ".AGI");
  });
}

// Four runs stand beside three colours here, so the two columns end on different rows.
TEST(AnalysisScreen, ColourFileShowsRunsColourNamesAndSummary) {
  TempDir dir;
  const auto run = Analysis(dir, "9L2GH0", 36375, " 1-05-27");
  const auto& d = run.display();
  // The date is listed with a leading blank, which the heading drops.
  EXPECT_TRUE(HasTextAt(d, 1, 17, "Contents of file QB9L2GH0.AGI dated 1-05-27"));
  EXPECT_TRUE(HasTextAt(d, 2, 7, std::string(65, '\xC4')));
  EXPECT_TRUE(HasTextAt(d, 3, 7, "    ASCII VALUES                             IN COLORS"));
  // The left rule covers columns 11 to 22. The right one starts at 7 + 4 + 12 + 23 = 46, one
  // column left of the colour names.
  EXPECT_TRUE(HasTextAt(
      d, 4, 7, "    " + std::string(12, '\xC4') + std::string(23, ' ') + std::string(22, '\xC4')));
  const std::array<std::string, 4> runs = {"  0 -  32", "128 - 167", "176 - 223", "236 - 255"};
  for (int r = 0; r < 4; ++r)
    EXPECT_TRUE(HasTextAt(d, 5 + r, 13, runs[static_cast<std::size_t>(r)])) << r;
  // G sets colour 5, H colours 6 and 10.
  const std::array<std::string, 3> colours = {"Magenta", "Brown", "Bright Green"};
  for (int k = 0; k < 3; ++k)
    EXPECT_TRUE(HasTextAt(d, 5 + k, 47, Fixed(colours[static_cast<std::size_t>(k)], 20))) << k;
  // The summary starts two rows below the last run.
  EXPECT_TRUE(HasTextAt(d, 10, 7, "THIS FILE WAS BSAVEd IN"));
  // The rest keeps fixed distances from the summary's first row, here 5 + 4 + 1 = 10: the mode 2
  // rows below it, the box 6 and the size 10.
  EXPECT_TRUE(HasTextAt(d, 11, 7, std::string(24, '\xC4')));
  EXPECT_TRUE(HasTextAt(d, 12, 8, "mode SCREEN 9, 25-ROW"));
  EXPECT_TRUE(HasTextAt(d, 14, 7, "CHARACTER BOX (X by Y)"));
  EXPECT_TRUE(HasTextAt(d, 16, 8, "8 x 14 pixels"));
  EXPECT_TRUE(HasTextAt(d, 18, 7, "FILE SIZE"));
  EXPECT_TRUE(HasTextAt(d, 20, 8, "36375 bytes"));
  EXPECT_EQ(d.At(20, 8).fg, 11);
}

// The decoded run still reads 32 - 32; the screen shows the number once and blanks the rest of the
// nine columns.
TEST(AnalysisScreen, TheLoneSpaceShowsAs32) {
  TempDir dir;
  const auto run = Analysis(dir, "C00100", 133, "12-22-26");
  const auto& d = run.display();
  EXPECT_TRUE(HasTextAt(d, 5, 13, " 32      "));
  EXPECT_TRUE(HasTextAt(d, 5, 47, "Blue "));
  EXPECT_TRUE(HasTextAt(d, 7, 7, "THIS FILE WAS BSAVEd IN"));
  EXPECT_TRUE(HasTextAt(d, 9, 8, "mode SCREEN 12, 30-ROW"));
  EXPECT_TRUE(HasTextAt(d, 13, 8, "8 x 16 pixels"));
}

TEST(AnalysisScreen, CgaNotesInTheirColours) {
  TempDir dir;
  const auto run = Analysis(dir, "2V3CGA", 5639, "12-22-26");
  const auto& d = run.display();
  const std::array<std::string, 10> notes = {"High-intensity white",
                                             "(COLOR 15) foreground",
                                             "for CGA.",
                                             "",
                                             "Also supports EGA or",
                                             "VGA in any foreground",
                                             "color, 1 through 15,",
                                             "through the use of",
                                             "PALETTE statements at",
                                             "the time of display."};
  for (int k = 0; k < 10; ++k) {
    const std::string& text = notes[static_cast<std::size_t>(k)];
    EXPECT_TRUE(HasTextAt(d, 5 + k, 47, Fixed(text, 25))) << k;
    // The blank fourth note has no character whose colour could be checked.
    if (!text.empty()) {
      EXPECT_EQ(d.At(5 + k, 47).fg, k < 4 ? 11 : 7) << k;
    }
  }
  // The summary's place depends on the runs alone. One run puts its first row at 7 and the mode at
  // 9, beside the ten notes, which go on to row 14.
  EXPECT_TRUE(HasTextAt(d, 9, 8, "mode SCREEN 2"));
  EXPECT_EQ(d.At(9, 8).fg, 11);
  EXPECT_TRUE(HasTextAt(d, 13, 8, "8 x 8 pixels"));
}

TEST(AnalysisScreen, HerculesNotesPutBeforeAfterMustBeInstalled) {
  TempDir dir;
  const auto run = Analysis(dir, "3V3HRC", 8199, "12-22-26");
  const auto& d = run.display();
  EXPECT_TRUE(HasTextAt(d, 5, 47, "White (COLOR 7) for a"));
  EXPECT_TRUE(HasTextAt(d, 6, 47, "Hercules display adapter."));
  EXPECT_TRUE(HasTextAt(d, 8, 47, "Display driver MSHERC.COM"));
  EXPECT_EQ(d.At(8, 47).fg, 7);
  EXPECT_TRUE(HasTextAt(d, 9, 47, "must be installed BEFORE"));
  EXPECT_EQ(d.At(9, 47).fg, 7);
  // Column 65 is the B of BEFORE: 47 plus the 18 characters in front of it. That word is bright
  // while its line is grey.
  EXPECT_EQ(d.At(9, 65).fg, 11);
  EXPECT_TRUE(HasTextAt(d, 10, 47, "loading a QuickBASIC program"));
  EXPECT_TRUE(HasTextAt(d, 11, 47, "that uses the adapter in its"));
  EXPECT_TRUE(HasTextAt(d, 12, 47, "graphics mode."));
  EXPECT_TRUE(HasTextAt(d, 9, 8, "mode SCREEN 3 (Hercules)"));
  EXPECT_TRUE(HasTextAt(d, 13, 8, "9 x 14 pixels"));
  EXPECT_TRUE(HasTextAt(d, 17, 8, "8199 bytes"));
  EXPECT_EQ(d.At(17, 8).fg, 11);
}

// X matches no known mode. The screen must still be drawn, with a blank after SCREEN and the box
// falling back to 8 x 8.
TEST(AnalysisScreen, UnknownModeGivesAnEmptyLabelAndAnEightByEightBox) {
  TempDir dir;
  const auto run = Analysis(dir, "X00100", 0, "12-22-26");
  const auto& d = run.display();
  EXPECT_TRUE(HasTextAt(d, 9, 8, "mode SCREEN  "));
  EXPECT_TRUE(HasTextAt(d, 13, 8, "8 x 8 pixels"));
}

// Row 0 asks for the decoded values only. The list is empty here, so this use must not depend on a
// selected entry.
TEST(AnalysisScreen, HeadingRowZeroDecodesWithoutPrinting) {
  TempDir dir;
  const auto run = RunManage({dir.path(), "", {}, false, {}, {}}, [](Maker& m) {
    m.pc.Cls();
    AnalyseFileName(m, 0, "QB9V30G0.AGI");
  });
  // The maker is read below, so the run must have ended and not be waiting for a key.
  ASSERT_TRUE(run.ended());
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(support::RowText(run.display(), row), std::string(80, ' '));
  EXPECT_EQ(run.maker->create.charCount, 256);
  EXPECT_EQ(run.maker->create.colourCount, 1);
}

}  // namespace
}  // namespace maker
