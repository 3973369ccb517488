// Running the file-management routines on a headless PC: a maker whose file list names the
// given files, and image files made by the maker's own capture.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "imagefile/file_name.h"
#include "maker/maker.h"
#include "support/scenario.h"

namespace maker::testing {

// A maker and the PC it ran on; the maker's state can be read after the run.
struct ManageRun {
  std::unique_ptr<support::Scenario> scenario;
  std::unique_ptr<Maker> maker;

  const pc::Display& display() const { return scenario->display(); }
  bool waiting() const { return scenario->waiting; }
  bool ended() const { return scenario->ended; }
};

struct ManageSetup {
  std::filesystem::path directory;
  std::string keys;
  pc::Adapter adapter = pc::Adapter::All;
  bool noGraphics = false;
  std::vector<std::string> imageFiles;  // made by the capture before the routine runs
  std::vector<FileEntry> listed;        // the file list, in listing order
};

inline FileEntry Listed(const std::string& nameCode, std::int32_t size = 0,
                        const std::string& date = "12-22-26") {
  FileEntry e;
  e.nameCode = Fixed(nameCode, 6);
  e.fileSize = size;
  e.fileDate = Fixed(date, 8);
  return e;
}

inline void SetFileList(Manage& g, const std::vector<FileEntry>& entries) {
  g.fileList.assign(1, FileEntry{});
  for (const FileEntry& e : entries) g.fileList.push_back(e);
  g.fileList[0].order = static_cast<std::int16_t>(entries.size());
  if (!entries.empty()) SortFileList(g);
  g.fileListReady = !entries.empty();
}

// Writes the image file a name describes, as the maker writes it.
inline void MakeFile(pc::Machine& pc, const std::string& name) {
  const auto contents = imagefile::ReadFileName(name);
  ASSERT_TRUE(contents.has_value()) << name;
  EXPECT_EQ(MakeImageFile(pc, *contents), name);
}

inline ManageRun RunManage(const ManageSetup& setup, const std::function<void(Maker&)>& routine) {
  ManageRun run;
  support::ScenarioOptions o;
  o.directory = setup.directory;
  o.keys = setup.keys;
  o.adapter = setup.adapter;
  std::unique_ptr<Maker> maker;
  run.scenario = support::RunScenario(o, [&](pc::Machine& pc) {
    maker = std::make_unique<Maker>(Maker{pc, {}, {}, {}});
    Shell& s = maker->shell;
    s.noGraphics = setup.noGraphics;
    s.arrowSymbols = "\x19 \x1A \x1B \x18";  // ↓ → ← ↑
    s.enterSymbol = "\x11\xC4\xD9";          // ◄─┘
    for (const std::string& name : setup.imageFiles) MakeFile(pc, name);
    SetFileList(maker->manage, setup.listed);
    routine(*maker);
  });
  run.maker = std::move(maker);
  return run;
}

// The list position of a name code in a sorted list.
inline int PositionOf(const Manage& g, std::string_view nameCode) {
  for (int p = 1; p <= FileCount(g); ++p)
    if (FileNameAt(g, p) == "QB" + std::string(nameCode) + ".AGI") return p;
  return 0;
}

}  // namespace maker::testing
