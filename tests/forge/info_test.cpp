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

constexpr const char* kName = "QB9V30G0.AGI";

void SetRecordedLength(std::string& bytes, std::size_t length) {
  bytes[5] = static_cast<char>(length & 0xFF);
  bytes[6] = static_cast<char>(length >> 8);
}

struct DamageCase {
  const char* label;
  std::function<void(const fs::path&)> damage;
  const char* says;
};

const std::vector<DamageCase>& DamageCases() {
  static const std::vector<DamageCase> cases = {
      {"Removed", [](const fs::path& p) { fs::remove(p); }, "cannot be found."},
      {"Text", [](const fs::path& p) { support::WriteFile(p, "hello"); },
       "is not an image file (it has no memory-image header)."},
      {"Truncated",
       [](const fs::path& p) {
         std::string b = support::ReadFile(p);
         b.resize(b.size() - 60);
         SetRecordedLength(b, b.size() - 7);
         support::WriteFile(p, b);
       },
       "is shorter than its name promises (15300 bytes of images, the name promises 15360)."},
      {"CutShort",
       [](const fs::path& p) {
         std::string b = support::ReadFile(p);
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
         b.resize(7 + 18 * 2 * 256);
         SetRecordedLength(b, 18 * 2 * 256);
         support::WriteFile(p, b);
       },
       "is shorter than its name promises (9216 bytes of images"},
      {"WrongHeaderLength",
       [](const fs::path& p) {
         std::string b = support::ReadFile(p);
         SetRecordedLength(b, 100);
         support::WriteFile(p, b);
       },
       "is damaged (the header records 100 bytes, the file holds 15360)."},
      {"Zeros",
       [](const fs::path& p) {
         std::string b = support::ReadFile(p);
         std::fill(b.begin() + 7, b.end(), '\0');
         support::WriteFile(p, b);
       },
       "is damaged (slot 0 of layer 0 holds no 8 x 14 image)."},
      {"OneSlotOverwritten",
       [](const fs::path& p) {
         std::string b = support::ReadFile(p);
         b[7 + 65 * 60] = 9;  // the width word of the slot of "A"
         support::WriteFile(p, b);
       },
       "is damaged (slot 65 of layer 0 holds no 8 x 14 image)."},
      {"Folder",
       [](const fs::path& p) {
         fs::remove(p);
         fs::create_directory(p);
       },
       "cannot be read (it is not a regular file)."},
      {"HugeFile",
       [](const fs::path& p) {
         std::string b = support::ReadFile(p);
         b.resize(200000, '\0');
         support::WriteFile(p, b);
       },
       "is longer than its name promises (200000 bytes, the name promises 15367)."},
  };
  return cases;
}

fs::path MadeFile(const TempDir& dir, const char* name = kName) {
  EXPECT_EQ(RunForge({"make", "-C", dir.path().string(), name}).status, kDone);
  return dir.path() / name;
}

class InfoDamageTest : public ::testing::TestWithParam<std::size_t> {};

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

INSTANTIATE_TEST_SUITE_P(Files, InfoDamageTest, ::testing::Range<std::size_t>(0, 11),
                         [](const auto& info) { return std::string(DamageCases()[info.param].label); });

TEST(Info, ShowsTheAnalysisOfASoundFile) {
  TempDir dir;
  const fs::path file = MadeFile(dir, "QBCH2802.AGI");
  const ForgeResult result = RunForge({"info", file.string()});
  EXPECT_EQ(result.status, kDone) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, file.string() + "\n"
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
  ASSERT_EQ(RunForge({"make", "-C", dir.path().string(), "QB2V3CGA.AGI", "QB3V3HRC.AGI",
                      "QBSV3004.AGI"})
                .status,
            kDone);
  std::vector<std::string> args{"info"};
  for (const std::string& name : support::FolderNames(dir.path()))
    args.push_back((dir.path() / name).string());
  EXPECT_EQ(RunForge(args).status, kDone);

  support::WriteFile(dir.path() / "QB9V30G0.AGI", "not images");  // a foreign file
  support::WriteFile(dir.path() / "QB9V3000.AGI", support::ReadFile(dir.path() / "QB2V3CGA.AGI"));
  args.push_back((dir.path() / "QB9V30G0.AGI").string());
  args.push_back((dir.path() / "QB9V3000.AGI").string());
  args.push_back((dir.path() / "NOTES.TXT").string());
  const ForgeResult result = RunForge(args);
  EXPECT_EQ(result.status, kFailed);
  EXPECT_NE(result.err.find("QB9V30G0.AGI: is not an image file"), std::string::npos);
  EXPECT_NE(result.err.find("QB9V3000.AGI: is not a name the maker writes: No color has been "
                            "selected."),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("NOTES.TXT: is not an image file name"), std::string::npos);
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 3) << result.err;
}

TEST(Info, JsonHoldsTheAnalysisAndTheCheckOfEveryFile) {
  TempDir dir;
  const fs::path good = MadeFile(dir, "QB92010G.AGI");
  const fs::path cga = MadeFile(dir, "QB2V3CGA.AGI");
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
  EXPECT_EQ(j[0]["size"], 7 + 2 * 30 * 96 * 2);
  EXPECT_EQ(j[1]["good"], false);
  EXPECT_EQ(j[1]["colours"][0]["number"], 15);
  EXPECT_NE(j[1]["fault"].get<std::string>().find("shorter"), std::string::npos);
}

}  // namespace
}  // namespace forge
