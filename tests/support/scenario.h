// Running a program in-process on a headless machine, in a folder of its own, until it ends
// or waits for a key its script does not hold; then the test looks at the screen and files.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "hosts/headless/headless.h"
#include "pc/keyboard/keyscript.h"
#include "pc/machine.h"
#include "snapshot/snapshot.h"

namespace support {

// A fresh temporary folder, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "glyforge-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    path_ = tmpl;
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct ScenarioOptions {
  std::filesystem::path directory;  // required: the program's current directory
  std::string keys;                 // a key script
  pc::Adapter adapter = pc::Adapter::All;
  double startTime = 12 * 3600.0;
  std::string program = "glystart";
  std::optional<std::string> date = "2026-12-22";
  bool nativePrograms = false;                          // --allow-native-programs
  std::optional<std::filesystem::path> snapshots = {};  // where snap:NAME tokens write
};

// The QuickBASIC error number a statement raises; 0 when it succeeds.
inline int ErrorOf(const std::function<void()>& statement) {
  try {
    statement();
  } catch (const base::BasicError& e) {
    return e.number();
  }
  return 0;
}

// A whole file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The names in a folder, sorted.
inline std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.push_back(e.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A finished run: the machine is kept so that the test can read its display.
struct Scenario {
  std::unique_ptr<hosts::headless::HeadlessHost> host;
  std::unique_ptr<pc::Machine> pc;
  bool waiting = false;  // the run stopped because the script ran out while it waited
  bool ended = false;    // the program returned

  const pc::Display& display() const { return pc->display(); }
};

inline std::unique_ptr<Scenario> RunScenario(const ScenarioOptions& o,
                                             const std::function<void(pc::Machine&)>& program) {
  auto s = std::make_unique<Scenario>();
  s->host = std::make_unique<hosts::headless::HeadlessHost>(o.startTime);
  pc::MachineOptions mo;
  mo.adapter = o.adapter;
  mo.directory = o.directory;
  mo.program = o.program;
  mo.keys = pc::ParseKeyScript(o.keys);
  mo.date = o.date;
  mo.nativePrograms = o.nativePrograms;
  if (o.snapshots) mo.snapshots = snapshot::SnapshotsInto(*o.snapshots);
  s->pc = std::make_unique<pc::Machine>(*s->host, std::move(mo));
  try {
    program(*s->pc);
    s->ended = true;
  } catch (const base::ScriptExhausted&) {
    s->waiting = true;
  }
  return s;
}

// Row `row` (1-based) of the text grid as CP437 bytes, `columns` long.
inline std::string RowText(const pc::Display& d, int row) {
  std::string out;
  for (int c = 1; c <= d.columns; ++c) out += static_cast<char>(d.At(row, c).ch);
  return out;
}

// The text at (row, column), `length` characters.
inline std::string TextAt(const pc::Display& d, int row, int column, int length) {
  return RowText(d, row).substr(static_cast<std::size_t>(column - 1),
                                static_cast<std::size_t>(length));
}

// True when the row holds `text` starting at `column`.
inline bool HasTextAt(const pc::Display& d, int row, int column, std::string_view text) {
  return TextAt(d, row, column, static_cast<int>(text.size())) == text;
}

// Row `row` (1-based) of the snapshot NAME.json in `folder`, as UTF-8; empty when missing.
inline std::string SnapshotRow(const std::filesystem::path& folder, std::string_view name,
                               int row) {
  std::ifstream in(folder / (std::string(name) + ".json"));
  if (!in) return {};
  const auto json = nlohmann::json::parse(in, nullptr, false);
  const auto& text = json["text"];
  const auto index = static_cast<std::size_t>(row - 1);
  return text.is_array() && index < text.size() ? text[index].get<std::string>() : "";
}

}  // namespace support
