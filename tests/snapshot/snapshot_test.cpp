// Snapshots: the JSON fields a test reads and the PNG at the mode's native size.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "hosts/headless/headless.h"
#include "pc/display/display.h"
#include "pc/machine.h"
#include "snapshot/snapshot.h"
#include "support/scenario.h"

namespace snapshot {
namespace {

// A two-row, three-column screen with known cells, colours and cursor.
pc::Display SmallDisplay() {
  pc::Display d;
  d.mode = 9;
  d.rows = 2;
  d.columns = 3;
  // Cells are character, foreground and background, row by row. The third has foreground 16 + 4,
  // to show that the JSON keeps only the colour digit 4.
  d.text = {pc::Cell{'A', 15, 1}, pc::Cell{0x01, 10, 0}, pc::Cell{0xB0, 16 + 4, 7},  // ☺ and ░
            pc::Cell{' ', 7, 0},  pc::Cell{'z', 0, 12},  pc::Cell{'"', 9, 3}};
  d.cursorRow = 2;
  d.cursorColumn = 3;
  d.cursorVisible = true;
  // A grey ramp makes each palette entry tell its own index: 10 gives #aaaaaa.
  for (std::uint32_t i = 0; i < 16; ++i) d.rgb[i] = i * 0x111111;
  return d;
}

TEST(SnapshotJson, HoldsEveryFieldOfTheScreen) {
  // Parsing the text again also proves the escaping, since one cell holds a double quote.
  const auto json = nlohmann::json::parse(SnapshotJson(SmallDisplay(), {"glyviewr", 3723.5}));
  EXPECT_EQ(json["program"], "glyviewr");
  EXPECT_EQ(json["screen"], 9);
  EXPECT_EQ(json["rows"], 2);
  EXPECT_EQ(json["columns"], 3);
  EXPECT_DOUBLE_EQ(json["time"].get<double>(), 3723.5);
  EXPECT_EQ(json["cursor"], (nlohmann::json{{"row", 2}, {"column", 3}, {"visible", true}}));
  // The characters come out as Unicode, one string a row: 0x01 as U+263A and 0xB0 as U+2591.
  EXPECT_EQ(json["text"], (nlohmann::json{"A\u263A\u2591", " z\""}));
  // One hex digit stands for each cell: 15, 10 and 20 become "fa4", and the second row's 7, 0 and
  // 9 become "709".
  EXPECT_EQ(json["foreground"], (nlohmann::json{"fa4", "709"}));
  EXPECT_EQ(json["background"], (nlohmann::json{"107", "0c3"}));
  ASSERT_EQ(json["palette"].size(), 16u);
  EXPECT_EQ(json["palette"][0], "#000000");
  EXPECT_EQ(json["palette"][10], "#aaaaaa");
  EXPECT_EQ(json["palette"][15], "#ffffff");
  // The count fails when a field is added, so a new one needs its own check above.
  EXPECT_EQ(json.size(), 10u);
}

TEST(SnapshotJson, MonochromeColoursAreThoseTheMonitorShows) {
  pc::Display d;
  pc::InitDisplay(d, pc::Adapter::Hercules);
  // Expected is what the monitor shows, not the numbers set: 7 on 1 and 1 on 4 both read as 7 on
  // 0, 11 on 1 and 9 on 0 as 15 on 0, and only 0 on 7 gets a lit background.
  const std::pair<int, int> attributes[] = {{7, 1}, {11, 1}, {0, 7}, {0, 0}, {1, 4}, {9, 0}};
  for (const auto& [fg, bg] : attributes) {
    pc::SetColor(d, fg, bg);
    pc::PrintText(d, "x");
  }
  const auto json = nlohmann::json::parse(SnapshotJson(d, {"glystart", 0}));
  const std::string fg = json["foreground"][0], bg = json["background"][0];
  // Only the six printed cells are compared; the rest of the row is left out.
  EXPECT_EQ(fg.substr(0, 6), "7f007f");
  EXPECT_EQ(bg.substr(0, 6), "007000");
  EXPECT_EQ(json["palette"][7], "#aaaaaa");
  EXPECT_EQ(json["palette"][15], "#ffffff");
}

// A size of 0 x 0 means that the file could not be read.
struct PngSize {
  png_uint_32 width = 0, height = 0;
  std::uint32_t firstPixel = 0;
};

PngSize ReadPng(const std::filesystem::path& file) {
  PngSize size;
  png_image image{};
  // libpng's simplified API needs the structure zeroed and its version set before the first call.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return size;
  image.format = PNG_FORMAT_RGB;
  // PNG_IMAGE_SIZE works from the format, so the format has to be set first; RGB takes three bytes
  // a pixel.
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks for tightly packed rows. The size is filled in only after this
  // succeeds, so a file with a good header but damaged pixels still gives 0 x 0.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return size;
  size.width = image.width;
  size.height = image.height;
  size.firstPixel = (pixels[0] << 16) | (pixels[1] << 8) | pixels[2];
  return size;
}

TEST(Snapshot, WritesPngAtTheNativeSizeAndJson) {
  support::TempDir dir;
  pc::Display display;
  pc::InitDisplay(display, pc::Adapter::All);
  // The folder "shots" does not exist yet; writing the snapshot has to create it.
  WriteSnapshot(dir.path() / "shots", "menu", display, {"glystart", 43200});
  const PngSize png = ReadPng(dir.path() / "shots" / "menu.png");
  EXPECT_EQ(png.width, static_cast<png_uint_32>(display.width));
  EXPECT_EQ(png.height, static_cast<png_uint_32>(display.height));
  std::ifstream json(dir.path() / "shots" / "menu.json");
  EXPECT_EQ(nlohmann::json::parse(json)["rows"], display.rows);
}

// A folder the program makes itself (and its missing parents) takes its snapshots whatever
// the umask: 0277 would make it read-only. A folder that exists keeps its permissions.
TEST(Snapshot, FoldersMadeUnderAStrictUmaskAreTheOwnersToWrite) {
  support::TempDir dir;
  const auto kept = dir.path() / "kept";
  std::filesystem::create_directory(kept);
  // 0740 differs from the 0700 expected of new folders, so any change to this folder would show.
  std::filesystem::permissions(
      kept, std::filesystem::perms::owner_all | std::filesystem::perms::group_read);
  // The umask belongs to the whole process, so it is put back before the first expectation. Under
  // it an ordinary mkdir gives 0777 & ~0277 = 0500, in which the owner could not create the next
  // folder down.
  const mode_t before = ::umask(0277);
  // The trailing slash leaves the path's last component empty, and "shots" must still be made with
  // the right permissions.
  const std::error_code made = MakeOwnFolder(dir.path() / "new" / "shots/");
  const std::error_code existing = MakeOwnFolder(kept);
  WriteSnapshot(dir.path() / "other" / "shots", "menu", SmallDisplay(), {"glystart", 0});
  ::umask(before);
  // An error_code that converts to false means success.
  EXPECT_FALSE(made) << made.message();
  EXPECT_FALSE(existing) << existing.message();
  using std::filesystem::perms;
  const auto permsOf = [&](const char* a, const char* b = nullptr) {
    const auto path = b != nullptr ? dir.path() / a / b : dir.path() / a;
    return std::filesystem::status(path).permissions();
  };
  EXPECT_EQ(permsOf("new"), perms::owner_all);
  EXPECT_EQ(permsOf("new", "shots"), perms::owner_all);
  EXPECT_EQ(permsOf("other", "shots"), perms::owner_all);
  EXPECT_EQ(permsOf("kept"), perms::owner_all | perms::group_read);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "other" / "shots" / "menu.png"));
}

TEST(Snapshot, UnwritableFolderIsAClearError) {
  support::TempDir dir;
  // The temporary stream is destroyed at the end of the statement, so the file is written and
  // closed before it is used as a parent folder.
  std::ofstream(dir.path() / "plain-file") << "x";
  const auto folder = dir.path() / "plain-file" / "shots";
  try {
    WriteSnapshot(folder, "menu", SmallDisplay(), {"glystart", 0});
    FAIL() << "wrote into a file";
  } catch (const std::runtime_error& e) {
    // The message must name the folder, so the user learns which path failed.
    EXPECT_NE(std::string(e.what()).find(folder.string()), std::string::npos) << e.what();
  }
}

TEST(Snapshot, SnapTokenIsTakenAtTheNextEmptyLookAfterItsKeys) {
  support::TempDir dir;
  hosts::headless::HeadlessHost host;
  pc::MachineOptions options;
  // The snapshot token stands between the two keys, so it is reached only after "a" has been
  // taken.
  options.keys = pc::ParseKeyScript("\"a\" snap:after-a \"b\"");
  options.snapshots = SnapshotsInto(dir.path());
  options.program = "glyviewr";
  pc::Machine pc(host, std::move(options));
  EXPECT_EQ(pc.WaitKey(), "a");
  // Taking "a" does not take the snapshot yet. The program can thus react to the key first, and
  // the picture shows the result.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "after-a.json"));
  // The second WaitKey first looks and finds no key, which is when the snapshot is taken; then it
  // gets "b".
  EXPECT_EQ(pc.WaitKey(), "b");
  std::ifstream json(dir.path() / "after-a.json");
  ASSERT_TRUE(json.good());
  EXPECT_EQ(nlohmann::json::parse(json)["program"], "glyviewr");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "after-a.png"));
}

}  // namespace
}  // namespace snapshot
