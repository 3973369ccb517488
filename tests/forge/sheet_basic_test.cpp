// glyforge sheet and basic: a sheet's pixels, read back by a PNG reader of the test's own and
// compared with the glyph tables; the BASIC program of a known file, compared as text.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>

#include "base/cp437.h"
#include "base/utf8.h"
#include "forge/forge.h"
#include "imagefile/ranges.h"
#include "pc/disk/ending_signals.h"
#include "pc/disk/safe_write.h"
#include "pc/display/glyphs.h"
#include "support/child_process.h"
#include "support/forge_run.h"
#include "support/scenario.h"

namespace forge {
namespace {

using support::ForgeResult;
using support::RunForge;
using support::TempDir;
namespace fs = std::filesystem;

// A decoded picture, row after row from the top, with width * height entries in rgb.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB
  // There is no range check, so the caller must know the size first. In a picture 640 wide, pixel
  // (3, 2) is entry 2 * 640 + 3 = 1283.
  std::uint32_t At(int x, int y) const {
    return rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x)];
  }
};

// libpng's simplified reader, asked for plain RGB whatever the file stores.
Picture ReadPicture(const fs::path& file) {
  png_image image{};
  // libpng wants the structure zeroed and its version set before the first call, and refuses it
  // otherwise.
  image.version = PNG_IMAGE_VERSION;
  // This call reads the header and fills in the size and the stored format. When it fails,
  // image.message holds the reason.
  EXPECT_NE(png_image_begin_read_from_file(&image, file.c_str()), 0) << image.message;
  // The format must be changed between the two calls: it tells the second one what to convert to,
  // and PNG_IMAGE_SIZE below depends on it.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed without gaps, which the loop below relies on when it walks
  // the bytes in threes.
  EXPECT_NE(png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr), 0) << image.message;
  Picture p;
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  // Three bytes become one number in the form of kStandard: 0xAA, 0x55, 0x00 gives 0xAA5500.
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
    p.rgb.push_back(static_cast<std::uint32_t>(bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2]));
  return p;
}

// The sixteen standard colours as a monitor shows them.
constexpr std::uint32_t kStandard[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                         0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                         0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// One file to draw, with what its sheet should look like. The expected values are written out by
// hand, so that they do not come from the code being tested.
struct SheetCase {
  const char* name;
  // The cell size of a character in pixels, which also selects the font that the images are
  // compared with.
  int boxWidth, boxHeight;
  // Indexed by layer in the test, so it needs an entry for each layer of the file.
  std::vector<std::uint32_t> ink;  // each layer's foreground
  int pixelHeight;                 // at scale 2: the mode's pixels on a 4:3 screen
};

// The cases differ in cell size, number of layers and pixel shape. On a 4:3 screen, 640 by 480
// pixels are square, which gives a height of 2 at width 2; 640 by 200 pixels are 2.4 times as high
// as wide, which gives 4.8, rounded to 5.
const SheetCase kSheets[] = {
    {"QB2V3CGA.AGI", 8, 8, {0xFFFFFF}, 5},
    {"QB3V3HRC.AGI", 9, 14, {0xAAAAAA}, 3},
    {"QB92010G.AGI", 8, 14, {kStandard[1], kStandard[15]}, 3},
    {"QBCH2802.AGI", 8, 16, {kStandard[4], kStandard[12]}, 2},
    {"QBS80700.AGI", 8, 8, {kStandard[1], kStandard[2], kStandard[3]}, 2},
};

class SheetTest : public ::testing::TestWithParam<SheetCase> {};

// Draws a sheet with the command, then works out each image pixel again from the font and the
// layer's colour. LayoutSheet says only where an image lies; what it should show comes from
// pc::FontFor.
TEST_P(SheetTest, EveryImagePixelIsItsGlyphInItsLayersColour) {
  const SheetCase& c = GetParam();
  TempDir dir;
  ASSERT_EQ(RunForge({"make", "-C", dir.path().string(), c.name}).status, kDone);
  const fs::path png = dir.path() / "sheet.png";
  const ForgeResult result =
      RunForge({"sheet", (dir.path() / c.name).string(), "-o", png.string()});
  ASSERT_EQ(result.status, kDone) << result.err;
  // With the picture going to a file, a successful run is silent on both streams.
  EXPECT_EQ(result.out + result.err, "");

  const auto choice = imagefile::ReadFileName(c.name);
  const imagefile::FileLayout layout = *imagefile::LayoutOf(*choice);
  // The command above was given no --scale, so the 2 here has to be its default; otherwise the
  // sizes compared below would differ.
  const SheetLayout s = LayoutSheet(*imagefile::FindMode(choice->modeCode), layout, 2);
  EXPECT_EQ(s.pixelWidth, 2);
  EXPECT_EQ(s.pixelHeight, c.pixelHeight);
  const Picture picture = ReadPicture(png);
  // Fatal on purpose, for the width and the height: Picture::At does not check its range, and the
  // loops below would read outside a smaller picture.
  ASSERT_EQ(picture.width, s.width);
  ASSERT_EQ(picture.height, s.height);

  const pc::Font& font = pc::FontFor(c.boxWidth, c.boxHeight);
  // Gives the character code held in each slot, in the order the file stores its images.
  const std::vector<std::uint8_t> values = imagefile::SlotValues(choice->ranges);
  int wrong = 0;
  for (int layer = 0; layer < layout.layers; ++layer)
    for (int slot = 0; slot < layout.charCount; ++slot)
      for (int y = 0; y < c.boxHeight; ++y)
        for (int x = 0; x < c.boxWidth; ++x) {
          // The glyph compared is the one ShownAs gives for the character code, which need not be
          // the code itself.
          const std::uint8_t shown = imagefile::ShownAs(values[static_cast<std::size_t>(slot)]);
          // A pixel that is set has its layer's colour; one that is not set is black in all the
          // layers.
          const std::uint32_t expected =
              font.Pixel(shown, x, y) ? c.ink[static_cast<std::size_t>(layer)] : 0x000000;
          // every output pixel of the screen pixel, not only its corner
          for (int dy = 0; dy < s.pixelHeight; ++dy)
            for (int dx = 0; dx < s.pixelWidth; ++dx) {
              // With output pixels 2 wide and 5 high, pixel (3, 2) of a glyph covers columns 6 to
              // 7 and rows 10 to 14, counted from the corner of its image.
              const std::uint32_t got = picture.At(s.ImageX(slot) + x * s.pixelWidth + dx,
                                                   s.ImageY(layer, slot) + y * s.pixelHeight + dy);
              // The count goes up for each wrong pixel, but only the first four are described, so
              // that a shifted picture does not flood the log with thousands of lines.
              if (got != expected && ++wrong < 5)
                ADD_FAILURE() << "layer " << layer << " slot " << slot << " pixel " << x << "," << y
                              << ": " << std::hex << got << " not " << expected;
            }
        }
  EXPECT_EQ(wrong, 0);
}

// Names each case by the part before the dot, as in QB2V3CGA. A test name may hold only letters,
// digits and underscores, and must be unique, so ".AGI" has to go.
INSTANTIATE_TEST_SUITE_P(Files, SheetTest, ::testing::ValuesIn(kSheets), [](const auto& info) {
  return std::string(info.param.name).substr(0, 8);
});

TEST(Sheet, ADamagedFileGetsNoPictureAndAScaleOutOfRangeIsRefused) {
  TempDir dir;
  ASSERT_EQ(RunForge({"make", "-C", dir.path().string(), "QB9V30G0.AGI"}).status, kDone);
  const fs::path file = dir.path() / "QB9V30G0.AGI";
  const fs::path png = dir.path() / "sheet.png";
  // The file is still whole at this point, so this refusal and the next can come only from the
  // arguments: a scale of 9, and a sheet without -o.
  EXPECT_EQ(RunForge({"sheet", file.string(), "-o", png.string(), "--scale", "9"}).status,
            kRefused);
  EXPECT_EQ(RunForge({"sheet", file.string()}).status, kRefused);
  // The file is cut to its first 1000 bytes while its name stays the same. The name determines the
  // length expected, and that is how the damage is noticed.
  support::WriteFile(file, support::ReadFile(file).substr(0, 1000));
  const ForgeResult damaged = RunForge({"sheet", file.string(), "-o", png.string()});
  EXPECT_EQ(damaged.status, kFailed);
  EXPECT_NE(damaged.err.find(file.string() + ": is shorter than its name promises"),
            std::string::npos)
      << damaged.err;
  // Holds for the refused scale as well as for the damaged file, since both named this output.
  EXPECT_FALSE(fs::exists(png));
}

// A picture or program that cannot be written is reported, and nothing is left half-written.
TEST(SheetAndBasic, AnOutputThatCannotBeWrittenIsNamedAndNothingIsLeftBehind) {
  TempDir dir;
  ASSERT_EQ(RunForge({"make", "-C", dir.path().string(), "QB9V30G0.AGI"}).status, kDone);
  const std::string file = (dir.path() / "QB9V30G0.AGI").string();
  // A folder in the place of the output cannot be replaced by a file. The third command below
  // fails in another way: the folder it should write into does not exist.
  fs::create_directory(dir.path() / "taken");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"sheet", file, "-o", (dir.path() / "taken").string()},
        std::vector<std::string>{"basic", file, "-o", (dir.path() / "taken").string()},
        std::vector<std::string>{"sheet", file, "-o", (dir.path() / "none" / "s.png").string()}}) {
    const ForgeResult result = RunForge(args);
    EXPECT_EQ(result.status, kFailed) << args[0];
    // In all three commands args[3] is the value of -o, so the message must name the output and
    // not the file that was read.
    EXPECT_NE(result.err.find(args[3] + ": cannot be written: "), std::string::npos) << result.err;
  }
  EXPECT_TRUE(fs::is_directory(dir.path() / "taken"));
  // The list shows that no temporary file stayed behind, and also that the missing folder "none"
  // was not made along the way.
  EXPECT_EQ(support::FolderNames(dir.path()), (std::vector<std::string>{"QB9V30G0.AGI", "taken"}));
}

// A signal that ends glyforge while a picture or program is written waits until the file is
// in place: no half-written file, no temporary file left behind.
TEST(SheetAndBasic, AnOutputInterruptedBySignalIsFinishedFirst) {
  TempDir dir;
  // The signal really ends the process that does the writing, so that work cannot run in the
  // test's own process. What comes back is the signal that ended it.
  const std::optional<int> ended = support::EndingSignalOf([&dir] {
    // The writing function is called directly, because the callback lets the test raise the signal
    // at a chosen moment: between two writes, with half of the content in the file.
    pc::ReplaceWholeFile(dir.path() / "sheet.png", [](int fd) {
      const std::string_view half = "half a picture", rest = ", then the rest";
      ASSERT_EQ(::write(fd, half.data(), half.size()), static_cast<ssize_t>(half.size()));
      ::raise(SIGTERM);
      ASSERT_EQ(::write(fd, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    });
  });
  // The signal is put off, not swallowed: once the file is in place, the process still ends by
  // SIGTERM, as whoever sent it expects.
  EXPECT_EQ(ended, SIGTERM);
  EXPECT_EQ(support::FolderNames(dir.path()), std::vector<std::string>{"sheet.png"});
  EXPECT_EQ(support::ReadFile(dir.path() / "sheet.png"), "half a picture, then the rest");
}

// ---- the BASIC program ----

constexpr std::string_view kProgramOfQBS200GG =
    "' QBS200GG.AGI: SCREEN 12, 60 rows; characters 32-127.\r\n"
    "' Loads the file and writes with its images at any pixel.  Run it in the\r\n"
    "' folder that holds QBS200GG.AGI, in QuickBASIC 4.5 or QB64.  A compiled QB64\r\n"
    "' program starts in its executable's folder: make the executable beside the file\r\n"
    "' (\"Output EXE to Source Folder\", or qb64pe -x PROGRAM.BAS -o FOLDER/PROGRAM).\r\n"
    "DECLARE SUB PutText (x%, y%, t$, layer%)\r\n"
    "DECLARE SUB NextPage (y%)\r\n"
    "DECLARE SUB WaitKey ()\r\n"
    "DEFINT A-Z\r\n"
    "CONST SLOTWORDS = 33, CHARCOUNT = 96, LAYERS = 2\r\n"
    "CONST CELLW = 8, CELLH = 8, SCREENW = 640, SCREENH = 480\r\n"
    "CONST TEXTROWS = 60, PAGEH = 472   ' images stay above the last text row\r\n"
    "\r\n"
    "' The colour layers, each CHARCOUNT images of SLOTWORDS words:\r\n"
    "'   layer 0: colour 10 Bright Green\r\n"
    "'   layer 1: colour 15 High-intensity White\r\n"
    "' The image of character c in layer k starts at\r\n"
    "'   img%((k * CHARCOUNT + slot%(c)) * SLOTWORDS)\r\n"
    "' $DYNAMIC\r\n"
    "DIM SHARED img%(6335)   ' SLOTWORDS * CHARCOUNT * LAYERS words\r\n"
    "DIM SHARED slot%(255)   ' the slot of each character; -1: not in the file\r\n"
    "' $STATIC\r\n"
    "\r\n"
    "' The slots run over the characters of the file in ascending order.\r\n"
    "FOR c = 0 TO 255: slot%(c) = -1: NEXT c\r\n"
    "s = 0\r\n"
    "RESTORE Runs\r\n"
    "READ lo, hi\r\n"
    "DO WHILE lo >= 0\r\n"
    "  FOR c = lo TO hi: slot%(c) = s: s = s + 1: NEXT c\r\n"
    "  READ lo, hi\r\n"
    "LOOP\r\n"
    "\r\n"
    "' QBS200GG.AGI must be in the current folder, or there is nothing to load.\r\n"
    "ON ERROR GOTO NoFile\r\n"
    "OPEN \"QBS200GG.AGI\" FOR INPUT AS #1\r\n"
    "ON ERROR GOTO 0\r\n"
    "IF loadError THEN\r\n"
    "  IF loadError = 53 THEN\r\n"
    "    PRINT \"QBS200GG.AGI is not in the current folder: nothing to load.\"\r\n"
    "  ELSE\r\n"
    "    PRINT \"QBS200GG.AGI cannot be opened here: error\"; loadError\r\n"
    "  END IF\r\n"
    "  PRINT \"A compiled QB64 program runs in its executable's own folder.\"\r\n"
    "  PRINT \"Build the executable beside QBS200GG.AGI (QB64's Output EXE to\"\r\n"
    "  PRINT \"Source Folder, or qb64pe -x PROGRAM.BAS -o FOLDER/PROGRAM),\"\r\n"
    "  PRINT \"or make a program that carries the images in DATA lines:\"\r\n"
    "  PRINT \"  glyforge basic QBS200GG.AGI --data\"\r\n"
    "  PRINT \"Press any key.\";\r\n"
    "  WaitKey\r\n"
    "  SYSTEM\r\n"
    "END IF\r\n"
    "CLOSE #1\r\n"
    "\r\n"
    "SCREEN 12: WIDTH 80, 60\r\n"
    "DEF SEG = VARSEG(img%(0))\r\n"
    "BLOAD \"QBS200GG.AGI\", VARPTR(img%(0))\r\n"
    "DEF SEG\r\n"
    "\r\n"
    "' Every character of the file in each colour, 32 to a line, a screen at a time.\r\n"
    "chars$ = \"\"\r\n"
    "FOR c = 0 TO 255\r\n"
    "  IF slot%(c) >= 0 THEN chars$ = chars$ + CHR$(c)\r\n"
    "NEXT c\r\n"
    "y = 4\r\n"
    "FOR k = 0 TO LAYERS - 1\r\n"
    "  FOR i = 1 TO LEN(chars$) STEP 32\r\n"
    "    IF y + CELLH > PAGEH THEN NextPage y\r\n"
    "    PutText 4, y, MID$(chars$, i, 32), k\r\n"
    "    y = y + CELLH + 2\r\n"
    "  NEXT i\r\n"
    "  y = y + 4\r\n"
    "NEXT k\r\n"
    "' Images need no text cell: these stand between the rows and the columns.\r\n"
    "IF y + 2 * CELLH + 8 > PAGEH THEN NextPage y\r\n"
    "PutText 300 + 3, y + 5, \"Text at any pixel\", 0\r\n"
    "PutText 300 + 5, y + CELLH + 8, \"Text at any pixel\", LAYERS - 1\r\n"
    "LOCATE TEXTROWS, 1: PRINT \"Press any key.\";\r\n"
    "WaitKey\r\n"
    "SCREEN 0: WIDTH 80, 25\r\n"
    "SYSTEM\r\n"
    "\r\n"
    "NoFile:\r\n"
    "' OPEN did not find the file (or could not open it): say why, and end.\r\n"
    "loadError = ERR\r\n"
    "RESUME NEXT\r\n"
    "\r\n"
    "' The runs of the file's characters, lowest to highest, ended by -1, -1.\r\n"
    "Runs:\r\n"
    "DATA 32, 127\r\n"
    "DATA -1, -1\r\n"
    "\r\n"
    "SUB PutText (x%, y%, t$, layer%)\r\n"
    "' Places t$ with its top-left corner at pixel (x%, y%), one cell per character.\r\n"
    "' A character the file does not hold, or a cell that would leave the screen\r\n"
    "' (PUT would stop the program), is skipped.\r\n"
    "  FOR i% = 1 TO LEN(t$)\r\n"
    "    c% = ASC(MID$(t$, i%, 1))\r\n"
    "    px% = x% + CELLW * (i% - 1)\r\n"
    "    onScreen% = px% >= 0 AND px% <= SCREENW - CELLW\r\n"
    "    onScreen% = onScreen% AND y% >= 0 AND y% <= SCREENH - CELLH\r\n"
    "    IF slot%(c%) >= 0 AND onScreen% THEN\r\n"
    "      PUT (px%, y%), img%((layer% * CHARCOUNT + slot%(c%)) * SLOTWORDS), PSET\r\n"
    "    END IF\r\n"
    "  NEXT i%\r\n"
    "END SUB\r\n"
    "\r\n"
    "SUB NextPage (y%)\r\n"
    "' The screen is full: the next images go on a fresh one, from the top.\r\n"
    "  LOCATE TEXTROWS, 1: PRINT \"Press any key for the next page.\";\r\n"
    "  WaitKey\r\n"
    "  CLS\r\n"
    "  y% = 4\r\n"
    "END SUB\r\n"
    "\r\n"
    "SUB WaitKey\r\n"
    "' Waits for a key and takes it, so that the next wait waits again.  SLEEP waits\r\n"
    "' without using the processor; it ignores the keys typed before it, so those go\r\n"
    "' first, and a key that INKEY$ does not return (a Shift alone) waits again.\r\n"
    "  DO WHILE INKEY$ <> \"\": LOOP\r\n"
    "  DO\r\n"
    "    SLEEP\r\n"
    "  LOOP WHILE INKEY$ = \"\"\r\n"
    "END SUB\r\n";

TEST(Basic, TheProgramOfAKnownFile) {
  TempDir dir;
  ASSERT_EQ(RunForge({"make", "-C", dir.path().string(), "QBS200GG.AGI"}).status, kDone);
  const ForgeResult printed = RunForge({"basic", (dir.path() / "QBS200GG.AGI").string()});
  EXPECT_EQ(printed.status, kDone) << printed.err;
  // A comparison of the whole text, with its CR LF line ends. The numbers in it belong together:
  // 33 words * 96 characters * 2 layers = 6336 words, so the array runs from 0 to 6335.
  EXPECT_EQ(printed.out, kProgramOfQBS200GG);
  EXPECT_EQ(printed.err, "");

  const fs::path program = dir.path() / "QBS200GG.BAS";
  const ForgeResult written =
      RunForge({"basic", (dir.path() / "QBS200GG.AGI").string(), "-o", program.string()});
  EXPECT_EQ(written.status, kDone) << written.err;
  // With -o the program goes to the file alone, and that file must hold the same bytes as the
  // printed one.
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(support::ReadFile(program), kProgramOfQBS200GG);
}

// The array the program dimensions is exactly the file's body: BLOAD fills it, no more.
TEST(Basic, EveryDemonstrationProgramDimensionsItsFilesBody) {
  // These programs and image files come from the build folder, so they have to be built before
  // this test runs.
  const fs::path disk = fs::path(GLYFORGE_BINARY_DIR) / "disk";
  for (const char* name : {"QB2V3CGA", "QB3V3HRC", "QB9V300G", "QB9V30G0", "QBPV300G", "QBPV3080",
                           "QBCV300G", "QBCV3001", "QBSV300G", "QBSV3004"}) {
    const std::string program = support::ReadFile(disk / (std::string(name) + ".BAS"));
    // A BSAVE file starts with a header of 7 bytes, which BLOAD does not put into the array. The
    // rest is counted in words of 2 bytes, the size of an element of img%.
    const std::uintmax_t words = (fs::file_size(disk / (std::string(name) + ".AGI")) - 7) / 2;
    // DIM names the highest index and the array starts at 0, hence one less than the number of
    // words: 6336 words need img%(6335).
    EXPECT_NE(program.find("DIM SHARED img%(" + std::to_string(words - 1) + ")"), std::string::npos)
        << name;
    EXPECT_NE(program.find(std::string("BLOAD \"") + name + ".AGI\""), std::string::npos) << name;
  }
}

// The value of CONST `name` in a program.
int ConstOf(const std::string& program, const std::string& name) {
  // The space in front keeps a longer name with the same ending from matching. It is found both
  // after CONST and after the comma between two constants on one line.
  const std::size_t at = program.find(" " + name + " = ");
  EXPECT_NE(at, std::string::npos) << name;
  // The 4 counts the space before the name and the " = " after it. In " CELLH = 8, SCREENW"
  // reading starts at the 8, and stoi stops at the comma. A missing name has already failed the
  // check above and gives 0.
  return at == std::string::npos ? 0 : std::stoi(program.substr(at + name.size() + 4));
}

// A file with the paging expected of its demonstration, the part of the program that shows all the
// images on the screen.
struct PagingCase {
  const char* name;
  int textRows, cellHeight;  // of the mode's text grid
  int pages;                 // screens the demonstration takes
  // Whether the demonstration ends with its two lines of text at free pixel positions, which need
  // letters in the file.
  bool letters;
};

// The first two files have more lines of images than one screen holds, the next two fit on one,
// and the last has no letters for the closing text.
const PagingCase kPagingCases[] = {
    {"QB9V3F00.AGI", 25, 14, 2, true},  // 3 layers of 256: 24 lines of 16 pixels
    {"QBPV3V30.AGI", 43, 8, 2, true},   // 7 layers of 256: 56 lines of 10 pixels
    {"QB9V3001.AGI", 25, 14, 1, true}, {"QB3V3HRC.AGI", 25, 14, 1, true},
    {"QB2H0CGA.AGI", 25, 8, 1, false},  // ranges 1 and 5: no letters
};

// The program's own demonstration, followed line by line: every line of images lies above
// the prompt row, on one screen or the next, and every layer is shown.
TEST(Basic, TheDemonstrationShowsEveryLayerAScreenAtATime) {
  for (const PagingCase& c : kPagingCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_EQ(RunForge({"make", "-C", dir.path().string(), c.name}).status, kDone);
    const std::string program = RunForge({"basic", (dir.path() / c.name).string()}).out;
    const int cellH = ConstOf(program, "CELLH");
    const int pageH = ConstOf(program, "PAGEH");
    const int chars = ConstOf(program, "CHARCOUNT");
    const int layers = ConstOf(program, "LAYERS");
    EXPECT_EQ(ConstOf(program, "TEXTROWS"), c.textRows);
    // The bottom text row is kept for the prompt, so images may use the rows above it: 24 * 14 =
    // 336 pixels for 25 rows of 14.
    EXPECT_EQ(pageH, (c.textRows - 1) * c.cellHeight);
    // The loop below repeats the program's arithmetic in C++. This check ties the two together: if
    // the program's own lines change, the test fails instead of following an outdated copy.
    EXPECT_NE(program.find("    IF y + CELLH > PAGEH THEN NextPage y\r\n"
                           "    PutText 4, y, MID$(chars$, i, 32), k\r\n"),
              std::string::npos);
    // The values the program starts with: y is 4, on the first screen.
    int y = 4, pages = 1, lines = 0;
    for (int k = 0; k < layers; ++k) {
      // BASIC counts from 1 and this loop from 0, with the same step of 32, so both make the same
      // number of lines.
      for (int i = 0; i < chars; i += 32) {
        if (y + cellH > pageH) ++pages, y = 4;
        // Not a repeat of the test above: it also catches a cell too high to fit on a fresh
        // screen.
        EXPECT_LE(y + cellH, pageH);
        ++lines;
        y += cellH + 2;
      }
      y += 4;
    }
    // The division rounds up, as a part of a line takes a whole one: 96 characters give 127 / 32 =
    // 3 lines, and 97 would give 4.
    EXPECT_EQ(lines, layers * ((chars + 31) / 32));
    const bool textLines =
        program.find("PutText 300 + 3, y + 5, \"Text at any pixel\", 0") != std::string::npos;
    EXPECT_EQ(textLines, c.letters);
    if (textLines) {
      // The closing text is two lines, the second starting at y + CELLH + 8, so the pair needs 2 *
      // CELLH + 8 pixels and moves to a new screen as a whole.
      if (y + 2 * cellH + 8 > pageH) ++pages, y = 4;
      EXPECT_LE(y + 2 * cellH + 8, pageH);
    } else {
      // Without letters the program says so, in place of the text it cannot draw.
      EXPECT_NE(program.find("No letters in this file for text at any pixel."), std::string::npos);
    }
    EXPECT_EQ(pages, c.pages);
  }
}

TEST(Basic, AHerculesProgramSaysQb64HasNoScreen3) {
  const std::string program =
      support::ReadFile(fs::path(GLYFORGE_BINARY_DIR) / "disk" / "QB3V3HRC.BAS");
  EXPECT_NE(program.find("in QuickBASIC 4.5 with the Hercules driver"), std::string::npos);
  EXPECT_NE(program.find("QB64 has no SCREEN 3"), std::string::npos);
  // The header of other programs offers QB64 as a choice; here that wording must be gone, or it
  // would contradict the line checked above.
  EXPECT_EQ(program.find("or QB64"), std::string::npos);
  // A program of another mode still carries the advice for QB64, so the wording is left out for
  // the Hercules file alone and not everywhere.
  const std::string other =
      support::ReadFile(fs::path(GLYFORGE_BINARY_DIR) / "disk" / "QB9V30G0.BAS");
  EXPECT_NE(other.find("Output EXE to Source Folder"), std::string::npos);
}

// The lines of a program, without their CR LF.
std::vector<std::string> ProgramLinesOf(const std::string& program) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < program.size();) {
    const std::size_t end = program.find("\r\n", start);
    // When no CR LF is left, end is npos, and the length asked for is cut by substr to what
    // remains.
    lines.push_back(program.substr(start, end - start));
    start = end == std::string::npos ? program.size() : end + 2;
  }
  return lines;
}

// Every program fits the 80 columns of a DOS screen and of the QuickBASIC 4.5 editor, its
// comments too: each mode, many runs, the words of a long --only, its codes as CHR$.
TEST(Basic, EveryLineOfEveryProgramFitsEightyColumns) {
  TempDir dir;
  std::string every;  // CP437 1-254 as UTF-8: a long --only of codes that need CHR$
  // Each code is converted on its own, because --only takes its characters as UTF-8, where codes
  // from 128 up need more than one byte.
  for (int c = 1; c < 255; ++c) every += base::Cp437ToUtf8(std::string(1, static_cast<char>(c)));
  // The first entry of each command is the file name, and what follows are options for basic.
  const std::vector<std::vector<std::string>> commands = {
      {"QB2V3CGA.AGI"},
      {"QB3V3HRC.AGI"},
      {"QBPV3V30.AGI", "--data"},
      {"QB3H2HRC.AGI", "--data"},
      {"QBCV3802.AGI", "--data"},
      {"QBS200GG.AGI", "--data", "--only", "Hello, World!"},
      {"QB2V3CGA.AGI", "--data", "--only", every},
      {"QB9H2001.AGI", "--data", "--only", "\xE2\x98\xBA"},
  };
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command.front() + (command.size() > 1 ? " " + command[1] : ""));
    // QB2V3CGA.AGI appears twice in the list; the second time the file already made is used.
    if (!fs::exists(dir.path() / command.front())) {
      ASSERT_EQ(RunForge({"make", "-C", dir.path().string(), command.front()}).status, kDone);
    }
    std::vector<std::string> args{"basic", (dir.path() / command.front()).string()};
    // The file's place is taken by its full path above, so only the options after the name are
    // copied.
    args.insert(args.end(), command.begin() + 1, command.end());
    const ForgeResult result = RunForge(args);
    ASSERT_EQ(result.status, kDone) << result.err;
    // The line ends are already cut off, so they do not count towards the 80. One byte counts as
    // one column.
    for (const std::string& line : ProgramLinesOf(result.out)) EXPECT_LE(line.size(), 80U) << line;
  }
}

// A program that loads the file first makes sure it is there, as QuickBASIC 4.5 can (OPEN FOR
// INPUT under an error trap; FOR BINARY would make an empty file): without it, the program
// names the file, where it looked, and both ways out, and ends without a run-time error.
TEST(Basic, TheLoadingProgramChecksTheFileIsThereBeforeBload) {
  for (const char* name : {"QB9V30G0", "QB3V3HRC"}) {
    SCOPED_TRACE(name);
    const std::string file = std::string(name) + ".AGI";
    const std::string program =
        support::ReadFile(fs::path(GLYFORGE_BINARY_DIR) / "disk" / (std::string(name) + ".BAS"));
    const std::vector<std::string> lines = ProgramLinesOf(program);
    // Gives the index of the first line that equals the text exactly, indentation included, or the
    // number of lines when there is none.
    const auto at = [&lines](const std::string& line) {
      return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    const auto open = at("OPEN \"" + file + "\" FOR INPUT AS #1");
    // Fatal, because the lines before and after this one are read by index next.
    ASSERT_LT(open, static_cast<std::ptrdiff_t>(lines.size()));
    EXPECT_EQ(lines[static_cast<std::size_t>(open) - 1], "ON ERROR GOTO NoFile");
    // The trap is taken away right after OPEN, so that a later error, in BLOAD for example, is not
    // treated as a file that could not be opened.
    EXPECT_EQ(lines[static_cast<std::size_t>(open) + 1], "ON ERROR GOTO 0");
    EXPECT_LT(open, at("BLOAD \"" + file + "\", VARPTR(img%(0))"));
    // The main program has to end before the handler's label. Otherwise it would run into RESUME
    // NEXT with no error to resume from, which is an error in itself.
    EXPECT_LT(at("SYSTEM"), at("NoFile:"));
    // Two lines down, because a comment stands between the label and this statement. The error
    // number is saved for the message that the main program prints.
    EXPECT_EQ(lines[static_cast<std::size_t>(at("NoFile:")) + 2], "loadError = ERR");
    // Execution goes on after the OPEN that failed, which is where the program takes away the trap
    // and then looks at loadError.
    EXPECT_EQ(lines[static_cast<std::size_t>(at("NoFile:")) + 3], "RESUME NEXT");
    EXPECT_EQ(program.find("FOR BINARY"), std::string::npos);
    EXPECT_NE(program.find("PRINT \"" + file + " is not in the current folder: nothing to load.\""),
              std::string::npos);
    EXPECT_NE(program.find("PRINT \"  glyforge basic " + file + " --data\""), std::string::npos);
    const bool qb64 = std::string_view(name) != "QB3V3HRC";
    // Compared with the flag, so the advice on building with QB64 must be present for one file and
    // absent for the other.
    EXPECT_EQ(program.find("Build the executable beside " + file) != std::string::npos, qb64);
  }
}

// A wait takes no processor time (SLEEP, then INKEY$ takes the key), and one key ends the
// program: SYSTEM, not END, which QB64 follows with a "Press any key" of its own.
TEST(Basic, TheProgramWaitsWithSleepAndEndsWithSystem) {
  TempDir dir;
  ASSERT_EQ(RunForge({"make", "-C", dir.path().string(), "QB9V30G0.AGI"}).status, kDone);
  // Both forms of the program are checked, loading its images with BLOAD or carrying them in DATA
  // lines, since both wait for keys.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"basic", (dir.path() / "QB9V30G0.AGI").string()},
        std::vector<std::string>{"basic", (dir.path() / "QB9V30G0.AGI").string(), "--data"}}) {
    const std::string program = RunForge(args).out;
    EXPECT_NE(program.find("SUB WaitKey\r\n"), std::string::npos);
    EXPECT_NE(program.find("  DO WHILE INKEY$ <> \"\": LOOP\r\n"
                           "  DO\r\n"
                           "    SLEEP\r\n"
                           "  LOOP WHILE INKEY$ = \"\"\r\n"
                           "END SUB\r\n"),
              std::string::npos);
    // An empty loop of this kind would wait with the processor fully busy.
    EXPECT_EQ(program.find("DO: LOOP"), std::string::npos);
    const std::vector<std::string> lines = ProgramLinesOf(program);
    // Whole lines are compared, so END IF and END SUB are not counted.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "END"), 0);
    // One unindented SYSTEM, the end of the main program. The indented one, inside the check for a
    // missing file, is counted separately below.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "SYSTEM"), 1);
    // The loading program also ends where it finds no file.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "  SYSTEM"), args.size() == 2 ? 1 : 0);
  }
}

// A file with options for basic, and which of the two notes about where the program runs should
// come with it.
struct WhereCase {
  const char* name;
  std::vector<std::string> options;
  bool pastQb45;  // the module passes the 64 KB of QuickBASIC 4.5
  bool hercules;
};

// The same file appears with and without --data to show that the size of the module depends on the
// images in DATA lines. QBCV3802 passes the limit with all its characters, but not with ten
// digits.
const WhereCase kWhereCases[] = {
    {"QB9V30G0.AGI", {}, false, false},
    {"QB9V30G0.AGI", {"--data"}, false, false},
    {"QBPV3V30.AGI", {}, false, false},  // loaded with BLOAD: no DATA in the module
    {"QBPV3V30.AGI", {"--data"}, true, false},
    {"QBCV3802.AGI", {"--data"}, true, false},
    {"QBCV3802.AGI", {"--data", "--only", "0123456789"}, false, false},
    {"QB3V3HRC.AGI", {}, false, true},
    {"QB3V3HRC.AGI", {"--data"}, false, true},
};

// Where the program runs is said on standard error too, where the header alone would not be
// read: a program past what one QuickBASIC 4.5 module holds says so and suggests --only, in
// place of claiming QuickBASIC 4.5; a mode-3 program says QB64 has no SCREEN 3.
TEST(Basic, WhereAProgramRunsIsSaidInItsHeaderAndOnStandardError) {
  TempDir dir;
  for (const WhereCase& c : kWhereCases) {
    SCOPED_TRACE(std::string(c.name) + (c.options.empty() ? "" : " " + c.options.front()));
    // Several cases share a file, and the folder is kept for the whole test, so each file is made
    // once.
    if (!fs::exists(dir.path() / c.name)) {
      ASSERT_EQ(RunForge({"make", "-C", dir.path().string(), c.name}).status, kDone);
    }
    std::vector<std::string> args{"basic", (dir.path() / c.name).string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ForgeResult result = RunForge(args);
    ASSERT_EQ(result.status, kDone);
    // The header is the block of comments before the first DECLARE. Searching that part alone
    // makes sure that the reader finds the remark at the top.
    const std::string header = result.out.substr(0, result.out.find("DECLARE"));
    const std::string prefix = "glyforge: " + (dir.path() / c.name).string() + ": ";
    // The result of the search is compared with the flag, so a remark that appears where it does
    // not belong fails as well as a missing one. The checks of standard error work the same way.
    EXPECT_EQ(
        header.find("past the 64 KB that QuickBASIC 4.5 holds in one module") != std::string::npos,
        c.pastQb45)
        << header;
    EXPECT_EQ(result.err.find(prefix + "the program's module comes to ") != std::string::npos,
              c.pastQb45)
        << result.err;
    EXPECT_EQ(result.err.find(prefix + "QB64 has no SCREEN 3") != std::string::npos, c.hercules)
        << result.err;
    if (c.pastQb45) {
      EXPECT_EQ(header.find("For QuickBASIC 4.5 or QB64"), std::string::npos) << header;
      EXPECT_NE(result.err.find("with --only\n"), std::string::npos) << result.err;
      // As many characters as the note says fit do fit, whichever they are.
      const std::size_t any = result.err.find("(any ");
      ASSERT_NE(any, std::string::npos);
      // The 5 skips "(any ", and stoi reads the number that follows: how many characters the note
      // promises will fit.
      const int fit = std::stoi(result.err.substr(any + 5));
      std::string densest;  // the solid blocks and lines first, the most words of DATA
      for (const int code : {219, 178, 177, 176, 206, 216, 215, 197, 35, 64, 87, 77, 66})
        densest += base::Cp437ToUtf8(std::string(1, static_cast<char>(code)));
      // Fills up with codes from 128 on until the promised number is reached. Characters are
      // counted after decoding, as these take several bytes each in UTF-8.
      for (int code = 128; static_cast<int>(base::DecodeUtf8(densest).size()) < fit; ++code)
        densest += base::Cp437ToUtf8(std::string(1, static_cast<char>(code)));
      const ForgeResult kept =
          RunForge({"basic", (dir.path() / c.name).string(), "--data", "--only", densest});
      EXPECT_EQ(kept.status, kDone);
      // The note must be gone when that many characters are kept. If the promise were too high,
      // the program would pass the limit again and the message would come back.
      EXPECT_EQ(kept.err, "") << fit << " characters";
    }
    if (!c.pastQb45 && !c.hercules) {
      // An ordinary program gives no note at all, so a message on standard error keeps its
      // meaning.
      EXPECT_EQ(result.err, "");
    }
  }
}

}  // namespace
}  // namespace forge
