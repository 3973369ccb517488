// iTerm2's inline images (iTerm2, WezTerm, mintty): a terminal naming itself as one of them
// gets the picture as a PNG in OSC 1337 File=, stretched over the picture's cells, with
// exactly the PC's pixels; after the first, only the cells that changed.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "hosts/terminal/private/inline_image.h"
#include "pc/display/display.h"
#include "support/inline_image_reader.h"
#include "support/model_terminal.h"
#include "support/pty_terminal.h"

namespace hosts::terminal {
namespace {

using support::Inline;
using support::ReadInline;

TEST(InlineImage, Base64IsTheStandardOne) {
  const std::map<std::string, std::string> cases = {{"", ""},
                                                    {"f", "Zg=="},
                                                    {"fo", "Zm8="},
                                                    {"foo", "Zm9v"},
                                                    {"foob", "Zm9vYg=="},
                                                    {"fooba", "Zm9vYmE="},
                                                    {"foobar", "Zm9vYmFy"},
                                                    {"\xFF\xFE", "//4="}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(Base64(bytes), text) << bytes;
}

struct NameCase {
  const char* name;
  std::string answers;  // to XTVERSION and the device attributes
  bool inlineImages;
};

class InlineImageTerminal : public ::testing::TestWithParam<NameCase> {};

// The terminals that name themselves so get inline images, whatever their sixels; another
// name (tmux's own) keeps sixels.
TEST_P(InlineImageTerminal, IsKnownByItsName) {
  support::HostOnPty terminal(30, 100, GetParam().answers);
  pc::Display d;
  pc::InitDisplay(d, pc::Adapter::All);
  pc::SetScreen(d, 12);
  const std::string written = terminal.Written(d);
  EXPECT_EQ(written.find("\x1B]1337;File=") != std::string::npos, GetParam().inlineImages);
  EXPECT_EQ(written.find("\x1BP") != std::string::npos, !GetParam().inlineImages);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, InlineImageTerminal,
    ::testing::Values(NameCase{"Iterm2", "\x1BP>|iTerm2 3.5.0\x1B\\\x1B[?62;4c", true},
                      NameCase{"WezTerm", "\x1BP>|WezTerm 20240203\x1B\\\x1B[?65;4;6;18;22c", true},
                      NameCase{"Mintty", "\x1BP>|mintty 3.7.0\x1B\\\x1B[?64;1;2;4;6;22c", true},
                      NameCase{"TmuxWithSixels", "\x1BP>|tmux 3.4\x1B\\\x1B[?62;4;22c", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The picture on the model terminal: one image over the picture's cells holding exactly the
// PC's colours; a change sends a small image of the cells that changed, where they are.
TEST(InlineImageTerminal, ShowsThePicturesPixelsAndThenOnlyWhatChanged) {
  support::HostOnPty terminal(31, 100, "\x1BP>|iTerm2 3.5.0\x1B\\\x1B[?62c");
  pc::Display d;
  pc::InitDisplay(d, pc::Adapter::All);
  pc::SetScreen(d, 12);
  for (int y = 0; y < 240; ++y) pc::DrawLine(d, 0, y, 319, y, 14);  // the top-left quarter yellow
  const support::ModelTerminal& shown = terminal.Show(d);
  ASSERT_EQ(shown.images.size(), 1U);
  EXPECT_EQ(shown.images[0].kind, "iterm2");
  const std::optional<Inline> whole = ReadInline(shown.images[0].body);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->arguments.at("inline"), "1");
  EXPECT_EQ(whole->arguments.at("size"), std::to_string(whole->png.size()));
  EXPECT_EQ(whole->arguments.at("preserveAspectRatio"), "0");
  // The cells the picture fills, 8 x 16 pixels each (the terminal gives no size): the
  // image is exactly that many pixels, its cells' count is named, and it keeps off the
  // last row.
  const int columns = std::stoi(whole->arguments.at("width"));
  const int rows = std::stoi(whole->arguments.at("height"));
  EXPECT_EQ(whole->width, columns * 8);
  EXPECT_EQ(whole->height, rows * 16);
  EXPECT_LE(shown.images[0].row + rows, 30);
  EXPECT_EQ(whole->At(2, 2), d.rgb[14]);
  EXPECT_EQ(whole->At(whole->width / 2 - 2, whole->height / 2 - 2), d.rgb[14]);
  EXPECT_EQ(whole->At(whole->width / 2 + 2, whole->height / 2 + 2), d.rgb[0]);
  EXPECT_EQ(whole->At(whole->width - 1, whole->height - 1), d.rgb[0]);

  pc::DrawLine(d, 600, 440, 610, 440, 12);
  const support::ModelTerminal& after = terminal.Show(d);
  ASSERT_EQ(after.images.size(), 2U);
  const std::optional<Inline> piece = ReadInline(after.images[1].body);
  ASSERT_TRUE(piece);
  EXPECT_LT(piece->width * piece->height, whole->width * whole->height / 20);
  EXPECT_GT(after.images[1].row, after.images[0].row + rows / 2);
  EXPECT_GT(after.images[1].column, after.images[0].column + columns / 2);
  bool red = false;
  for (const std::uint32_t p : piece->pixels) red = red || p == d.rgb[12];
  EXPECT_TRUE(red);
}

// A cell size no terminal has (an answer garbled, or typed at the question) is not taken:
// the picture is drawn as for a terminal that gives no size, 8 x 16 pixels a cell.
TEST(InlineImageTerminal, ACellSizeNoTerminalHasIsNotTaken) {
  for (const char* size : {"\x1B[6;2000000000;2000000000t", "\x1B[6;99999999999;8t",
                           "\x1B[6;16;70000t", "\x1B[6;-16;-8t"}) {
    SCOPED_TRACE(size + 1);
    support::HostOnPty terminal(31, 100,
                                std::string("\x1BP>|iTerm2 3.5.0\x1B\\") + size + "\x1B[?62c");
    pc::Display d;
    pc::InitDisplay(d, pc::Adapter::All);
    pc::SetScreen(d, 12);
    const support::ModelTerminal& shown = terminal.Show(d);
    ASSERT_EQ(shown.images.size(), 1U);
    const std::optional<Inline> whole = ReadInline(shown.images[0].body);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->width, std::stoi(whole->arguments.at("width")) * 8);
    EXPECT_EQ(whole->height, std::stoi(whole->arguments.at("height")) * 16);
  }
}

}  // namespace
}  // namespace hosts::terminal
