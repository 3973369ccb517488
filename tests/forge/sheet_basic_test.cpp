// glyforge sheet and basic: a sheet's pixels, read back by a PNG reader of the test's own and
// compared with the glyph tables; the BASIC program of a known file, compared as text.
#include <gtest/gtest.h>
#include <png.h>

#include <csignal>
#include <cstdio>
#include <memory>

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

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB
  std::uint32_t At(int x, int y) const {
    return rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x)];
  }
};

// libpng's simplified reader, asked for plain RGB whatever the file stores.
Picture ReadPicture(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  EXPECT_NE(png_image_begin_read_from_file(&image, file.c_str()), 0) << image.message;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  EXPECT_NE(png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr), 0) << image.message;
  Picture p;
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
    p.rgb.push_back(static_cast<std::uint32_t>(bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2]));
  return p;
}

// The sixteen standard colours as a monitor shows them.
constexpr std::uint32_t kStandard[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                         0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                         0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

struct SheetCase {
  const char* name;
  int boxWidth, boxHeight;
  std::vector<std::uint32_t> ink;  // each layer's foreground
  int pixelHeight;                 // at scale 2: the mode's pixels on a 4:3 screen
};

const SheetCase kSheets[] = {
    {"QB2V3CGA.AGI", 8, 8, {0xFFFFFF}, 5},
    {"QB3V3HRC.AGI", 9, 14, {0xAAAAAA}, 3},
    {"QB92010G.AGI", 8, 14, {kStandard[1], kStandard[15]}, 3},
    {"QBCH2802.AGI", 8, 16, {kStandard[4], kStandard[12]}, 2},
    {"QBS80700.AGI", 8, 8, {kStandard[1], kStandard[2], kStandard[3]}, 2},
};

class SheetTest : public ::testing::TestWithParam<SheetCase> {};

TEST_P(SheetTest, EveryImagePixelIsItsGlyphInItsLayersColour) {
  const SheetCase& c = GetParam();
  TempDir dir;
  ASSERT_EQ(RunForge({"make", "-C", dir.path().string(), c.name}).status, kDone);
  const fs::path png = dir.path() / "sheet.png";
  const ForgeResult result =
      RunForge({"sheet", (dir.path() / c.name).string(), "-o", png.string()});
  ASSERT_EQ(result.status, kDone) << result.err;
  EXPECT_EQ(result.out + result.err, "");

  const auto choice = imagefile::ReadFileName(c.name);
  const imagefile::FileLayout layout = *imagefile::LayoutOf(*choice);
  const SheetLayout s = LayoutSheet(*imagefile::FindMode(choice->modeCode), layout, 2);
  EXPECT_EQ(s.pixelWidth, 2);
  EXPECT_EQ(s.pixelHeight, c.pixelHeight);
  const Picture picture = ReadPicture(png);
  ASSERT_EQ(picture.width, s.width);
  ASSERT_EQ(picture.height, s.height);

  const pc::Font& font = pc::FontFor(c.boxWidth, c.boxHeight);
  const std::vector<std::uint8_t> values = imagefile::SlotValues(choice->ranges);
  int wrong = 0;
  for (int layer = 0; layer < layout.layers; ++layer)
    for (int slot = 0; slot < layout.charCount; ++slot)
      for (int y = 0; y < c.boxHeight; ++y)
        for (int x = 0; x < c.boxWidth; ++x) {
          const std::uint8_t shown = imagefile::ShownAs(values[static_cast<std::size_t>(slot)]);
          const std::uint32_t expected =
              font.Pixel(shown, x, y) ? c.ink[static_cast<std::size_t>(layer)] : 0x000000;
          // every output pixel of the screen pixel, not only its corner
          for (int dy = 0; dy < s.pixelHeight; ++dy)
            for (int dx = 0; dx < s.pixelWidth; ++dx) {
              const std::uint32_t got = picture.At(s.ImageX(slot) + x * s.pixelWidth + dx,
                                                   s.ImageY(layer, slot) + y * s.pixelHeight + dy);
              if (got != expected && ++wrong < 5)
                ADD_FAILURE() << "layer " << layer << " slot " << slot << " pixel " << x << "," << y
                              << ": " << std::hex << got << " not " << expected;
            }
        }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, SheetTest, ::testing::ValuesIn(kSheets), [](const auto& info) {
  return std::string(info.param.name).substr(0, 8);
});

TEST(Sheet, ADamagedFileGetsNoPictureAndAScaleOutOfRangeIsRefused) {
  TempDir dir;
  ASSERT_EQ(RunForge({"make", "-C", dir.path().string(), "QB9V30G0.AGI"}).status, kDone);
  const fs::path file = dir.path() / "QB9V30G0.AGI";
  const fs::path png = dir.path() / "sheet.png";
  EXPECT_EQ(RunForge({"sheet", file.string(), "-o", png.string(), "--scale", "9"}).status,
            kRefused);
  EXPECT_EQ(RunForge({"sheet", file.string()}).status, kRefused);
  support::WriteFile(file, support::ReadFile(file).substr(0, 1000));
  const ForgeResult damaged = RunForge({"sheet", file.string(), "-o", png.string()});
  EXPECT_EQ(damaged.status, kFailed);
  EXPECT_NE(damaged.err.find(file.string() + ": is shorter than its name promises"),
            std::string::npos)
      << damaged.err;
  EXPECT_FALSE(fs::exists(png));
}

// A picture or program that cannot be written is reported, and nothing is left half-written.
TEST(SheetAndBasic, AnOutputThatCannotBeWrittenIsNamedAndNothingIsLeftBehind) {
  TempDir dir;
  ASSERT_EQ(RunForge({"make", "-C", dir.path().string(), "QB9V30G0.AGI"}).status, kDone);
  const std::string file = (dir.path() / "QB9V30G0.AGI").string();
  fs::create_directory(dir.path() / "taken");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"sheet", file, "-o", (dir.path() / "taken").string()},
        std::vector<std::string>{"basic", file, "-o", (dir.path() / "taken").string()},
        std::vector<std::string>{"sheet", file, "-o", (dir.path() / "none" / "s.png").string()}}) {
    const ForgeResult result = RunForge(args);
    EXPECT_EQ(result.status, kFailed) << args[0];
    EXPECT_NE(result.err.find(args[3] + ": cannot be written: "), std::string::npos) << result.err;
  }
  EXPECT_TRUE(fs::is_directory(dir.path() / "taken"));
  EXPECT_EQ(support::FolderNames(dir.path()), (std::vector<std::string>{"QB9V30G0.AGI", "taken"}));
}

// A signal that ends glyforge while a picture or program is written waits until the file is
// in place: no half-written file, no temporary file left behind.
TEST(SheetAndBasic, AnOutputInterruptedBySignalIsFinishedFirst) {
  TempDir dir;
  const std::optional<int> ended = support::EndingSignalOf([&dir] {
    pc::ReplaceWholeFile(dir.path() / "sheet.png", [](int fd) {
      const std::string_view half = "half a picture", rest = ", then the rest";
      ASSERT_EQ(::write(fd, half.data(), half.size()), static_cast<ssize_t>(half.size()));
      ::raise(SIGTERM);
      ASSERT_EQ(::write(fd, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    });
  });
  EXPECT_EQ(ended, SIGTERM);
  EXPECT_EQ(support::FolderNames(dir.path()), std::vector<std::string>{"sheet.png"});
  EXPECT_EQ(support::ReadFile(dir.path() / "sheet.png"), "half a picture, then the rest");
}

// ---- the BASIC program ----

constexpr std::string_view kProgramOfQBS200GG =
    "' QBS200GG.AGI: SCREEN 12, 60 rows; characters 32-127.\r\n"
    "' Loads the file and writes with its images at any pixel.  Run it in the\r\n"
    "' folder that holds QBS200GG.AGI, in QuickBASIC 4.5 or QB64.  A compiled QB64 program\r\n"
    "' starts in its executable's folder: make the executable beside the file\r\n"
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
    "END\r\n"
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
    "    onScreen% = px% >= 0 AND px% <= SCREENW - CELLW AND y% >= 0 AND y% <= SCREENH - CELLH\r\n"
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
    "' Waits for a key and takes it, so that the next wait waits again.\r\n"
    "  DO WHILE INKEY$ <> \"\": LOOP\r\n"
    "  DO: LOOP WHILE INKEY$ = \"\"\r\n"
    "END SUB\r\n";

TEST(Basic, TheProgramOfAKnownFile) {
  TempDir dir;
  ASSERT_EQ(RunForge({"make", "-C", dir.path().string(), "QBS200GG.AGI"}).status, kDone);
  const ForgeResult printed = RunForge({"basic", (dir.path() / "QBS200GG.AGI").string()});
  EXPECT_EQ(printed.status, kDone) << printed.err;
  EXPECT_EQ(printed.out, kProgramOfQBS200GG);
  EXPECT_EQ(printed.err, "");

  const fs::path program = dir.path() / "QBS200GG.BAS";
  const ForgeResult written =
      RunForge({"basic", (dir.path() / "QBS200GG.AGI").string(), "-o", program.string()});
  EXPECT_EQ(written.status, kDone) << written.err;
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(support::ReadFile(program), kProgramOfQBS200GG);
}

// The array the program dimensions is exactly the file's body: BLOAD fills it, no more.
TEST(Basic, EveryDemonstrationProgramDimensionsItsFilesBody) {
  const fs::path disk = fs::path(GLYFORGE_BINARY_DIR) / "disk";
  for (const char* name : {"QB2V3CGA", "QB3V3HRC", "QB9V300G", "QB9V30G0", "QBPV300G", "QBPV3080",
                           "QBCV300G", "QBCV3001", "QBSV300G", "QBSV3004"}) {
    const std::string program = support::ReadFile(disk / (std::string(name) + ".BAS"));
    const std::uintmax_t words = (fs::file_size(disk / (std::string(name) + ".AGI")) - 7) / 2;
    EXPECT_NE(program.find("DIM SHARED img%(" + std::to_string(words - 1) + ")"), std::string::npos)
        << name;
    EXPECT_NE(program.find(std::string("BLOAD \"") + name + ".AGI\""), std::string::npos) << name;
  }
}

// The value of CONST `name` in a program.
int ConstOf(const std::string& program, const std::string& name) {
  const std::size_t at = program.find(" " + name + " = ");
  EXPECT_NE(at, std::string::npos) << name;
  return at == std::string::npos ? 0 : std::stoi(program.substr(at + name.size() + 4));
}

struct PagingCase {
  const char* name;
  int textRows, cellHeight;  // of the mode's text grid
  int pages;                 // screens the demonstration takes
  bool letters;
};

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
    EXPECT_EQ(pageH, (c.textRows - 1) * c.cellHeight);
    EXPECT_NE(program.find("    IF y + CELLH > PAGEH THEN NextPage y\r\n"
                           "    PutText 4, y, MID$(chars$, i, 32), k\r\n"),
              std::string::npos);
    int y = 4, pages = 1, lines = 0;
    for (int k = 0; k < layers; ++k) {
      for (int i = 0; i < chars; i += 32) {
        if (y + cellH > pageH) ++pages, y = 4;
        EXPECT_LE(y + cellH, pageH);
        ++lines;
        y += cellH + 2;
      }
      y += 4;
    }
    EXPECT_EQ(lines, layers * ((chars + 31) / 32));
    const bool textLines =
        program.find("PutText 300 + 3, y + 5, \"Text at any pixel\", 0") != std::string::npos;
    EXPECT_EQ(textLines, c.letters);
    if (textLines) {
      if (y + 2 * cellH + 8 > pageH) ++pages, y = 4;
      EXPECT_LE(y + 2 * cellH + 8, pageH);
    } else {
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
  EXPECT_EQ(program.find("or QB64"), std::string::npos);
  const std::string other =
      support::ReadFile(fs::path(GLYFORGE_BINARY_DIR) / "disk" / "QB9V30G0.BAS");
  EXPECT_NE(other.find("Output EXE to Source Folder"), std::string::npos);
}

}  // namespace
}  // namespace forge
