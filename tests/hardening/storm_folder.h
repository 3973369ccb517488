// The folder a storm or a fault runs in: the package's own files, valid image files made by
// the maker's capture, damaged and mismatched ones, a folder named like an image file and a
// file DOS cannot see; and the check that a run left in it only what it may.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "imagefile/file_name.h"
#include "maker/create/create.h"
#include "support/scenario.h"

namespace hardening {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Image files exactly as the maker writes them, each made once.
class MakerImages {
 public:
  const std::string& Of(std::string_view name) {
    if (auto at = made_.find(name); at != made_.end()) return at->second;
    const support::TempDir dir;
    std::string written;
    if (const auto contents = imagefile::ReadFileName(name)) {
      support::ScenarioOptions o;
      o.directory = dir.path();
      support::RunScenario(o,
                           [&](pc::Machine& pc) { written = maker::MakeImageFile(pc, *contents); });
    }
    return made_
        .emplace(std::string(name), written.empty() ? std::string() : ReadAll(dir.path() / written))
        .first->second;
  }

 private:
  std::map<std::string, std::string, std::less<>> made_;
};

inline bool IsImageFileName(std::string_view name) {
  return imagefile::ReadFileName(name).has_value();
}

// Every entry of a folder: a file's bytes, or nullopt for a folder.
using FolderState = std::map<std::string, std::optional<std::string>>;

inline FolderState ReadFolder(const fs::path& dir) {
  FolderState state;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory())
      state[name] = std::nullopt;
    else
      state[name] = ReadAll(entry.path());
  }
  return state;
}

// The demonstration files, the viewer's way in; with some of them spoilt.
inline constexpr std::string_view kDemoFiles[] = {"QB2V3CGA.AGI", "QB9V300G.AGI", "QBPV300G.AGI",
                                                  "QBPV3080.AGI", "QBCV300G.AGI", "QBSV300G.AGI"};

// A folder with every kind of file a user may leave beside the programs.
inline void FillStormFolder(const fs::path& dir, MakerImages& images) {
  for (const auto& entry : fs::directory_iterator(fs::path(GLYFORGE_SOURCE_DIR) / "disk"))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), dir / entry.path().filename());
  for (const std::string_view name : kDemoFiles) WriteAll(dir / std::string(name), images.Of(name));
  for (const std::string_view name : {"QB210CGA.AGI", "QB91000G.AGI", "QBS02880.AGI"})
    WriteAll(dir / std::string(name), images.Of(name));

  const std::string colour = images.Of("QBCV300G.AGI");
  WriteAll(dir / "QBCV3001.AGI", colour.substr(0, colour.size() / 3));  // cut short
  WriteAll(dir / "QBSV3004.AGI", images.Of("QBPV300G.AGI"));            // another mode
  WriteAll(dir / "QB3V3HRC.AGI", images.Of("QB2V3CGA.AGI") + std::string(40, '\0'));  // longer
  std::string foreign = images.Of("QB91000G.AGI");
  foreign[0] = 'M';
  WriteAll(dir / "QB9V0001.AGI", foreign);  // no magic byte
  std::string scrambled = images.Of("QB91000G.AGI");
  for (std::size_t i = 7; i < scrambled.size(); i += 5) scrambled[i] = static_cast<char>(0xFF);
  WriteAll(dir / "QB91000F.AGI", scrambled);                  // bad slot sizes
  WriteAll(dir / "QBP00001.AGI", "");                         // empty
  WriteAll(dir / "qb2v1cga.agi", images.Of("QB2V1CGA.AGI"));  // lower case
  fs::create_directory(dir / "QB9V30G0.AGI");                 // a folder
  WriteAll(dir / "Read me, a long name.txt", "not a DOS name");
}

// What a run may leave: every file the folder held, unchanged or (an image file) written
// again as the maker writes it, or deleted (image files only, which the user was asked to
// confirm); new image files exactly as the maker writes them; nothing else.
inline std::vector<std::string> UnexpectedChanges(const FolderState& before,
                                                  const FolderState& after, MakerImages& images) {
  std::vector<std::string> problems;
  for (const auto& [name, contents] : after) {
    const auto was = before.find(name);
    if (was != before.end() && was->second == contents) continue;
    if (!contents || !IsImageFileName(name)) {
      problems.push_back((was == before.end() ? "new entry " : "changed entry ") + name);
    } else if (*contents != images.Of(name)) {
      problems.push_back("image file not as the maker writes it: " + name);
    }
  }
  for (const auto& [name, contents] : before)
    if (!after.contains(name) && (!contents || !IsImageFileName(name)))
      problems.push_back("lost entry " + name);
  return problems;
}

}  // namespace hardening
