// glyforge info: what a file's name records, and a check of the file against it; every fault
// the review refuses is named, with status 1, so that a folder is checked in one command.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

#include "forge/forge.h"
#include "support/forge_run.h"
#include "support/scenario.h"

namespace forge {
namespace {

using support::ForgeResult;
using support::RunForge;
using support::TempDir;
namespace fs = std::filesystem;

// Runs the glyforge command on files it has just made, damages their bytes, and compares the
// status, stdout and stderr of info with fixed texts. Two tables drive most of it: DamageCases
// holds faults of size, header and file kind, PixelCases holds faults inside images whose headers
// are sound. The parameterized tests take an index into a table, make a file in a temporary
// folder, apply that entry's damage and look for its message. The remaining tests pin the full
// output for a sound file, the result for several files at once, and the JSON form.
constexpr const char* kName = "QB9V30G0.AGI";

// Writes the low 16 bits of the length, low byte first, into the last two of the seven header
// bytes: 15360 is 0x3C00, so byte 5 becomes 0x00 and byte 6 becomes 0x3C. A length above 65535
// does not fit and would lose its upper bits.
void SetRecordedLength(std::string& bytes, std::size_t length) {
  bytes[5] = static_cast<char>(length & 0xFF);
  bytes[6] = static_cast<char>(length >> 8);
}

// The damage works on the path, not on bytes, so that an entry can also delete the file or put a
// folder in its place. The text in says may be just the start of the message, as the test searches
// for it.
struct DamageCase {
  const char* label;
  std::function<void(const fs::path&)> damage;
  const char* says;
};

// The table is a static inside the function, so it is built on first use, whether the test body or
// the name generator asks first, and references into it stay valid.
const std::vector<DamageCase>& DamageCases() {
  static const std::vector<DamageCase> cases = {
      {"Removed", [](const fs::path& p) { fs::remove(p); }, "cannot be found."},
      {"Text", [](const fs::path& p) { support::WriteFile(p, "hello"); },
       "is not an image file (it has no memory-image header)."},
      {"Truncated",
       [](const fs::path& p) {
         std::string b = support::ReadFile(p);
         // Sixty bytes are one whole slot of this file: 256 slots of 60 bytes make 15360, and
         // 15300 remain.
         b.resize(b.size() - 60);
         // With the recorded length brought into line with the file, only the promise of the name
         // is broken, and that message must appear.
         SetRecordedLength(b, b.size() - 7);
         support::WriteFile(p, b);
       },
       "is shorter than its name promises (15300 bytes of images, the name promises 15360)."},
      {"CutShort",
       [](const fs::path& p) {
         std::string b = support::ReadFile(p);
         // Here the header still records 15360 while one byte is gone. The expected text is about
         // the name, so the size must be judged before the recorded length.
         b.resize(b.size() - 1);
         support::WriteFile(p, b);
       },
       "is shorter than its name promises"},
      {"Extended",
       [](const fs::path& p) {
         std::string b = support::ReadFile(p);
         b.resize(b.size() + 60, '\0');
         SetRecordedLength(b, b.size() - 7);
         support::WriteFile(p, b);
       },
       "is longer than its name promises"},
      {"OtherMode",  // a 43-row file of the same characters under a 25-row name
       [](const fs::path& p) {
         std::string b = support::ReadFile(p);
         // 18 words of 2 bytes for each of 256 characters is 9216 bytes after the header.
         b.resize(7 + std::size_t{18} * 2 * 256);
         SetRecordedLength(b, std::size_t{18} * 2 * 256);
         support::WriteFile(p, b);
       },
       "is shorter than its name promises (9216 bytes of images"},
      {"WrongHeaderLength",
       [](const fs::path& p) {
         std::string b = support::ReadFile(p);
         // The file keeps its proper size, so the check gets past the size and reaches the
         // recorded length.
         SetRecordedLength(b, 100);
         support::WriteFile(p, b);
       },
       "is damaged (the header records 100 bytes, the file holds 15360)."},
      {"Zeros",
       [](const fs::path& p) {
         std::string b = support::ReadFile(p);
         // Starting at byte 7 spares the header. Size and recorded length still agree, so the
         // fault is found in the first slot, whose width and height words are now zero.
         std::fill(b.begin() + 7, b.end(), '\0');
         support::WriteFile(p, b);
       },
       "is damaged (slot 0 of layer 0 holds no 8 x 14 image)."},
      {"OneSlotOverwritten",
       [](const fs::path& p) {
         std::string b = support::ReadFile(p);
         // Offset 7 + 65 * 60 = 3907 is the low byte of the width word; 9 is not the width of an
         // 8-pixel box. Slots 0 to 64 stay sound, so the message must name slot 65.
         b[7 + 65 * 60] = 9;  // the width word of the slot of "A"
         support::WriteFile(p, b);
       },
       "is damaged (slot 65 of layer 0 holds no 8 x 14 image)."},
      {"Folder",
       [](const fs::path& p) {
         // The file has to go first, since a folder cannot be created where a file of that name
         // stands.
         fs::remove(p);
         fs::create_directory(p);
       },
       "cannot be read (it is not a regular file)."},
      {"HugeFile",
       [](const fs::path& p) {
         std::string b = support::ReadFile(p);
         // 200000 is more than the 16-bit length field can record, so the header is left alone.
         // The message counts whole files here, 15360 + 7 = 15367, not just the bytes of images.
         b.resize(200000, '\0');
         support::WriteFile(p, b);
       },
       "is longer than its name promises (200000 bytes, the name promises 15367)."},
  };
  return cases;
}

// Uses EXPECT because an ASSERT cannot stand in a function that returns a value; the path comes
// back even when make fails. The file lives only as long as the caller's TempDir.
fs::path MadeFile(const TempDir& dir, const char* name = kName) {
  EXPECT_EQ(RunForge({"make", "-C", dir.path().string(), name}).status, kDone);
  return dir.path() / name;
}

class InfoDamageTest : public ::testing::TestWithParam<std::size_t> {};

// The fault must show twice: on stderr after the path, for scripts and logs, and on stdout in the
// check line of the analysis.
TEST_P(InfoDamageTest, NamesTheFaultAndSaysSoInTheStatus) {
  const DamageCase& c = DamageCases()[GetParam()];
  TempDir dir;
  const fs::path file = MadeFile(dir);
  c.damage(file);
  const ForgeResult result = RunForge({"info", file.string()});
  EXPECT_EQ(result.status, kFailed);
  EXPECT_NE(result.err.find("glyforge: " + file.string() + ": " + c.says), std::string::npos)
      << result.err;
  EXPECT_NE(result.out.find(std::string("  check       ") + c.says), std::string::npos)
      << result.out;
}

// The upper bound must equal the number of entries in DamageCases. An entry added without raising
// it would not run, and a larger bound would index past the end.
INSTANTIATE_TEST_SUITE_P(Files, InfoDamageTest, ::testing::Range<std::size_t>(0, 11),
                         [](const auto& info) {
                           // The label becomes part of the test's name, so it must be unique and
                           // hold just letters, digits and underscores.
                           return std::string(DamageCases()[info.param].label);
                         });

TEST(Info, ShowsTheAnalysisOfASoundFile) {
  TempDir dir;
  const fs::path file = MadeFile(dir, "QBCH2802.AGI");
  const ForgeResult result = RunForge({"info", file.string()});
  EXPECT_EQ(result.status, kDone) << result.err;
  EXPECT_EQ(result.err, "");
  // The numbers hang together: 33 + 48 + 20 = 101 characters, and 101 slots * 2 layers * 63 words
  // * 2 bytes + 7 = 25459. An image fills 34 of the 63 words of its slot.
  EXPECT_EQ(result.out, file.string() +
                            "\n"
                            "  mode        SCREEN 12, 30-ROW (30 text rows), code C\n"
                            "  characters  0-32, 176-223, 236-255 (101 per layer)\n"
                            "  colours     4 Red, 12 Bright Red\n"
                            "  box         8 x 16 pixels, 34 words per image\n"
                            "  slots       101 per layer, 2 layers, 63 words each\n"
                            "  size        25459 bytes\n"
                            "  check       good\n");
}

TEST(Info, AWholeFolderIsGoodOnlyWhenEveryFileIs) {
  TempDir dir;
  ASSERT_EQ(
      RunForge({"make", "-C", dir.path().string(), "QB2V3CGA.AGI", "QB3V3HRC.AGI", "QBSV3004.AGI"})
          .status,
      kDone);
  std::vector<std::string> args{"info"};
  for (const std::string& name : support::FolderNames(dir.path()))
    args.push_back((dir.path() / name).string());
  EXPECT_EQ(RunForge(args).status, kDone);

  support::WriteFile(dir.path() / "QB9V30G0.AGI", "not images");  // a foreign file
  // The bytes are a sound file of another name, yet the expected fault concerns the name itself,
  // which selects no colour.
  support::WriteFile(dir.path() / "QB9V3000.AGI", support::ReadFile(dir.path() / "QB2V3CGA.AGI"));
  args.push_back((dir.path() / "QB9V30G0.AGI").string());
  args.push_back((dir.path() / "QB9V3000.AGI").string());
  // This file is never written. The message expected is about its name, so the name is judged
  // before the file is looked for.
  args.push_back((dir.path() / "NOTES.TXT").string());
  const ForgeResult result = RunForge(args);
  EXPECT_EQ(result.status, kFailed);
  EXPECT_NE(result.err.find("QB9V30G0.AGI: is not an image file"), std::string::npos);
  EXPECT_NE(result.err.find("QB9V3000.AGI: is not a name the maker writes: No color has been "
                            "selected."),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("NOTES.TXT: is not an image file name"), std::string::npos);
  // One line for each of the three bad files; the three sound ones add nothing to stderr.
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 3) << result.err;
}

TEST(Info, JsonHoldsTheAnalysisAndTheCheckOfEveryFile) {
  TempDir dir;
  const fs::path good = MadeFile(dir, "QB92010G.AGI");
  const fs::path cga = MadeFile(dir, "QB2V3CGA.AGI");
  // 100 bytes keep the header but cut the images. The entry must still carry its colours, since
  // the analysis comes from the name.
  support::WriteFile(cga, support::ReadFile(cga).substr(0, 100));
  const ForgeResult result = RunForge({"info", "--json", good.string(), cga.string()});
  EXPECT_EQ(result.status, kFailed);
  const nlohmann::json j = nlohmann::json::parse(result.out);
  ASSERT_EQ(j.size(), 2U);
  EXPECT_EQ(j[0]["file"], good.string());
  EXPECT_EQ(j[0]["good"], true);
  EXPECT_TRUE(j[0]["fault"].is_null());
  EXPECT_EQ(j[0]["mode"]["code"], "9");
  EXPECT_EQ(j[0]["mode"]["textRows"], 25);
  EXPECT_EQ(j[0]["ranges"], nlohmann::json::array({2}));
  EXPECT_EQ(j[0]["runs"], nlohmann::json::parse("[[32, 127]]"));
  EXPECT_EQ(j[0]["colours"], nlohmann::json::parse(R"([{"number": 1, "name": "Blue"},
      {"number": 15, "name": "High-intensity White"}])"));
  EXPECT_EQ(j[0]["box"], nlohmann::json::parse(R"({"width": 8, "height": 14})"));
  EXPECT_EQ(j[0]["imageWords"], 30);
  EXPECT_EQ(j[0]["slotWords"], 30);
  EXPECT_EQ(j[0]["slots"], 96);
  EXPECT_EQ(j[0]["layers"], 2);
  // 7 + 2 layers * 30 words * 96 slots * 2 bytes = 11527.
  EXPECT_EQ(j[0]["size"], 7 + 2 * 30 * 96 * 2);
  EXPECT_EQ(j[1]["good"], false);
  EXPECT_EQ(j[1]["colours"][0]["number"], 15);
  EXPECT_NE(j[1]["fault"].get<std::string>().find("shorter"), std::string::npos);
}

// Images the maker's capture cannot write, behind sound headers: each is named by its first
// wrong slot, layer, character and pixel.
struct PixelCase {
  const char* label;
  const char* made;  // the file made, then damaged and saved as `name`
  const char* name;
  std::function<void(std::string&)> damage;
  const char* says;
  const char* wrong;  // the "wrong" object of --json
};

// Byte `at` of the image in slot `slot` (one layer): the 7 header bytes, the slot's words.
char& SlotByte(std::string& b, int slotWords, int slot, int at) {
  // Bytes 0 to 3 of a slot are its width and height words, so pixels start at 4: slot 65 of 30
  // words gives 7 + 3900 + 4 = 3911. A later layer needs its own offset, as the SecondLayer case
  // computes.
  return b[7 + static_cast<std::size_t>(slot) * slotWords * 2 + at];
}

// Each entry leaves size, header and slot dimensions valid, so that only the check of pixels can
// object. OtherColoursImages changes no byte: saving under another name is the damage. In
// SecondLayer, 96 slots of the first layer are skipped, and 0x18 sets pixels 3 and 4 in plane 0
// alone, giving colour 1, which is right for the first layer but not for the second.
const std::vector<PixelCase>& PixelCases() {
  static const std::vector<PixelCase> cases = {
      // Colour-15 images under the name of a colour-10 file. Character 1's face starts in row 2.
      {"OtherColoursImages", "QB9V300G.AGI", "QB9V30G0.AGI", [](std::string&) {},
       "is damaged (slot 1 of layer 0 (character 1): pixel (1, 2) is colour 15, the layer's "
       "colour is 10).",
       R"({"layer": 0, "slot": 1, "character": 1, "expected": 10, "padding": false, "x": 1,
           "y": 2, "found": 15})"},
      // Colour 10 is planes 1 and 3; a bit in plane 0 makes pixel 0 of row 0 of "A" colour 11.
      {"PlaneTheColourLacks", "QB9V30G0.AGI", "QB9V30G0.AGI",
       [](std::string& b) { SlotByte(b, 30, 65, 4) = static_cast<char>(0x80); },
       "is damaged (slot 65 of layer 0 (character 65): pixel (0, 0) is colour 1, the layer's "
       "colour is 10).",
       R"({"layer": 0, "slot": 65, "character": 65, "expected": 10, "padding": false, "x": 0,
           "y": 0, "found": 1})"},
      // A 9-pixel row takes two bytes; the second's last seven bits pad it.
      {"PaddingBitOfARow", "QB3V3HRC.AGI", "QB3V3HRC.AGI",
       [](std::string& b) { SlotByte(b, 16, 32, 4 + 3 * 2 + 1) = 0x01; },
       "is damaged (slot 32 of layer 0 (character 32): padding bit 15 of row 3, past the box's "
       "width, is set).",
       R"({"layer": 0, "slot": 32, "character": 32, "expected": 1, "padding": true, "x": 15,
           "y": 3})"},
      // A CGA slot is 11 words, its image 6: the five after it are filler.
      {"FillerWordOfASlot", "QB2V3CGA.AGI", "QB2V3CGA.AGI",
       [](std::string& b) { SlotByte(b, 11, 200, 2 * 8) = 0x40; },
       "is damaged (slot 200 of layer 0 (character 200): word 8 of the slot, past the image, "
       "is not zero).",
       R"({"layer": 0, "slot": 200, "character": 200, "expected": 1, "padding": true,
           "word": 8})"},
      // The second layer is checked against its own colour: plane 0 of row 0 of "!".
      {"SecondLayer", "QB92010G.AGI", "QB92010G.AGI",
       [](std::string& b) { b[7 + (96 + 1) * 60 + 4] = 0x18; },
       "is damaged (slot 1 of layer 1 (character 33): pixel (3, 0) is colour 1, the layer's "
       "colour is 15).",
       R"({"layer": 1, "slot": 1, "character": 33, "expected": 15, "padding": false, "x": 3,
           "y": 0, "found": 1})"},
  };
  return cases;
}

class InfoPixelTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(InfoPixelTest, NamesTheFirstWrongPixel) {
  const PixelCase& c = PixelCases()[GetParam()];
  // Two folders keep the file as made apart from the damaged copy, which may bear a different
  // name.
  TempDir made, dir;
  std::string bytes = support::ReadFile(MadeFile(made, c.made));
  c.damage(bytes);
  const fs::path file = dir.path() / c.name;
  support::WriteFile(file, bytes);
  const ForgeResult text = RunForge({"info", file.string()});
  EXPECT_EQ(text.status, kFailed);
  EXPECT_NE(text.err.find(file.string() + ": " + c.says), std::string::npos) << text.err;
  const ForgeResult json = RunForge({"info", "--json", file.string()});
  EXPECT_EQ(json.status, kFailed);
  const nlohmann::json j = nlohmann::json::parse(json.out);
  EXPECT_EQ(j[0]["good"], false);
  // The whole object is compared, so a key too many fails as well: a padding fault has no "found",
  // and a filler fault gives "word" in place of "x" and "y".
  EXPECT_EQ(j[0]["wrong"], nlohmann::json::parse(c.wrong)) << j[0]["wrong"].dump();
}

// The bound is the number of entries in PixelCases and must grow with it.
INSTANTIATE_TEST_SUITE_P(Images, InfoPixelTest, ::testing::Range<std::size_t>(0, 5),
                         [](const auto& info) {
                           return std::string(PixelCases()[info.param].label);
                         });

// Random pixels behind the headers of a sound file are never good, in any mode.
TEST(Info, RandomPixelsBehindSoundHeadersAreNeverGood) {
  // A fixed seed makes each run write the same bytes, so a failure can be repeated. It carries on
  // from file to file.
  std::uint32_t seed = 12345;
  for (const char* name : {"QB2V3CGA.AGI", "QB3V3HRC.AGI", "QB9V30G0.AGI", "QBSV3004.AGI"}) {
    TempDir dir;
    const fs::path file = MadeFile(dir, name);
    std::string bytes = support::ReadFile(file);
    // Bytes per slot, two for each word: 11, 16, 30 and 33 words.
    const std::size_t slotBytes = std::string_view(name) == "QB2V3CGA.AGI"   ? 22
                                  : std::string_view(name) == "QB3V3HRC.AGI" ? 32
                                  : std::string_view(name) == "QB9V30G0.AGI" ? 60
                                                                             : 66;
    // Skips the file header and the first four bytes of each slot, its width and height. Were they
    // overwritten, the check would stop at the dimensions and never reach the pixels.
    for (std::size_t at = 7; at < bytes.size(); ++at)
      if ((at - 7) % slotBytes >= 4) {
        // The unsigned arithmetic wraps at 32 bits by design. The top byte is taken because the
        // low bits of such a generator repeat after short periods.
        seed = seed * 1664525U + 1013904223U;
        bytes[at] = static_cast<char>(seed >> 24);
      }
    support::WriteFile(file, bytes);
    const ForgeResult result = RunForge({"info", file.string()});
    EXPECT_EQ(result.status, kFailed) << name;
    // In the one-plane modes a random bit inside the box is still a possible pixel, 0 or 1; there
    // the filler words of the CGA slot and the padding bits of the HRC rows give the damage away,
    // already in slot 0.
    EXPECT_NE(result.err.find("is damaged (slot 0 of layer 0 (character 0)"), std::string::npos)
        << result.err;
  }
}

}  // namespace
}  // namespace forge
