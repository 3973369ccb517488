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

#include "maker/maker.h"
#include "services/glyphs.h"
#include "support/scenario.h"
#include "viewer/viewer.h"

namespace viewer_test {

struct DemoFile {
  std::string_view name;
  int gridRow;  // the maker's mode row: 3 "2", 4 "3", 5 "9", 6 "P", 7 "C", 8 "S"
  int colour;   // 0 for the one-colour modes
};

inline constexpr std::array<DemoFile, 10> kDemoFiles{{
    {"QB2V3CGA.AGI", 3, 0},  {"QB3V3HRC.AGI", 4, 0},  {"QB9V300G.AGI", 5, 15},
    {"QB9V30G0.AGI", 5, 10}, {"QBPV300G.AGI", 6, 15}, {"QBPV3080.AGI", 6, 9},
    {"QBCV300G.AGI", 7, 15}, {"QBCV3001.AGI", 7, 11}, {"QBSV300G.AGI", 8, 15},
    {"QBSV3004.AGI", 8, 13},
}};

inline const DemoFile& DemoFileNamed(std::string_view name) {
  for (const DemoFile& f : kDemoFiles)
    if (f.name == name) return f;
  ADD_FAILURE() << "no demonstration file " << name;
  return kDemoFiles[0];
}

// Write one demonstration file into dir the way a user makes it: all seven ranges, one
// colour, captured and saved by the maker.
inline void MakeDemoFile(const std::filesystem::path& dir, std::string_view name) {
  const DemoFile& f = DemoFileNamed(name);
  support::ScenarioOptions o;
  o.directory = dir;
  o.keys = "\"N\"";  // no review afterwards
  auto s = support::RunScenario(o, [&](services::Machine& pc) {
    maker::Maker m{pc, {}, {}, {}};
    maker::Create& c = m.create;
    c.selectedModeRow = f.gridRow;
    for (int r = 1; r <= 7; ++r) c.rangeChosen[static_cast<std::size_t>(f.gridRow)][r] = true;
    c.charCount = 256;
    c.colourMode = f.colour != 0;
    c.colourGridTop = 0;
    if (f.colour != 0) {
      c.colourChosen[static_cast<std::size_t>((f.colour - 1) % 8)]
                    [static_cast<std::size_t>((f.colour - 1) / 8)] = true;
      c.drawColour = f.colour;
    }
    c.currentFileName = maker::BuildFileName(m);
    ASSERT_EQ(c.currentFileName, name);
    maker::EnterImageMode(m);
    std::int16_t declined = 0;
    maker::CreateImageFile(m, declined);
  });
  ASSERT_TRUE(std::filesystem::exists(dir / name)) << name;
}

inline void MakeDemoFiles(const std::filesystem::path& dir,
                          std::initializer_list<std::string_view> names) {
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
  const services::Display& display() const { return scenario->display(); }
};

inline support::ScenarioOptions ViewerOptions(const std::filesystem::path& dir,
                                              std::string keys) {
  support::ScenarioOptions o;
  o.directory = dir;
  o.keys = std::move(keys);
  o.program = "glyviewr";
  return o;
}

inline ViewerRun RunParts(const support::ScenarioOptions& o,
                          const std::function<void(viewer::Viewer&)>& body) {
  ViewerRun run;
  run.scenario = support::RunScenario(o, [&](services::Machine& pc) {
    run.viewer = std::make_unique<viewer::Viewer>(viewer::Viewer{pc});
    body(*run.viewer);
  });
  return run;
}

// The whole program.
inline std::unique_ptr<support::Scenario> RunWholeViewer(const support::ScenarioOptions& o) {
  return support::RunScenario(o, [](services::Machine& pc) { viewer::RunViewer(pc); });
}


// How many pixels of the glyph of `code`, placed at (x, y), differ from what the screen shows
// there, over the first `columns` columns and `rows` rows of the cell. `on` and `off` are the attributes expected
// for set and clear glyph pixels.
inline int GlyphMismatches(const services::Display& d, const services::Font& font,
                           std::uint8_t code, int x, int y, int on, int off,
                           int columns = -1, int rows = -1) {
  if (columns < 0) columns = font.width;
  if (rows < 0) rows = font.height;
  int mismatches = 0;
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < columns; ++col)
      if (services::PixelAt(d, x + col, y + row) != (font.Pixel(code, col, row) ? on : off)) ++mismatches;
  return mismatches;
}

}  // namespace viewer_test
