// Running the viewer, or parts of it, on a headless machine; and the demonstration files,
// made by the maker's own capture code.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "imagefile/file_name.h"
#include "maker/create/create.h"
#include "pc/display/glyphs.h"
#include "support/scenario.h"
#include "viewer/viewer.h"

namespace viewer_test {

// The ten demonstration files: one layer of all 256 characters each.
inline constexpr std::array<std::string_view, 10> kDemoFiles{{
    "QB2V3CGA.AGI",
    "QB3V3HRC.AGI",
    "QB9V300G.AGI",
    "QB9V30G0.AGI",
    "QBPV300G.AGI",
    "QBPV3080.AGI",
    "QBCV300G.AGI",
    "QBCV3001.AGI",
    "QBSV300G.AGI",
    "QBSV3004.AGI",
}};

// Write one demonstration file into dir the way a user makes it: the maker captures what its
// name records and saves it under that name.
inline void MakeDemoFile(const std::filesystem::path& dir, std::string_view name) {
  const std::optional<imagefile::NameContents> contents = imagefile::ReadFileName(name);
  ASSERT_TRUE(contents.has_value()) << name;
  support::ScenarioOptions o;
  o.directory = dir;
  auto s = support::RunScenario(
      o, [&](pc::Machine& pc) { EXPECT_EQ(maker::MakeImageFile(pc, *contents), name); });
  ASSERT_TRUE(s->ended);
  ASSERT_TRUE(std::filesystem::exists(dir / name)) << name;
}

inline void MakeDemoFiles(const std::filesystem::path& dir,
                          const std::vector<std::string_view>& names) {
  for (std::string_view n : names) MakeDemoFile(dir, n);
}

// A file with the given bytes.
inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A run of the viewer's parts: `body` gets a Viewer on the scenario's machine, which the test
// can read afterwards.
struct ViewerRun {
  std::unique_ptr<support::Scenario> scenario;
  std::unique_ptr<viewer::Viewer> viewer;
  const pc::Display& display() const { return scenario->display(); }
};

inline support::ScenarioOptions ViewerOptions(const std::filesystem::path& dir, std::string keys) {
  support::ScenarioOptions o;
  o.directory = dir;
  o.keys = std::move(keys);
  o.program = "glyviewr";
  return o;
}

inline ViewerRun RunParts(const support::ScenarioOptions& o,
                          const std::function<void(viewer::Viewer&)>& body) {
  ViewerRun run;
  run.scenario = support::RunScenario(o, [&](pc::Machine& pc) {
    run.viewer = std::make_unique<viewer::Viewer>(viewer::Viewer{pc});
    body(*run.viewer);
  });
  return run;
}

// The whole program.
inline std::unique_ptr<support::Scenario> RunWholeViewer(const support::ScenarioOptions& o) {
  return support::RunScenario(o, [](pc::Machine& pc) { viewer::RunViewer(pc); });
}

// How many pixels of the glyph of `code`, placed at (x, y), differ from what the screen shows
// there. `on` and `off` are the attributes expected for set and clear glyph pixels; the
// columns from firstColumn and the rows above `rows` are compared.
inline int GlyphMismatches(const pc::Display& d, const pc::Font& font, std::uint8_t code, int x,
                           int y, int on, int off, int firstColumn = 0, int rows = -1) {
  if (rows < 0) rows = font.height;
  int mismatches = 0;
  for (int row = 0; row < rows; ++row)
    for (int col = firstColumn; col < font.width; ++col)
      if (pc::PixelAt(d, x + col, y + row) != (font.Pixel(code, col, row) ? on : off)) ++mismatches;
  return mismatches;
}

}  // namespace viewer_test
