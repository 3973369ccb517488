// The review of a file: the question, the images in the file's own mode and layer by layer,
// the prompt row for each cell height, and files that are missing, damaged or not what
// their names promise.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "imagefile/mode_table.h"
#include "maker/manage_scenario_test.h"

namespace maker {
namespace {

using support::HasTextAt;
using support::TempDir;
using testing::Listed;
using testing::ManageSetup;
using testing::RunManage;

// A file that cannot be opened gives an empty vector, not an error, so callers must know that it
// exists.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating matters when the new content is shorter: the tail of the old file would otherwise
// remain and spoil the damage being staged.
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// One pixel of an image in GET/PUT layout: width and height words, then each row as one bit
// plane (modes 2 and 3) or four (modes 9 and 12) of ceil(width / 8) bytes, high bit leftmost.
int ImagePixel(std::span<const std::uint8_t> image, int planes, int x, int y) {
  const int width = image[0] | (image[1] << 8);
  const int rowBytes = (width + 7) / 8;
  int value = 0;
  for (int p = 0; p < planes; ++p) {
    // Four bytes of width and height come first, then the planes of row 0, of row 1 and so on.
    // With 8 pixels of width and four planes, plane 1 of pixel (3, 2) is in byte 4 + (2 * 4 + 1) *
    // 1 = 13 under mask 0x10, and a set bit there adds 2 to the value.
    const std::uint8_t bits =
        image[4 + (static_cast<std::size_t>(y) * planes + p) * rowBytes + x / 8];
    if ((bits & (0x80 >> (x % 8))) != 0) value |= 1 << p;
  }
  return value;
}

// How many pixels of layer `layer` differ between the screen and the file's images.
int MismatchedPixels(const pc::Display& d, const std::vector<std::uint8_t>& file,
                     const imagefile::ModeEntry& mode, int charCount, int layer) {
  int wrong = 0;
  const std::size_t slotBytes = static_cast<std::size_t>(mode.SlotWords()) * 2;
  for (int k = 0; k < charCount; ++k) {
    // Seven header bytes come first, then the slots of layer 0 for all characters, then those of
    // layer 1. With 256 characters, layer 1 starts at slot 256. The file must be complete, as the
    // span is not checked against its end.
    const std::size_t start = 7 + (static_cast<std::size_t>(layer * charCount + k)) * slotBytes;
    const auto image = std::span<const std::uint8_t>(file).subspan(start, slotBytes);
    // Images stand 32 to a row, 10 pixels apart across and 18 down, from (160, 32). Image 33 is at
    // (170, 50), and image 255 at (470, 158).
    const int left = (k % 32) * 10 + 160, top = (k / 32) * 18 + 32;
    for (int y = 0; y < mode.BoxHeight(); ++y)
      for (int x = 0; x < mode.BoxWidth(); ++x) {
        const auto at = static_cast<std::size_t>(top + y) * d.width + left + x;
        // The screen holds attribute numbers, not colours, so they compare directly with the value
        // put together from the planes.
        if (d.pixels[at] != ImagePixel(image, mode.planes, x, y)) ++wrong;
      }
  }
  return wrong;
}

// How many pixels of attribute `value` stand in the area of the images (rows of 32 from
// (160, 32), eight rows at most).
long ImagePixelsOf(const pc::Display& d, int value) {
  // Counts only inside the image area, so the title and the prompt, drawn in colours of their own,
  // cannot affect the result.
  long n = 0;
  for (int y = 32; y < 32 + 8 * 18; ++y)
    for (int x = 160; x < 160 + 32 * 10; ++x)
      if (d.pixels[static_cast<std::size_t>(y) * d.width + x] == value) ++n;
  return n;
}

// Reviews the one listed file, made by the maker's capture, with the given keys.
testing::ManageRun Review(const TempDir& dir, const std::string& name, std::string keys,
                          pc::Adapter adapter = pc::Adapter::All) {
  // The six characters after "QB" are the name code used in the list: "QB200CGA.AGI" gives
  // "200CGA". The file is then the only entry, at position 1.
  ManageSetup setup{dir.path(), std::move(keys), adapter,
                    false,      {name},          {Listed(name.substr(2, 6))}};
  return RunManage(setup, [](Maker& m) {
    m.manage.selectedEntry = 1;
    ReviewFile(m);
  });
}

// What the image screen must look like for one file. screen and textRows together identify the
// mode, since SCREEN 9 occurs with 25 and 43 rows and SCREEN 12 with 30 and 60.
struct LayoutCase {
  std::string name;
  int screen;
  int textRows;
  int promptRow;
  std::string title;
};

class ReviewLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Y answers the question, and the script then ends with the first layer on screen.
TEST_P(ReviewLayoutTest, ImagesInRowsOf32AndThePromptBelowThem) {
  const LayoutCase& c = GetParam();
  TempDir dir;
  const auto run = Review(dir, c.name, "\"Y\"");
  ASSERT_TRUE(run.waiting());
  const auto& d = run.display();
  EXPECT_EQ(d.mode, c.screen);
  EXPECT_EQ(d.rows, c.textRows);
  EXPECT_TRUE(HasTextAt(d, 1, 1, c.title)) << support::RowText(d, 1);
  EXPECT_TRUE(HasTextAt(d, 1, 62, "File " + c.name));
  EXPECT_TRUE(HasTextAt(d, c.promptRow, 66, "Press any key."));
  // The third character of the name selects the mode, which gives the size of a slot and of an
  // image. The number of characters is taken from the maker after the review has worked it out.
  const imagefile::ModeEntry& mode = *imagefile::FindMode(c.name[2]);
  EXPECT_EQ(
      MismatchedPixels(d, ReadBytes(dir.path() / c.name), mode, run.maker->create.charCount, 0), 0);
}

// The prompt row is the top of the last row of images plus 32, divided by the height of a text
// cell and rounded to the nearest whole number. With the last images at y = 158 that is 190 / 8 =
// 23.75, so 24; 190 / 14 = 13.6, so 14; and 190 / 16 = 11.9, so 12.
INSTANTIATE_TEST_SUITE_P(
    Cells, ReviewLayoutTest,
    ::testing::Values(
        // one image of the space: the prompt at (32 + 32) / cell height
        LayoutCase{"QB200CGA.AGI", 2, 25, 8, "High-intensity White foreground for SCREEN 2"},
        LayoutCase{"QB900100.AGI", 9, 25, 5, "Blue foreground for SCREEN 9, 25-row"},
        LayoutCase{"QBC00100.AGI", 12, 30, 4, "Blue foreground for SCREEN 12, 30-row"},
        // all 256 characters: eight rows of images, the last at y = 158
        LayoutCase{"QB2V3CGA.AGI", 2, 25, 24, "High-intensity White foreground for SCREEN 2"},
        LayoutCase{"QB3V3HRC.AGI", 3, 25, 14, "White foreground for SCREEN 3"},
        LayoutCase{"QB9V30G0.AGI", 9, 25, 14, "Bright Green foreground for SCREEN 9, 25-row"},
        LayoutCase{"QBPV3100.AGI", 9, 43, 24, "Blue foreground for SCREEN 9, 43-row"},
        LayoutCase{"QBCV3100.AGI", 12, 30, 12, "Blue foreground for SCREEN 12, 30-row"},
        LayoutCase{"QBSV3100.AGI", 12, 60, 24, "Blue foreground for SCREEN 12, 60-row"},
        // ranges 1, 2, 4, 6 and 8: 141 images in five rows
        LayoutCase{"QB9L2100.AGI", 9, 25, 10, "Blue foreground for SCREEN 9, 25-row"},
        // ranges 1, 2, 3 and 5: 136 images, the last at y = 104; 136 / 16 = 8.5 rounds to even
        LayoutCase{"QBCB0100.AGI", 12, 30, 8, "Blue foreground for SCREEN 12, 30-row"}),
    [](const auto& info) { return info.param.name.substr(2, 6); });

// The three stages are separate runs from the start, each with one more Space, because the display
// can be examined only where a script stops.
TEST(ReviewLayers, ModeSFileShowsEachColourOnItsOwnScreen) {
  TempDir dir;
  const std::string name = "QBSV310G.AGI";  // colours 1 and 15
  const auto first = Review(dir, name, "\"Y\"");
  EXPECT_TRUE(HasTextAt(first.display(), 1, 1, "Blue foreground for SCREEN 12, 60-row"));
  EXPECT_EQ(first.display().rows, 60);
  const auto file = ReadBytes(dir.path() / name);
  const auto& mode = *imagefile::FindMode('S');
  EXPECT_EQ(MismatchedPixels(first.display(), file, mode, 256, 0), 0);
  // No pixel of colour 15 may show yet, so the second layer has not been drawn over the first. The
  // lower limit of 500 on colour 1 proves that there are images at all.
  EXPECT_EQ(ImagePixelsOf(first.display(), 15), 0);
  EXPECT_GT(ImagePixelsOf(first.display(), 1), 500);

  TempDir dir2;
  const auto second = Review(dir2, name, "\"Y\" Space");
  EXPECT_TRUE(
      HasTextAt(second.display(), 1, 1, "High-intensity White foreground for SCREEN 12, 60-row"));
  EXPECT_TRUE(HasTextAt(second.display(), 24, 66, "Press any key."));
  // Layer 1 is compared with the second half of the slots. That no pixel of colour 1 is left shows
  // that the first layer was wiped before the second was drawn.
  EXPECT_EQ(MismatchedPixels(second.display(), ReadBytes(dir2.path() / name), mode, 256, 1), 0);
  EXPECT_EQ(ImagePixelsOf(second.display(), 1), 0);
  EXPECT_GT(ImagePixelsOf(second.display(), 15), 500);

  TempDir dir3;
  const auto done = Review(dir3, name, "\"Y\" Space Space");
  // Two layers take two keys. The third run must end back in 25-row text mode, with the decoded
  // ranges and the image array emptied so that nothing of this file is carried into the next
  // review.
  ASSERT_TRUE(done.ended());
  EXPECT_EQ(done.display().mode, 0);
  EXPECT_EQ(done.display().rows, 25);
  EXPECT_TRUE(done.maker->shell.proceed);
  EXPECT_TRUE(done.maker->manage.decodedRanges.empty());
  EXPECT_TRUE(done.maker->create.imageArray.empty());
}

TEST(ReviewLayers, GreyLayerGetsALightGround) {
  TempDir dir;
  const auto run = Review(dir, "QB900040.AGI", "\"Y\"");  // colour 8 in SCREEN 9
  EXPECT_TRUE(HasTextAt(run.display(), 1, 1, "Gray foreground for SCREEN 9, 25-row"));
  // The light ground comes from the palette: attribute 0 is mapped to 7, so the background need
  // not be drawn in another attribute.
  EXPECT_EQ(run.display().paletteMap[0], 7u);
}

TEST(ReviewQuestion, AnalysisAndQuestionThenNoImagesOnN) {
  TempDir dir;
  // Without keys the run stops at the question, still in text mode with the analysis above it.
  const auto waiting = Review(dir, "QB9V30G0.AGI", "");
  const auto& d = waiting.display();
  EXPECT_EQ(d.mode, 0);
  EXPECT_TRUE(HasTextAt(d, 1, 17, "Contents of file QB9V30G0.AGI dated 12-22-26"));
  EXPECT_TRUE(HasTextAt(d, 25, 1, "Display the contents of this file? (Y/N) "));
  EXPECT_EQ(d.At(1, 17).fg, 11);
  EXPECT_EQ(d.At(1, 17).bg, 1);

  TempDir dir2;
  // Declining is not a failure: proceed stays true, and the name of the reviewed file stays in
  // currentFileName.
  const auto declined = Review(dir2, "QB9V30G0.AGI", "\"N\"");
  ASSERT_TRUE(declined.ended());
  EXPECT_EQ(declined.display().mode, 0);
  EXPECT_TRUE(declined.maker->shell.proceed);
  EXPECT_EQ(declined.maker->create.currentFileName, "QB9V30G0.AGI");
}

TEST(ReviewAfterCreation, TheNewFileIsDecodedAndShown) {
  TempDir dir;
  // The list is empty here, so the routine cannot look the file up by position and has to work
  // from the name in currentFileName.
  ManageSetup setup{dir.path(), "", {}, false, {"QBP02100.AGI"}, {}};
  const auto run = RunManage(setup, [](Maker& m) {
    m.create.currentFileName = "QBP02100.AGI";
    AnalyseFileName(m, 0, m.create.currentFileName);
    ShowFileImages(m);
  });
  const auto& d = run.display();
  EXPECT_EQ(d.mode, 9);
  EXPECT_EQ(d.rows, 43);
  EXPECT_TRUE(HasTextAt(d, 1, 1, "Blue foreground for SCREEN 9, 43-row"));
  // The space and 236 to 255: 21 images in one row, the prompt at 64 / 8.
  EXPECT_TRUE(HasTextAt(d, 8, 66, "Press any key."));
  EXPECT_EQ(MismatchedPixels(d, ReadBytes(dir.path() / "QBP02100.AGI"), *imagefile::FindMode('P'),
                             run.maker->create.charCount, 0),
            0);
}

// The same path as above but driven by keys alone, to check that the menu hands the file it has
// just created on to the review.
TEST(ReviewAfterCreation, FromTheMenuTheNewFileIsShownThenTheMenuReturns) {
  TempDir dir;
  support::ScenarioOptions o;
  o.directory = dir.path();
  // The missing general-information document takes the first key. Then: range 33-127 of the
  // 25-row mode in colour 15, created and reviewed.
  const std::string create = "Space \"C\" Space Enter Space Enter \"Y\" \"Y\"";
  o.keys = create;
  const auto shown = support::RunScenario(o, [](pc::Machine& pc) { RunMaker(pc); });
  ASSERT_TRUE(shown->waiting);
  const auto& d = shown->display();
  EXPECT_EQ(d.mode, 9);
  EXPECT_TRUE(HasTextAt(d, 1, 1, "High-intensity White foreground for SCREEN 9, 25-row"));
  EXPECT_TRUE(HasTextAt(d, 1, 62, "File QB92000G.AGI"));
  // 96 images in three rows, the last at y = 68: the prompt on row 100 / 14 = 7.1.
  EXPECT_TRUE(HasTextAt(d, 7, 66, "Press any key."));
  // The space is added to the range: 33 to 127 are 95 characters, which makes 96 images.
  EXPECT_EQ(
      MismatchedPixels(d, ReadBytes(dir.path() / "QB92000G.AGI"), *imagefile::FindMode('9'), 96, 0),
      0);

  TempDir dir2;
  // A fresh folder lets the same keys meet the same state again; in the first one the file now
  // exists already.
  o.directory = dir2.path();
  o.keys = create + " Space";
  const auto back = support::RunScenario(o, [](pc::Machine& pc) { RunMaker(pc); });
  ASSERT_TRUE(back->waiting);
  EXPECT_EQ(back->display().mode, 0);
  EXPECT_TRUE(HasTextAt(back->display(), 9, 30, "CREATE AN .AGI FILE"));
}

// ---- files that cannot be shown ----

using Damage = std::function<void(const std::filesystem::path&)>;

// One way to spoil a good file, and the text that must follow its name in the notice. The label
// becomes the name of the test.
struct FaultCase {
  std::string label;
  Damage damage;
  std::string message;  // follows the name
};

// The length is a 16-bit value at offsets 5 and 6, low byte first: 9216, or 0x2400, is stored as
// 0x00, 0x24. It must fit in 16 bits, and the vector must already hold the seven header bytes.
void SetRecordedLength(std::vector<std::uint8_t>& bytes, std::size_t length) {
  bytes[5] = static_cast<std::uint8_t>(length & 0xFF);
  bytes[6] = static_cast<std::uint8_t>(length >> 8);
}

// Tests refer to these cases by index. A case added here runs only if the end of the range in the
// instantiation below, now 9, is raised with it.
const std::vector<FaultCase>& FaultCases() {
  static const std::vector<FaultCase> cases = {
      {"Removed", [](const auto& p) { std::filesystem::remove(p); }, " cannot be found."},
      {"Text",
       [](const auto& p) {
         // Five bytes are fewer than the header takes, so the content has to be rejected before
         // any field is read from it.
         WriteBytes(p, {'h', 'e', 'l', 'l', 'o'});
       },
       " is not an image file."},
      {"Truncated",
       [](const auto& p) {
         auto b = ReadBytes(p);
         b.resize(b.size() - 60);
         // The header is made to agree with the shortened file, so only the size that follows from
         // the name can reveal the loss.
         SetRecordedLength(b, b.size() - 7);
         WriteBytes(p, b);
       },
       " is shorter than its name promises."},
      {"CutShort",  // the header still promises the whole body
       [](const auto& p) {
         auto b = ReadBytes(p);
         b.resize(b.size() - 1);
         WriteBytes(p, b);
       },
       " is shorter than its name promises."},
      {"Extended",
       [](const auto& p) {
         auto b = ReadBytes(p);
         b.resize(b.size() + 60, 0);
         // Here too header and size agree with each other, which leaves the name as the only thing
         // they contradict.
         SetRecordedLength(b, b.size() - 7);
         WriteBytes(p, b);
       },
       " is longer than its name promises."},
      {"OtherMode",  // a 43-row file of the same characters under a 25-row name
       [](const auto& p) {
         auto b = ReadBytes(p);
         // 256 slots of 18 words are 18 * 2 * 256 = 9216 bytes, fewer than the 25-row mode in the
         // name needs.
         const std::size_t body = std::size_t{18} * 2 * 256;
         b.resize(7 + body);
         SetRecordedLength(b, body);
         WriteBytes(p, b);
       },
       " is shorter than its name promises."},
      {"WrongHeaderLength",
       [](const auto& p) {
         auto b = ReadBytes(p);
         // The size of the file is still right; only the recorded length is wrong, and so the
         // message is a different one.
         SetRecordedLength(b, 100);
         WriteBytes(p, b);
       },
       " is damaged."},
      {"Zeros",  // the right size, but no images in it
       [](const auto& p) {
         auto b = ReadBytes(p);
         // The header is left alone so that the length checks pass. What gives the file away is
         // the images, whose width and height words are now zero.
         std::fill(b.begin() + 7, b.end(), 0);
         WriteBytes(p, b);
       },
       " is damaged."},
      {"Folder",
       [](const auto& p) {
         // The name still exists but belongs to a directory, so the message must be that it cannot
         // be read, not that it cannot be found.
         std::filesystem::remove(p);
         std::filesystem::create_directory(p);
       },
       " cannot be read."},
  };
  return cases;
}

class ReviewFaultTest : public ::testing::TestWithParam<std::size_t> {};

testing::ManageRun DamagedReview(const TempDir& dir, const FaultCase& c, std::string keys) {
  const std::string name = "QB9V30G0.AGI";
  ManageSetup setup{dir.path(), std::move(keys), {}, false, {name}, {Listed("9V30G0")}};
  return RunManage(setup, [&c, name, &dir](Maker& m) {
    // The damage is done when the file has been made and listed but before the review opens it.
    c.damage(dir.path() / name);
    m.manage.selectedEntry = 1;
    ReviewFile(m);
  });
}

TEST_P(ReviewFaultTest, SaysWhatIsWrongAndReturnsInTextMode) {
  const FaultCase& c = FaultCases()[GetParam()];
  TempDir dir;
  const auto shown = DamagedReview(dir, c, "\"Y\"");
  ASSERT_TRUE(shown.waiting());
  const std::string text = "QB9V30G0.AGI" + c.message + "  Press any key.";
  // Centred as the other notices are: the name, " is damaged." and the request for a key make 12 +
  // 12 + 16 = 40 characters, which start in column 20.
  EXPECT_TRUE(HasTextAt(shown.display(), 12, 40 - static_cast<int>(text.size()) / 2, text))
      << support::RowText(shown.display(), 12);
  // The mode comes from the name and is set before the fault is reported, so the notice appears on
  // the graphics screen.
  EXPECT_EQ(shown.display().mode, 9);

  TempDir dir2;
  // One key clears the notice. The way back must restore 25-row text and release the image array,
  // just as after a successful review, and proceed stays true.
  const auto back = DamagedReview(dir2, c, "\"Y\" Space");
  ASSERT_TRUE(back.ended());
  EXPECT_EQ(back.display().mode, 0);
  EXPECT_EQ(back.display().rows, 25);
  EXPECT_TRUE(back.maker->shell.proceed);
  EXPECT_TRUE(back.maker->create.imageArray.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, ReviewFaultTest, ::testing::Range<std::size_t>(0, 9),
                         [](const auto& info) { return FaultCases()[info.param].label; });

TEST(ReviewFaults, ATrailingEndOfFileMarkIsAccepted) {
  const FaultCase marked{"Marked",
                         [](const auto& p) {
                           auto b = ReadBytes(p);
                           // One byte of 0x1A after the body is allowed, although the recorded
                           // length does not count it. In the Extended case 60 extra bytes are
                           // refused.
                           b.push_back(0x1A);
                           WriteBytes(p, b);
                         },
                         ""};
  TempDir dir;
  const auto run = DamagedReview(dir, marked, "\"Y\"");
  ASSERT_TRUE(run.waiting());
  EXPECT_TRUE(HasTextAt(run.display(), 14, 66, "Press any key."));
  EXPECT_TRUE(HasTextAt(run.display(), 1, 1, "Bright Green foreground for SCREEN 9, 25-row"));
}

TEST(ReviewFaults, ANameOfNoModeIsReportedInTextMode) {
  TempDir dir;
  // The file is listed but never made. That the notice is about the mode and not about a missing
  // file shows that the name is judged first; with no mode to switch to, the screen stays in text.
  ManageSetup setup{dir.path(), "\"Y\"", {}, false, {}, {Listed("X00100")}};
  const auto run = RunManage(setup, [](Maker& m) {
    m.manage.selectedEntry = 1;
    ReviewFile(m);
  });
  ASSERT_TRUE(run.waiting());
  EXPECT_EQ(run.display().mode, 0);
  const std::string text = "QBX00100.AGI names no screen mode.  Press any key.";
  EXPECT_TRUE(HasTextAt(run.display(), 12, 40 - static_cast<int>(text.size()) / 2, text));
}

// The file itself is sound; only the CGA display lacks SCREEN 9. Unlike the file faults above,
// this leaves proceed false once the key is pressed.
TEST(ReviewFaults, AModeTheDisplayCannotShowIsReportedAndNothingDrawn) {
  TempDir dir;
  const std::string name = "QB9V30G0.AGI";
  RunManage({dir.path(), "", {}, false, {name}, {}}, [](Maker&) {});  // made on a VGA
  // Both runs use the file made above and only list it, as the display under test could not have
  // produced it.
  const auto review = [&dir](std::string keys) {
    ManageSetup setup{dir.path(), std::move(keys), pc::Adapter::Cga, false, {}, {Listed("9V30G0")}};
    return RunManage(setup, [](Maker& m) {
      m.manage.selectedEntry = 1;
      ReviewFile(m);
    });
  };
  const auto notice = review("\"Y\"");
  ASSERT_TRUE(notice.waiting());
  EXPECT_TRUE(HasTextAt(notice.display(), 25, 1,
                        "Unable to invoke graphics mode SCREEN 9.  Press any key to continue"));
  const auto back = review("\"Y\" Space");
  ASSERT_TRUE(back.ended());
  EXPECT_FALSE(back.maker->shell.proceed);
  EXPECT_EQ(back.display().mode, 0);
}

}  // namespace
}  // namespace maker
