// The screen's text face for the page: rows as UTF-8, each cell's background, the cursor.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "hosts/web/private/web_text.h"

namespace hosts::web {
namespace {

using pc::Adapter;
using pc::Display;

// The row must exist: past the last newline find gives npos, and npos + 1 wraps to 0, which would
// start again at the first row.
std::string Row(const TextFace& face, int row) {  // 1-based
  std::size_t at = 0;
  for (int r = 1; r < row; ++r) at = face.text.find('\n', at) + 1;
  // If no newline follows the row, the count is huge and substr stops at the end of the text.
  return face.text.substr(at, face.text.find('\n', at) - at);
}

TEST(TextFace, ATextScreensRowsBackgroundsAndCursor) {
  Display d;
  pc::InitDisplay(d, Adapter::All);
  pc::SetColor(d, 15, 1);
  pc::LocateCursor(d, 2, 1, 1);
  pc::PrintText(d, "\xC9\xCD Menu");  // ╔═ Menu
  pc::SetColor(d, 0, 3);
  pc::PrintText(d, " QUIT ");
  const TextFace face = TextFaceOf(d);
  EXPECT_EQ(face.rows, 25);
  EXPECT_EQ(face.columns, 80);
  EXPECT_TRUE(Row(face, 2).starts_with("\u2554\u2550 Menu QUIT  ")) << Row(face, 2);
  EXPECT_EQ(face.backgrounds.size(), 25U * 80U);
  // Cells are stored row by row without separators, so row 2 starts at 80: seven cells of "╔═
  // Menu" on 1, six of " QUIT " on 3, then an untouched 0. Those 13 cells leave the cursor in
  // column 14.
  EXPECT_EQ(face.backgrounds.substr(80, 14), "11111113333330");
  EXPECT_EQ(face.cursorRow, 2);
  EXPECT_EQ(face.cursorColumn, 14);
}

// A cursor row of 0 stands for no cursor, since real rows count from 1.
TEST(TextFace, AGraphicsScreenReadsItsTextAndShowsNoCursor) {
  Display d;
  pc::InitDisplay(d, Adapter::All);
  pc::SetScreen(d, 9);
  pc::LocateCursor(d, 25, 1, 1);
  pc::PrintText(d, "Press a key");
  const TextFace face = TextFaceOf(d);
  EXPECT_EQ(Row(face, 25).substr(0, 11), "Press a key");
  EXPECT_EQ(Row(face, 1), std::string(80, ' '));
  EXPECT_EQ(face.cursorRow, 0);
}

}  // namespace
}  // namespace hosts::web
