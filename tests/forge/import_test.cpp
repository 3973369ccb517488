// glyforge import: sheets back into image files. Round trips of every demonstration file and
// of files of many layers at several scales, with and without the sheet's note; a sheet
// edited pixel by pixel; and every kind of sheet that is refused, with its message.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <functional>
#include <vector>

#include <fmt/format.h>

#include "forge/forge.h"
#include "forge/sheet_chunks.h"
#include "forge/sheet_pixels.h"
#include "forge/sheet_png.h"
#include "imagefile/file_layout.h"
#include "imagefile/ranges.h"
#include "pc/display/display.h"
#include "pc/display/glyphs.h"
#include "support/forge_run.h"
#include "support/scenario.h"

namespace forge {
namespace {

using support::ForgeResult;
using support::RunForge;
using support::TempDir;
namespace fs = std::filesystem;

// MakeFile looks here first; a name that is not in this folder is built by running glyforge make.
const fs::path kDisk = fs::path(GLYFORGE_BINARY_DIR) / "disk";

// The current folder changed for one test, and back again.
class InFolder {
 public:
  // The old folder is stored in the initialiser, before the body changes it. An InFolder has to be
  // declared after the TempDir it enters: locals are destroyed in reverse, so the test has left
  // the folder by the time TempDir's destructor runs.
  explicit InFolder(const fs::path& folder) : before_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~InFolder() { fs::current_path(before_); }
  // A copy would change the folder back a second time when it is destroyed, so copying is ruled
  // out.
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  fs::path before_;
};

// A file made by glyforge make in `dir`, its bytes and its body.
struct Made {
  fs::path path;
  imagefile::NameContents choice;
  std::string bytes;
  // The file's contents from byte 7 on, as signed 16-bit words, the form that DrawSheet and
  // PutImage take here.
  std::vector<std::int16_t> body;
};

// Copies the file from kDisk or makes it, then reads it back in three forms: choice, bytes and
// body. As it returns a value it can only use EXPECT, not ASSERT, so a failed make is reported and
// the function still goes on to read the file.
Made MakeFile(const TempDir& dir, const std::string& name) {
  const fs::path source = kDisk / name;
  Made made;
  made.path = dir.path() / name;
  if (fs::exists(source)) {
    // Without options copy_file throws if the target exists, so a name that is in kDisk can be
    // fetched only once into the same folder.
    fs::copy_file(source, made.path);
  } else {
    const ForgeResult result = RunForge({"make", "-C", dir.path().string(), name});
    EXPECT_EQ(result.status, kDone) << result.err;
  }
  made.choice = ChoiceOfName(name);
  made.bytes = support::ReadFile(made.path);
  // Words lie low byte first: the bytes 34 12 become 0x1234. Each char goes through uint8_t, as a
  // negative one would otherwise fill the high byte with ones. The condition i + 1 < size leaves
  // out a last odd byte and also copes with a file shorter than the header.
  for (std::size_t i = 7; i + 1 < made.bytes.size(); i += 2)
    made.body.push_back(
        static_cast<std::int16_t>(static_cast<std::uint8_t>(made.bytes[i]) |
                                  static_cast<std::uint8_t>(made.bytes[i + 1]) << 8));
  return made;
}

// The ten demonstration files, and files of 2, 3, 7 and 15 layers.
const char* const kRoundTrips[] = {"QB2V3CGA.AGI", "QB3V3HRC.AGI", "QB9V300G.AGI", "QB9V30G0.AGI",
                                   "QBPV300G.AGI", "QBPV3080.AGI", "QBCV300G.AGI", "QBCV3001.AGI",
                                   "QBSV300G.AGI", "QBSV3004.AGI", "QBCV3802.AGI", "QBS80700.AGI",
                                   "QBPV3V30.AGI", "QB980VVV.AGI"};

class RoundTrip : public ::testing::TestWithParam<const char*> {};

// Through the command line: the PNG with its note, at the default scale.
TEST_P(RoundTrip, SheetThenImportGivesTheSameBytes) {
  TempDir dir;
  const Made made = MakeFile(dir, GetParam());
  const fs::path png = dir.path() / "sheet.png";
  ASSERT_EQ(RunForge({"sheet", made.path.string(), "-o", png.string()}).status, kDone);
  // The result goes into an empty folder of its own, so the bytes compared below must come from
  // import and cannot be the original file.
  fs::create_directory(dir.path() / "back");
  const fs::path back = dir.path() / "back" / GetParam();
  const ForgeResult result = RunForge({"import", png.string(), "-o", back.string()});
  ASSERT_EQ(result.status, kDone) << result.err;
  EXPECT_EQ(result.out, back.string() + "\n");
  EXPECT_EQ(support::ReadFile(back), made.bytes);
}

// The pixels alone, at every scale, as when a paint program kept no note.
TEST_P(RoundTrip, EveryScaleWithoutTheNoteGivesTheSameBytes) {
  TempDir dir;
  const Made made = MakeFile(dir, GetParam());
  for (const int scale : {1, 2, 3, 5, 8}) {
    const pc::Frame sheet = DrawSheet(made.choice, made.body, scale);
    const ImportedSheet imported = ImportSheet(sheet, std::nullopt, {});
    EXPECT_EQ(imported.name, GetParam()) << scale;
    EXPECT_EQ(imported.scale, scale);
    EXPECT_FALSE(imported.fromNote);
    EXPECT_EQ(imported.bytes, made.bytes) << "scale " << scale;
  }
}

// GoogleTest allows only letters, digits and underscores in these names, so the part from the dot
// on is cut off: QB2V3CGA.AGI runs as QB2V3CGA. The first eight characters must therefore differ
// between all entries of kRoundTrips.
INSTANTIATE_TEST_SUITE_P(Files, RoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param).substr(0, 8); });

TEST(Import, TheNoteNamesTheChoiceAndTheScale) {
  const SheetNote note{ChoiceOfName("QBS80700.AGI"), 3};
  const std::string text = SheetNoteText(note);
  EXPECT_EQ(text, "name QBS80700.AGI\nmode S\nranges 4\ncolours 1,2,3\nscale 3\n");
  const std::optional<SheetNote> back = ReadSheetNote(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(imagefile::BuildFileName(back->choice), "QBS80700.AGI");
  EXPECT_EQ(back->scale, 3);
  EXPECT_EQ(SheetNoteText({ChoiceOfName("QB2V3CGA.AGI"), 2}),
            "name QB2V3CGA.AGI\nmode 2\nranges 1,2,3,4,5,6,7\ncolours none\nscale 2\n");
  // In turn: an empty text, a missing scale line, the mode Q, a scale above the greatest one of 8,
  // and mode 9 without a colour. In each case the reader has to give nothing back, not a
  // half-filled note.
  for (const char* damaged :
       {"", "mode 9\nranges 1\ncolours 10\n", "mode Q\nranges 1\ncolours 10\nscale 2\n",
        "mode 9\nranges 1\ncolours 10\nscale 9\n", "mode 9\nranges 1\ncolours none\nscale 2\n"})
    EXPECT_FALSE(ReadSheetNote(damaged)) << damaged;
}

// A chunk as a PNG file holds it: length, type, data, CRC.
std::string ChunkBytes(const std::string& type, const std::string& data) {
  std::string chunk;
  const auto put = [&chunk](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>((v >> shift) & 0xFF);
  };
  put(static_cast<std::uint32_t>(data.size()));
  chunk += type + data;
  // The CRC is worked out before put appends to the chunk, so at this point size() - 4 is exactly
  // type plus data.
  put(static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(chunk.data() + 4),
                                       static_cast<uInt>(chunk.size() - 4))));
  return chunk;
}

// The note among a PNG's chunks, as the command line's libpng and the page's canvas leave
// them: put in right after the header with its CRC, found in a tEXt chunk or an uncompressed
// iTXt one (as some paint programs rewrite it), and in nothing else.
TEST(Import, TheNoteIsPutInAndFoundAmongThePngsChunks) {
  pc::Frame frame;
  frame.width = 3;
  frame.height = 2;
  frame.pixels.assign(6, 0x123456);
  const std::string plain = EncodeSheetPng(frame, "");
  const std::string noted = WithSheetNote(plain, "mode 9\n");
  const std::string keyword = "glyforge sheet";
  EXPECT_EQ(noted, plain.substr(0, 33) + ChunkBytes("tEXt", keyword + '\0' + "mode 9\n") +
                       plain.substr(33));
  EXPECT_EQ(FindSheetNote(noted), "mode 9\n");
  EXPECT_EQ(DecodeSheetPng(noted).note, "mode 9\n");
  const std::optional<PngSize> size = PngHeaderSize(noted);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 3U);
  EXPECT_EQ(size->height, 2U);

  const auto with = [&](const std::string& chunk) {
    return plain.substr(0, 33) + chunk + plain.substr(33);
  };
  struct Case {
    const char* what;
    std::string png;
    std::optional<std::string> note;
  };
  const Case cases[] = {
      {"no note", plain, std::nullopt},
      {"an uncompressed iTXt",
       with(ChunkBytes("iTXt", keyword + std::string("\0\0\0en\0Bogen\0", 12) + "scale 2")),
       "scale 2"},
      {"a compressed iTXt", with(ChunkBytes("iTXt", keyword + std::string("\0\1\0\0\0", 5) + "x")),
       std::nullopt},
      {"another keyword", with(ChunkBytes("tEXt", std::string("Comment\0", 8) + "scale 2")),
       std::nullopt},
      {"after the image's end", plain + ChunkBytes("tEXt", keyword + '\0' + "scale 2"),
       std::nullopt},
      {"a chunk cut short", noted.substr(0, 40), std::nullopt},
      {"no PNG", "GIF89a" + noted.substr(6), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FindSheetNote(c.png), c.note) << c.what;
  for (const std::string& bad :
       {std::string("GIF89a") + plain.substr(6), plain.substr(0, 20), std::string()}) {
    EXPECT_FALSE(PngHeaderSize(bad));
    EXPECT_THROW(WithSheetNote(bad, "x"), Failure);
  }
}

// ---- lengths a sheet gives ----

// A chunk's length in its first four bytes, whatever the chunk holds.
std::string ClaimingChunk(const std::string& type, std::uint32_t length, std::size_t holds) {
  std::string chunk;
  for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>((length >> shift) & 0xFF);
  return chunk + type + std::string(holds, 'x');
}

// A chunk that claims more than the file holds is refused before anything is decoded or
// allocated for it (libpng would allocate what a text chunk claims), by import as by the web
// page's look at a chosen file; text and profile chunks that fit, however long or
// compressed, change no pixel and cost the decoder nothing: the file is imported as without
// them.
TEST(Import, AChunkClaimingMoreThanTheFileHoldsIsRefusedAtOnce) {
  TempDir dir;
  const Made made = MakeFile(dir, "QB9V30G0.AGI");
  const fs::path png = dir.path() / "sheet.png";
  ASSERT_EQ(RunForge({"sheet", made.path.string(), "-o", png.string()}).status, kDone);
  const std::string sheet = support::ReadFile(png);
  const auto with = [&](const std::string& chunk) {
    return sheet.substr(0, 33) + chunk + sheet.substr(33);
  };
  const std::size_t idat = sheet.find("IDAT") - 4;
  // What the check says of a chunk at `at` claiming `length` bytes.
  const auto says = [](const std::string& png, std::string_view type, std::size_t at) {
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < 4; ++i)
      length = length << 8 | static_cast<std::uint8_t>(png[at + i]);
    return fmt::format("its {} chunk at byte {} claims {} bytes, but the file holds {} after it",
                       type, at, length, png.size() - at - 12);
  };
  std::string zeros(1 << 20, '\0');
  std::string packed(compressBound(static_cast<uLong>(zeros.size())), '\0');
  uLongf packedSize = packed.size();
  ASSERT_EQ(
      compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
               reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uLong>(zeros.size())),
      Z_OK);
  packed.resize(packedSize);
  struct Case {
    const char* what;
    std::string png;
    std::string fault;  // "" when the file is read
  };
  std::vector<Case> cases = {
      {"a tEXt of 989,855,815 bytes", with(ClaimingChunk("tEXt", 989'855'815, 100)), "tEXt"},
      {"a tEXt of 2 GB", with(ClaimingChunk("tEXt", 0x7FFFFFFF, 0)), "tEXt"},
      {"an unknown chunk of 4 GB", with(ClaimingChunk("quUx", 0xFFFFFFFF, 0)), "quUx"},
      {"a type that is no chunk's",
       with(ClaimingChunk(std::string("\x01\x02\x03\x04", 4), 0x10000, 0)), "?"},
      {"the image data cut short", sheet.substr(0, idat + 20), "IDAT"},
      {"a long text",
       with(ChunkBytes("tEXt", std::string("Comment\0", 8) + std::string(1 << 20, 'y'))), ""},
      {"a compressed text of a megabyte of zeros",
       with(ChunkBytes("zTXt", std::string("Comment\0\0", 9) + packed)), ""},
      {"a compressed colour profile of a megabyte of zeros",
       with(ChunkBytes("iCCP", std::string("icc\0\0", 5) + packed)), ""},
  };
  for (Case& c : cases)
    if (!c.fault.empty()) c.fault = says(c.png, c.fault, c.fault == "IDAT" ? idat : 33);
  // Without its text and profile chunks the sheet is its header, sRGB and image chunks.
  std::string plain = sheet;
  plain.erase(33, sheet.find("sRGB") - 4 - 33);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PngChunkFault(c.png).value_or(""), c.fault);
    support::WriteFile(dir.path() / "in.png", c.png);
    fs::remove_all(dir.path() / "out");
    fs::create_directory(dir.path() / "out");
    const ForgeResult result =
        RunForge({"import", (dir.path() / "in.png").string(), "-o", (dir.path() / "out").string()});
    if (c.fault.empty()) {
      EXPECT_EQ(result.status, kDone) << result.err;
      EXPECT_EQ(support::ReadFile(dir.path() / "out" / "QB9V30G0.AGI"), made.bytes);
      EXPECT_EQ(PngForDecoder(c.png), plain);
    } else {
      EXPECT_EQ(result.status, kFailed);
      EXPECT_EQ(result.err, "glyforge: " + (dir.path() / "in.png").string() +
                                ": is not a PNG picture that can be read (" + c.fault + ")\n");
      EXPECT_TRUE(support::FolderNames(dir.path() / "out").empty());
    }
  }
}

// ---- edited sheets ----

struct Edit {
  int layer, slot, x, y;
};

// Paints screen pixel (x, y) of an image on the sheet, every sheet pixel of it.
void Paint(pc::Frame& sheet, const SheetLayout& s, const Edit& e, std::uint32_t rgb) {
  for (int dy = 0; dy < s.pixelHeight; ++dy)
    for (int dx = 0; dx < s.pixelWidth; ++dx)
      sheet.pixels[static_cast<std::size_t>(s.ImageY(e.layer, e.slot) + e.y * s.pixelHeight + dy) *
                       static_cast<std::size_t>(sheet.width) +
                   static_cast<std::size_t>(s.ImageX(e.slot) + e.x * s.pixelWidth + dx)] = rgb;
}

// The body with one pixel of one image changed, as GET would take it from the screen.
std::vector<std::int16_t> WithPixel(const Made& made, const Edit& e, int attribute) {
  const imagefile::ModeEntry& mode = *imagefile::FindMode(made.choice.modeCode);
  const imagefile::FileLayout layout = *imagefile::LayoutOf(made.choice);
  pc::Display display;
  pc::InitDisplay(display, pc::Adapter::All);
  pc::SetScreen(display, mode.screen);
  std::vector<std::int16_t> body = made.body;
  pc::PutImage(display, 0, 0, body, layout.SlotStart(e.layer, e.slot), pc::Verb::Pset);
  pc::SetPixel(display, e.x, e.y, attribute);
  pc::GetImage(display, 0, 0, mode.BoxWidth() - 1, mode.BoxHeight() - 1, body,
               layout.SlotStart(e.layer, e.slot));
  return body;
}

SheetLayout LayoutOfSheet(const imagefile::NameContents& choice, int scale) {
  return LayoutSheet(*imagefile::FindMode(choice.modeCode), *imagefile::LayoutOf(choice), scale);
}

// The first set pixel of a character in the font of a cell size, in slot `character` of a file
// of every character.
Edit SetPixelOf(char character, int width, int height) {
  const pc::Font& font = pc::FontFor(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (font.Pixel(static_cast<std::uint8_t>(character), x, y)) return {0, character, x, y};
  return {};
}

TEST(Import, OnePixelPaintedInOneImageIsExactlyThatPixelInTheFile) {
  TempDir dir;
  struct Case {
    const char* file;
    Edit edit;
    std::uint32_t rgb;  // what is painted
    int attribute;      // what the file's pixel becomes
  };
  const Case cases[] = {
      {"QBS80700.AGI", {1, 3, 2, 5}, 0x00AA00, 2},   // set, in the second of three layers
      {"QBS80700.AGI", {2, 8, 7, 7}, 0x00AAAA, 3},   // set, in the last image's corner
      {"QB2V3CGA.AGI", {0, 65, 0, 0}, 0xFFFFFF, 1},  // set, in a mode of one colour
      {"QB3V3HRC.AGI", {0, 200, 8, 13}, 0xAAAAAA, 1},
      {"QB9V30G0.AGI", SetPixelOf('A', 8, 14), 0x000000, 0},  // a set pixel of "A" cleared
  };
  for (const Case& c : cases) {
    const Made made = MakeFile(dir, c.file);
    pc::Frame sheet = DrawSheet(made.choice, made.body, 2);
    Paint(sheet, LayoutOfSheet(made.choice, 2), c.edit, c.rgb);
    const std::vector<std::int16_t> expected = WithPixel(made, c.edit, c.attribute);
    EXPECT_NE(expected, made.body) << c.file << ": the edit changes the image";
    EXPECT_EQ(ImportSheet(sheet, SheetNoteText({made.choice, 2}), {}).body, expected) << c.file;
    EXPECT_EQ(ImportSheet(sheet, std::nullopt, {}).body, expected) << c.file;
  }
}

TEST(Import, NearestTakesTheNearerColourAndTheGreaterPartOfAPixel) {
  TempDir dir;
  const Made made = MakeFile(dir, "QB9V30G0.AGI");  // bright green, #55FF55
  const SheetLayout s = LayoutOfSheet(made.choice, 2);
  pc::Frame sheet = DrawSheet(made.choice, made.body, 2);
  const Edit nearGreen{0, 32, 1, 1};
  Paint(sheet, s, nearGreen, 0x40E040);
  const Edit nearBlack = SetPixelOf('A', 8, 14);  // painted dark grey
  Paint(sheet, s, nearBlack, 0x202020);
  const Edit halfAndMore{0, 66, 0, 0};  // 2 x 3 sheet pixels: 4 of them set
  Paint(sheet, s, halfAndMore, 0x55FF55);
  for (int dy : {0, 1})
    sheet.pixels[static_cast<std::size_t>(s.ImageY(0, 66) + dy) *
                     static_cast<std::size_t>(sheet.width) +
                 static_cast<std::size_t>(s.ImageX(66))] = 0;

  ImportChoices nearest;
  nearest.nearest = true;
  const ImportedSheet imported = ImportSheet(sheet, std::nullopt, nearest);
  Made expected = made;
  expected.body = WithPixel(expected, nearGreen, 10);
  expected.body = WithPixel(expected, nearBlack, 0);
  expected.body = WithPixel(expected, halfAndMore, 10);
  EXPECT_EQ(imported.body, expected.body);
}

// -o may name the same images in other colours: the file is then the maker's of that name.
TEST(Import, AnotherNameOfTheSameModeAndCharactersTakesItsColours) {
  TempDir dir;
  const Made green = MakeFile(dir, "QB9V30G0.AGI");
  const Made red = MakeFile(dir, "QB9V3002.AGI");
  const fs::path png = dir.path() / "green.png";
  ASSERT_EQ(RunForge({"sheet", green.path.string(), "-o", png.string()}).status, kDone);
  fs::create_directory(dir.path() / "out");
  // The name is given in small letters, yet the file is looked for below as QB9V3002.AGI: import
  // writes the name in its capital form.
  const ForgeResult result =
      RunForge({"import", png.string(), "-o", (dir.path() / "out" / "qb9v3002.agi").string()});
  ASSERT_EQ(result.status, kDone) << result.err;
  EXPECT_EQ(support::ReadFile(dir.path() / "out" / "QB9V3002.AGI"), red.bytes);
}

// Without -o the file goes into the current folder under the sheet's name, and one there that
// holds other images stays as it was.
TEST(Import, TheSheetsNameInTheCurrentFolderAndNoOtherFileReplaced) {
  TempDir dir;
  const Made made = MakeFile(dir, "QBCV3001.AGI");
  const fs::path png = dir.path() / "sheet.png";
  ASSERT_EQ(RunForge({"sheet", made.path.string(), "-o", png.string()}).status, kDone);
  // Declared after `dir`, so the old folder is current again before `dir` is destroyed. From here
  // on the relative names in this test mean files in `dir`.
  const InFolder in(dir.path());

  // The file made above is still here and holds the same images, so this is no conflict: import
  // succeeds and reports the file as kept.
  ForgeResult same = RunForge({"import", "sheet.png", "--verbose"});
  EXPECT_EQ(same.status, kDone) << same.err;
  EXPECT_EQ(same.out, "QBCV3001.AGI\n");
  EXPECT_NE(same.err.find("kept QBCV3001.AGI"), std::string::npos) << same.err;

  // Cut to 100 bytes, the file no longer matches the sheet, and import without -o has to refuse
  // and leave these bytes alone.
  support::WriteFile("QBCV3001.AGI", made.bytes.substr(0, 100));
  const ForgeResult other = RunForge({"import", "sheet.png"});
  EXPECT_EQ(other.status, kFailed);
  EXPECT_EQ(other.err,
            "glyforge: QBCV3001.AGI: is there already and holds other images; give "
            "-o QBCV3001.AGI to replace it, or -o with another folder\n");
  EXPECT_EQ(support::ReadFile("QBCV3001.AGI"), made.bytes.substr(0, 100));
  // The whole folder is compared, so a refused import may not leave a partly written or temporary
  // file behind either.
  EXPECT_EQ(support::FolderNames("."), (std::vector<std::string>{"QBCV3001.AGI", "sheet.png"}));

  // A folder alone is the sheet's name in that folder, under the same rule.
  EXPECT_EQ(RunForge({"import", "sheet.png", "-o", "."}).status, kFailed);
  EXPECT_EQ(support::ReadFile("QBCV3001.AGI"), made.bytes.substr(0, 100));
  // The new folder holds no file of that name, so nothing stands in the way and the sheet's name
  // is used in it.
  fs::create_directory("sub");
  const ForgeResult intoFolder = RunForge({"import", "sheet.png", "-o", "sub"});
  EXPECT_EQ(intoFolder.status, kDone) << intoFolder.err;
  EXPECT_EQ(intoFolder.out, "sub/QBCV3001.AGI\n");
  EXPECT_EQ(support::ReadFile("sub/QBCV3001.AGI"), made.bytes);

  // Naming the file itself in -o is the consent to replace it, unlike naming only its folder; the
  // cut file is whole again afterwards.
  EXPECT_EQ(RunForge({"import", "sheet.png", "-o", "QBCV3001.AGI"}).status, kDone);
  EXPECT_EQ(support::ReadFile("QBCV3001.AGI"), made.bytes);
}

// ---- sheets that are refused ----

enum class Note { Kept, Damaged, None };

struct BadSheet {
  const char* what;
  std::function<void(pc::Frame&, const SheetLayout&)> edit;
  Note note;            // what became of the sheet's note
  std::string message;  // after "glyforge: PATH: "
};

TEST(Import, EveryKindOfBadSheetIsRefusedWithWhatWasExpected) {
  TempDir dir;
  const Made made = MakeFile(dir, "QBS80700.AGI");  // 9 characters in 3 layers, 8 x 8
  const BadSheet cases[] = {
      {"another colour in an image",
       [](pc::Frame& f, const SheetLayout& s) {
         Paint(f, s, {1, 5, 2, 3}, 0xFF0000);
       },
       Note::Kept,
       "character 172 (¼) in layer 2 of 3, Green (colour 2): pixel (2, 3) of its image, at (112, "
       "106) on the sheet, is #FF0000; in this layer a pixel is #00AA00 (set) or #000000 (clear), "
       "and --nearest takes the nearer of the two"},
      {"a screen pixel partly painted",
       [](pc::Frame& f, const SheetLayout& s) {
         f.pixels[static_cast<std::size_t>(s.ImageY(0, 0)) * static_cast<std::size_t>(f.width) +
                  static_cast<std::size_t>(s.ImageX(0))] = 0x0000AA;
       },
       Note::Kept,
       "character 32 in layer 1 of 3, Blue (colour 1): pixel (0, 0) of its image, at (8, 52) on "
       "the sheet, is partly #0000AA and partly #000000: at scale 2 a screen pixel is 2 x 2 "
       "pixels of the sheet, set or clear as a whole (--nearest takes the greater part)"},
      {"a change between the images",
       [](pc::Frame& f, const SheetLayout& s) {
         f.pixels[static_cast<std::size_t>(s.ImageY(2, 0)) * static_cast<std::size_t>(f.width) +
                  static_cast<std::size_t>(s.ImageX(1) - 1)] = 0xFFFFFF;
       },
       Note::Damaged,
       "pixel (27, 148), between the images of layer 3, is #FFFFFF where the sheet of "
       "QBS80700.AGI has #202020: only the images are read back, so nothing else may change"},
      {"a label drawn over",
       [](pc::Frame& f, const SheetLayout& s) {
         f.pixels[static_cast<std::size_t>(s.LabelY(1) + 5) * static_cast<std::size_t>(f.width) +
                  9] = 0;
       },
       Note::Kept,
       "pixel (9, 85), in the label of layer 2, is #000000 where the sheet of QBS80700.AGI has "
       "#C0C0C0: only the images are read back, so nothing else may change"},
      {"cropped, without its note",
       [](pc::Frame& f, const SheetLayout&) {
         f.height -= 4;
         f.pixels.resize(static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height));
       },
       Note::Damaged,
       "is 332 x 172 pixels, but the sheet of QBS80700.AGI at scale 2 (by its title; its note from "
       "glyforge is damaged) is 332 x 176: "
       "was it resized, cropped or extended?"},
      {"cropped, with its note",
       [](pc::Frame& f, const SheetLayout&) {
         f.height -= 4;
         f.pixels.resize(static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height));
       },
       Note::Kept,
       "is 332 x 172 pixels, but the sheet of QBS80700.AGI at scale 2 (by its note) is 332 x 176: "
       "was it resized, cropped or extended?"},
      {"no title and no note",
       [](pc::Frame& f, const SheetLayout&) { f.pixels.assign(f.pixels.size(), 0x202020); },
       Note::None,
       "is not a sheet glyforge can read: it carries no note from glyforge and no title stands in "
       "its top-left corner (the file's name in light grey #C0C0C0 on dark grey #202020, as "
       "glyforge sheet draws it, at any scale from 1 to 8)"},
  };
  for (const BadSheet& c : cases) {
    pc::Frame sheet = DrawSheet(made.choice, made.body, 2);
    c.edit(sheet, LayoutOfSheet(made.choice, 2));
    const fs::path png = dir.path() / "bad.png";
    // A damaged note is as good as none: the title is read.
    const std::string note = c.note == Note::Kept      ? SheetNoteText({made.choice, 2})
                             : c.note == Note::Damaged ? "mode ?"
                                                       : "";
    support::WriteFile(png, EncodeSheetPng(sheet, note));
    const fs::path target = dir.path() / "out" / "QBS80700.AGI";
    const ForgeResult result = RunForge({"import", png.string(), "-o", target.string()});
    EXPECT_EQ(result.status, kFailed) << c.what;
    EXPECT_EQ(result.out, "") << c.what;
    EXPECT_EQ(result.err, "glyforge: " + png.string() + ": " + c.message + "\n") << c.what;
    EXPECT_FALSE(fs::exists(target)) << c.what;
  }
}

// What is no sheet at all, and a command line import cannot follow.
TEST(Import, WhatIsNoPictureAndABadCommandLineAreRefused) {
  TempDir dir;
  const Made made = MakeFile(dir, "QB9V30G0.AGI");
  const fs::path png = dir.path() / "sheet.png";
  ASSERT_EQ(RunForge({"sheet", made.path.string(), "-o", png.string()}).status, kDone);
  const std::string out = (dir.path() / "QB9V30G0.AGI").string();
  support::WriteFile(dir.path() / "empty.png", "");
  support::WriteFile(dir.path() / "words.png", "text");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {{"import", made.path.string(), "-o", out},
       kFailed,
       made.path.string() + ": is not a PNG picture that can be read (Not a PNG file)"},
      {{"import", (dir.path() / "empty.png").string()},
       kFailed,
       (dir.path() / "empty.png").string() + ": is empty, not a PNG picture"},
      {{"import", (dir.path() / "words.png").string()},
       kFailed,
       (dir.path() / "words.png").string() +
           ": is not a PNG picture that can be read (Not a PNG file)"},
      {{"import", (dir.path() / "none.png").string()},
       kFailed,
       (dir.path() / "none.png").string() + ": no such file"},
      {{"import", dir.path().string()}, kFailed, dir.path().string() + ": is not a regular file"},
      {{"import", png.string(), "-o", (dir.path() / "QBPV300G.AGI").string()},
       kRefused,
       "QBPV300G.AGI: the sheet holds the images of QB9V30G0.AGI (mode 9, characters 0-255, 1 "
       "layer); another name for them needs the same mode, characters and number of layers, in "
       "other colours"},
      {{"import", png.string(), "-o", (dir.path() / "sheet.agi").string()},
       kRefused,
       "sheet.agi: not an image file name"},
      {{"import"}, kRefused, "import takes one SHEET.png (see glyforge import --help)"},
      {{"import", png.string(), "--scale", "2"}, kRefused, "import takes no --scale"},
  };
  for (const Case& c : cases) {
    const ForgeResult result = RunForge(c.args);
    EXPECT_EQ(result.status, c.status) << c.args.back();
    EXPECT_EQ(result.err.rfind("glyforge: " + c.message, 0), 0U) << result.err;
  }
  EXPECT_EQ(support::ReadFile(out), made.bytes);
}

}  // namespace
}  // namespace forge
