// GET and PUT in the published image layouts of the four graphics modes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/basic_error.h"
#include "pc/display/display.h"
#include "pc/machine.h"
#include "support/scenario.h"

namespace pc {
namespace {

// Draws known pixels, captures them with GetImage and compares the array word for word, then puts
// the image back with PutImage and reads the screen through PixelAt. The expected words come from
// Words, fed with plane bytes worked out by hand, so the layout is checked without leaning on the
// code under test. GraphicsScreen selects the mode before the width, because a WIDTH is judged
// against the grids of the current mode. The bounds tests pass each call to ErrorOf, which yields
// 0 when the call succeeds and the error number when it is refused.
Display GraphicsScreen(int mode, int rows) {
  Display d;
  InitDisplay(d, Adapter::All);
  SetScreen(d, mode);
  SetWidth(d, 80, rows);
  return d;
}

// colourAt receives offsets within the box, not screen coordinates, so a pattern keeps its phase
// wherever the box lies.
void Fill(Display& d, int x0, int y0, int w, int h, auto colourAt) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) SetPixel(d, x0 + x, y0 + y, colourAt(x, y));
  }
}

// Bytes, low byte first, as the words of an image after its two header words.
std::vector<std::int16_t> Words(int width, int height, const std::vector<std::uint8_t>& bytes) {
  std::vector<std::int16_t> words = {static_cast<std::int16_t>(width),
                                     static_cast<std::int16_t>(height)};
  for (std::size_t k = 0; k < bytes.size(); k += 2) {
    // An odd last byte is paired with 0, which also keeps the read inside the vector. Bytes 0xAA,
    // 0x55 become the word 0x55AA; a lone 0x20 becomes 0x0020.
    const unsigned high = k + 1 < bytes.size() ? bytes[k + 1] : 0U;
    words.push_back(static_cast<std::int16_t>(bytes[k] | (high << 8)));
  }
  return words;
}

// One text cell of a mode and grid, and the length of its image.
struct CaptureBox {
  int mode;
  int rows;
  int width;
  int height;
  // Counts the two header words too: 8 x 14 in four planes is 14 * 4 = 56 bytes, so 28 + 2 = 30.
  std::size_t words;
};

class CaptureBoxTest : public ::testing::TestWithParam<CaptureBox> {};

// A checkerboard of two colours whose bits fall in different planes: each plane's bytes
// must show which of them it holds.
TEST_P(CaptureBoxTest, LayoutOfATwoColourPattern) {
  const CaptureBox box = GetParam();
  Display d = GraphicsScreen(box.mode, box.rows);
  EXPECT_EQ(d.cellWidth, box.width);
  EXPECT_EQ(d.cellHeight, box.height);
  // Modes 9 and 12 store four planes; modes 2 and 3 store one bit per pixel.
  const bool planar = box.mode >= 9;
  const int a = planar ? 5 : 1;   // planes 0 and 2 (or the one bit)
  const int b = planar ? 10 : 0;  // planes 1 and 3
  Fill(d, 0, 0, box.width, box.height, [&](int x, int y) { return (x + y) % 2 == 0 ? a : b; });

  // The image starts at index 1, so array[0] and the word just after the image keep 0x7777 unless
  // GetImage writes outside its range.
  std::vector<std::int16_t> array(box.words + 4, 0x7777);
  GetImage(d, 0, 0, box.width - 1, box.height - 1, array, 1);
  EXPECT_EQ(ImageWords(d, box.width, box.height), box.words);

  std::vector<std::uint8_t> bytes;
  for (int y = 0; y < box.height; ++y) {
    // The high bit is the leftmost pixel; a ninth pixel opens a second byte.
    const std::uint8_t even = y % 2 == 0 ? 0xAA : 0x55;
    // The complement of the other pattern: these bits mark the pixels where x + y is odd, which
    // hold colour b.
    const std::uint8_t odd = y % 2 == 0 ? 0x55 : 0xAA;
    // Pixel 8 has an even x, so it holds colour a on even rows only; the other seven bits of its
    // byte stay 0.
    const std::uint8_t ninth = y % 2 == 0 ? 0x80 : 0x00;
    const std::vector<std::uint8_t> planeA =
        box.width == 9 ? std::vector<std::uint8_t>{even, ninth} : std::vector<std::uint8_t>{even};
    // One byte is enough, since the planar cases are all eight pixels wide.
    const std::vector<std::uint8_t> planeB = {odd};
    if (planar) {
      // Planes go out in the order 0, 1, 2, 3. Colour 5 lights 0 and 2, colour 10 lights 1 and 3,
      // so the two patterns alternate.
      for (const auto* plane : {&planeA, &planeB, &planeA, &planeB}) {
        bytes.insert(bytes.end(), plane->begin(), plane->end());
      }
    } else {
      // With one bit per pixel, b is 0 and only the pixels of colour a leave a mark.
      bytes.insert(bytes.end(), planeA.begin(), planeA.end());
    }
  }
  const std::vector<std::int16_t> expected = Words(box.width, box.height, bytes);
  // Checks the table's word count against the image built by hand; the ranges below are cut with
  // box.words.
  ASSERT_EQ(expected.size(), box.words);
  EXPECT_EQ(array[0], 0x7777);
  EXPECT_EQ(std::vector<std::int16_t>(array.begin() + 1, array.begin() + 1 + box.words), expected);
  EXPECT_EQ(array[1 + box.words], 0x7777) << "GET wrote past its image";

  // And PUT puts the same pixels back elsewhere.
  PutImage(d, 100, 40, array, 1, Verb::Pset);
  // The source still stands at the origin for comparison. Column 100 is not a multiple of 8, so
  // the image's bytes do not line up with the screen's groups of eight pixels.
  for (int y = 0; y < box.height; ++y) {
    for (int x = 0; x < box.width; ++x) {
      ASSERT_EQ(PixelAt(d, 100 + x, 40 + y), PixelAt(d, x, y)) << x << "," << y;
    }
  }
}

// The SCREEN 3 cell is the one that needs two bytes a row: 14 rows * 2 bytes make 14 words, and
// the header brings them to 16.
INSTANTIATE_TEST_SUITE_P(SixModes, CaptureBoxTest,
                         ::testing::Values(CaptureBox{2, 25, 8, 8, 6}, CaptureBox{3, 25, 9, 14, 16},
                                           CaptureBox{9, 25, 8, 14, 30},
                                           CaptureBox{9, 43, 8, 8, 18},
                                           CaptureBox{12, 30, 8, 16, 34},
                                           CaptureBox{12, 60, 8, 8, 18}));

TEST(ImageLayout, PlanesFollowEachOtherWithinARow) {
  Display d = GraphicsScreen(12, 30);
  std::vector<std::int16_t> array(8);
  // Each attribute lights a single plane, so the position of the one 0x80 byte gives that plane's
  // place in the row. SetPixel replaces the whole attribute, so the previous round's plane goes
  // dark without a clear.
  for (int attribute : {1, 2, 4, 8}) {
    SetPixel(d, 0, 0, attribute);
    GetImage(d, 0, 0, 1, 0, array, 0);  // 2 x 1: one byte per plane
    const std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(attribute == 1 ? 0x80 : 0),
                                             static_cast<std::uint8_t>(attribute == 2 ? 0x80 : 0),
                                             static_cast<std::uint8_t>(attribute == 4 ? 0x80 : 0),
                                             static_cast<std::uint8_t>(attribute == 8 ? 0x80 : 0)};
    const std::vector<std::int16_t> expected = Words(2, 1, bytes);
    EXPECT_EQ(std::vector<std::int16_t>(array.begin(), array.begin() + 4), expected) << attribute;
  }
}

TEST(ImageLayout, AnOddByteCountIsPaddedToAWord) {
  Display d = GraphicsScreen(2, 25);
  SetPixel(d, 2, 0, 1);
  std::vector<std::int16_t> array(4, 0x7777);
  GetImage(d, 0, 0, 4, 0, array, 0);  // 5 x 1: one byte of data
  // Two header words, and one word for the single data byte.
  EXPECT_EQ(ImageWords(d, 5, 1), 3U);
  EXPECT_EQ(array[2], 0x0020);  // pixel 2 of 5, high bits first; the pad byte 0
  EXPECT_EQ(array[3], 0x7777);
}

TEST(ImageLayout, BoxCornersMayComeInEitherOrder) {
  Display d = GraphicsScreen(9, 25);
  SetPixel(d, 3, 2, 7);
  // Larger than the 30 words the box needs; the unused tail stays 0 in both, so the whole vectors
  // can be compared. The lit pixel is off centre, so a mirrored capture would differ.
  std::vector<std::int16_t> forward(40), backward(40);
  GetImage(d, 0, 0, 7, 13, forward, 0);
  GetImage(d, 7, 13, 0, 0, backward, 0);
  EXPECT_EQ(forward, backward);
}

struct PresetCase {
  int mode;
  int colour;
  // The colour with the mode's attribute bits flipped: 10 ^ 15 = 5 in SCREEN 9, 3 ^ 15 = 12 in
  // SCREEN 12.
  int complement;
  int mask;  // what a background pixel of 0 becomes
};

class PresetTest : public ::testing::TestWithParam<PresetCase> {};

TEST_P(PresetTest, PutsTheComplementOfEachPixel) {
  const PresetCase c = GetParam();
  // SCREEN 12 refuses 25 rows, so its case needs a grid of its own.
  Display d = GraphicsScreen(c.mode, c.mode == 12 ? 30 : 25);
  SetPixel(d, 1, 0, c.colour);
  std::vector<std::int16_t> array(40);
  // The box is two rows high, so the image put at row 16 covers rows 16 and 17, and row 18 must
  // stay 0.
  GetImage(d, 0, 0, 7, 1, array, 0);
  ClearScreen(d);
  PutImage(d, 16, 16, array, 0, Verb::Preset);
  EXPECT_EQ(PixelAt(d, 17, 16), c.complement);
  EXPECT_EQ(PixelAt(d, 16, 16), c.mask);
  EXPECT_EQ(PixelAt(d, 16, 18), 0) << "only the image's own rows";
}

INSTANTIATE_TEST_SUITE_P(PerMode, PresetTest,
                         ::testing::Values(PresetCase{2, 1, 0, 1}, PresetCase{3, 1, 0, 1},
                                           PresetCase{9, 10, 5, 15}, PresetCase{12, 3, 12, 15}));

// A verb and the attribute it leaves when an image pixel of 3 lands on a screen pixel of 6.
struct VerbCase {
  Verb verb;
  int result;
};

class VerbTest : public ::testing::TestWithParam<VerbCase> {};

TEST_P(VerbTest, CombinesImageWithScreen) {
  Display d = GraphicsScreen(12, 30);
  SetPixel(d, 0, 0, 3);  // the image pixel
  std::vector<std::int16_t> array(8);
  GetImage(d, 0, 0, 0, 0, array, 0);
  SetPixel(d, 50, 60, 6);  // what the screen holds
  PutImage(d, 50, 60, array, 0, GetParam().verb);
  EXPECT_EQ(PixelAt(d, 50, 60), GetParam().result);
}

// In bits, the image is 0011 and the screen 0110: AND gives 0010, OR 0111 and XOR 0101. PSET and
// PRESET ignore the screen and give 0011 and 1100.
INSTANTIATE_TEST_SUITE_P(FiveVerbs, VerbTest,
                         ::testing::Values(VerbCase{Verb::Pset, 3}, VerbCase{Verb::Preset, 12},
                                           VerbCase{Verb::And, 2}, VerbCase{Verb::Or, 7},
                                           VerbCase{Verb::Xor, 5}));

TEST(ImageLayout, PutDefaultsToXorSoASecondPutErases) {
  Display d = GraphicsScreen(2, 25);
  Fill(d, 0, 0, 8, 8, [](int x, int) { return x % 3 == 0 ? 1 : 0; });
  // Exactly the image: 2 header words and 8 one-byte rows in 4 words.
  std::vector<std::int16_t> array(6);
  GetImage(d, 0, 0, 7, 7, array, 0);
  // The image lands on its own source, so each pixel is combined with itself and becomes 0.
  PutImage(d, 0, 0, array, 0, Verb::Xor);
  // The pattern does not depend on y, so one row stands for the others.
  for (int x = 0; x < 8; ++x) EXPECT_EQ(PixelAt(d, x, 3), 0);
}

using support::ErrorOf;

TEST(ImageBounds, RefusalsAreIllegalFunctionCalls) {
  Display d = GraphicsScreen(12, 30);
  // Exactly the size of an 8 x 16 image in four planes, 2 + 64 / 2 words, so one word less or a
  // start at index 1 is already too short.
  std::vector<std::int16_t> array(34);
  GetImage(d, 0, 0, 7, 15, array, 0);
  // A separate copy of a valid image, so the PUT cases do not depend on what the GET cases do to
  // array.
  const std::vector<std::int16_t> image = array;
  struct Case {
    const char* what;
    std::function<void()> statement;
  };
  // The last pixel is (639, 479): an 8-wide image at 633 would reach 640, and a 16-high one at 465
  // would reach 480. Index 33 leaves one word where the header takes two. The lambdas hold
  // references to the locals above and must run while those are alive.
  const std::vector<Case> cases = {
      {"box right of the screen", [&] { GetImage(d, 633, 0, 640, 15, array, 0); }},
      {"box above the screen", [&] { GetImage(d, 0, -1, 7, 14, array, 0); }},
      {"box below the screen", [&] { GetImage(d, 0, 470, 7, 480, array, 0); }},
      {"array one word short", [&] { GetImage(d, 0, 0, 7, 15, std::span(array).first(33), 0); }},
      {"array short from the index", [&] { GetImage(d, 0, 0, 7, 15, array, 1); }},
      {"index past the array", [&] { GetImage(d, 0, 0, 0, 0, array, 40); }},
      {"image past the right edge", [&] { PutImage(d, 633, 0, image, 0, Verb::Pset); }},
      {"image past the bottom", [&] { PutImage(d, 0, 465, image, 0, Verb::Pset); }},
      {"image left of the screen", [&] { PutImage(d, -1, 0, image, 0, Verb::Pset); }},
      {"image runs past the array",
       [&] { PutImage(d, 0, 0, std::span(image).first(20), 0, Verb::Pset); }},
      {"no header at the index", [&] { PutImage(d, 0, 0, image, 33, Verb::Pset); }},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ErrorOf(c.statement), base::err::kIllegalFunctionCall) << c.what;
  EXPECT_EQ(ErrorOf([&] { PutImage(d, 632, 464, image, 0, Verb::Pset); }), 0)
      << "the last corner fits";
}

TEST(ImageBounds, TextModeHasNoImages) {
  Display d;
  InitDisplay(d, Adapter::All);
  std::vector<std::int16_t> array(34);
  EXPECT_EQ(ErrorOf([&] { GetImage(d, 0, 0, 7, 15, array, 0); }), base::err::kIllegalFunctionCall);
  // A header of 8 x 16 that fits the 34 words, so the text mode is the reason left for the
  // refusal.
  array[0] = 8;
  array[1] = 16;
  EXPECT_EQ(ErrorOf([&] { PutImage(d, 0, 0, array, 0, Verb::Pset); }),
            base::err::kIllegalFunctionCall);
}

// What the maker captures: a character printed in the top-left cell.
TEST(ImageCapture, APrintedCharacterInItsColour) {
  Display d = GraphicsScreen(12, 30);
  SetColor(d, 10, std::nullopt);
  LocateCursor(d, 1, 1, std::nullopt);
  PrintText(d, "A");
  std::vector<std::int16_t> array(34);
  GetImage(d, 0, 0, 7, 15, array, 0);
  // Row 3 of the VGA 'A' is 0x38; colour 10 lights planes 1 and 3.
  const std::size_t row3 = 2 + 3 * 4 / 2;
  // Index 8 is 2 header words plus 3 rows of 4 bytes. Planes 1 and 3 are the high bytes of their
  // words, so 0x38 shows as 0x3800 and the dark planes 0 and 2 leave the low bytes 0.
  EXPECT_EQ(array[row3], static_cast<std::int16_t>(0x3800));      // planes 0, 1
  EXPECT_EQ(array[row3 + 1], static_cast<std::int16_t>(0x3800));  // planes 2, 3
  EXPECT_EQ(array[2], 0);                                         // row 0 is blank
}

}  // namespace
}  // namespace pc
