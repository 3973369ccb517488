// The logo's pieces, the order a pass draws them in, and the records of LOGO.BDL.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "maker/maker.h"

namespace maker {
namespace {

struct PieceCase {
  int k;
  bool upper;
  int line, start, length, row, column;
};

// Pieces run down the lines first, then across. Upper pieces 0 to 20 are three columns of seven
// lines, so 7 starts the second column. Lower pieces 21 to 75 are eleven columns of five, so 71
// starts the last. The screen column is start + 21 above and start + 11 below.
TEST(LogoPieceAt, PlacesEachPiece) {
  const std::vector<PieceCase> cases = {
      {0, true, 1, 1, 13, 6, 22},   {6, true, 7, 1, 13, 12, 22},   {7, true, 1, 13, 13, 6, 34},
      {20, true, 7, 25, 9, 12, 46}, {21, false, 8, 1, 5, 15, 12},  {25, false, 12, 1, 5, 19, 12},
      {26, false, 8, 6, 5, 15, 17}, {71, false, 8, 51, 4, 15, 62}, {75, false, 12, 51, 4, 19, 62},
  };
  for (const auto& c : cases) {
    const LogoPiece p = LogoPieceAt(c.k);
    EXPECT_EQ(p.upper, c.upper) << c.k;
    EXPECT_EQ(p.line, c.line) << c.k;
    EXPECT_EQ(p.start, c.start) << c.k;
    EXPECT_EQ(p.length, c.length) << c.k;
    EXPECT_EQ(p.row, c.row) << c.k;
    EXPECT_EQ(p.column, c.column) << c.k;
  }
}

TEST(LogoPieceAt, PiecesCoverBothBlocksExactly) {
  // Every character of every record lies in a piece; upper pieces overlap by one.
  std::array<std::array<int, 55>, 13> covered{};
  for (int k = 0; k < kLogoPieces; ++k) {
    const LogoPiece p = LogoPieceAt(k);
    // Lines and positions count from 1, hence the arrays of 13 and 55, whose index 0 stays unused.
    for (int i = 0; i < p.length; ++i) ++covered[p.line][p.start + i];
    EXPECT_EQ(p.row, p.line + (p.upper ? 5 : 7));
  }
  for (int line = 1; line <= 12; ++line) {
    const int width = line <= 7 ? 33 : 54;
    for (int pos = 1; pos <= 54; ++pos) {
      // Upper pieces are 13 long but start 12 apart, at 1, 13 and 25, so positions 13 and 25
      // belong to two pieces.
      const bool shared = line <= 7 && (pos == 13 || pos == 25);
      EXPECT_EQ(covered[line][pos], pos > width ? 0
                                    : shared    ? 2
                                                : 1)
          << "line " << line << " position " << pos;
    }
  }
}

TEST(LogoPassOrder, EachPieceOnceAndTheLastTenDescending) {
  // The fixed seed gives the same orders on each run of the test.
  std::mt19937 engine(20261222);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  const auto random = [&] { return uniform(engine); };
  std::vector<int> previous;
  for (int pass = 0; pass < 20; ++pass) {
    const auto order = LogoPassOrder(random);
    ASSERT_EQ(order.size(), 76u);
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 76u);
    EXPECT_TRUE(std::is_sorted(order.begin() + 66, order.end(), std::greater<>()));
    EXPECT_NE(order, previous);  // one seeding, independent orders
    previous = order;
  }
}

TEST(ReadLogoRecords, AShortFileLeavesBlanks) {
  Shell s;
  // 40 bytes fill record 1 with 33 and leave 7 for record 2; the rest is padded with spaces to
  // full width.
  ReadLogoRecords(s, std::string(40, '\xDB'));  // █
  EXPECT_EQ(s.logoTop[1], std::string(33, '\xDB'));
  EXPECT_EQ(s.logoTop[2], std::string(7, '\xDB') + std::string(26, ' '));
  EXPECT_EQ(s.logoTop[7], std::string(33, ' '));
  EXPECT_EQ(s.logoBottom[12], std::string(54, ' '));
}

TEST(ReadLogoRecords, AFullFileFillsBothBlocks) {
  std::string bytes;
  // 501 is 7 * 33 + 5 * 54. The bytes repeat after 90, so a record read from a slightly wrong
  // offset does not match.
  for (int i = 0; i < 501; ++i) bytes += static_cast<char>(33 + i % 90);
  Shell s;
  ReadLogoRecords(s, bytes);
  EXPECT_EQ(s.logoTop[1], bytes.substr(0, 33));
  EXPECT_EQ(s.logoTop[7], bytes.substr(198, 33));
  // Records follow each other with no separators: the lower block begins at 7 * 33 = 231, and its
  // last record at 231 + 4 * 54 = 447.
  EXPECT_EQ(s.logoBottom[8], bytes.substr(231, 54));
  EXPECT_EQ(s.logoBottom[12], bytes.substr(447, 54));
}

TEST(LogoFile, TheShippedPictureHasTheLayout) {
  std::FILE* f = std::fopen(GLYFORGE_SOURCE_DIR "/disk/LOGO.BDL", "rb");
  ASSERT_NE(f, nullptr);
  // The buffer is larger than the expected 501 bytes, so a file that is too long is noticed as
  // well.
  std::string bytes(600, '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  EXPECT_EQ(bytes.size(), 501u);
  for (unsigned char c : bytes) EXPECT_TRUE(c >= 32 && c != 127) << int(c);
}

}  // namespace
}  // namespace maker
