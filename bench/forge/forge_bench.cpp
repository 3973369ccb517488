// glyforge's three figures, each through the whole command line in one process, wall time:
// making the ten demonstration files (target under 50 ms), checking 1,000 files with info
// (under 1 s) and drawing one sheet of 256 images (under 20 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "forge/forge.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kDemoFiles = {
    "QB2V3CGA.AGI", "QB3V3HRC.AGI", "QB9V300G.AGI", "QB9V30G0.AGI", "QBPV300G.AGI",
    "QBPV3080.AGI", "QBCV300G.AGI", "QBCV3001.AGI", "QBSV300G.AGI", "QBSV3004.AGI"};

struct Folder {
  fs::path path;
  Folder() {
    std::string tmpl = (fs::temp_directory_path() / "glyforge-bench-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) != nullptr) path = tmpl;
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

int Forge(std::vector<std::string> args) {
  args.insert(args.begin(), "glyforge");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::ostringstream out, err;
  return forge::RunCommandLine(static_cast<int>(args.size()), argv.data(), forge::Streams{out, err});
}

std::vector<std::string> MakeDemoArgs(const fs::path& folder) {
  std::vector<std::string> args{"make", "-C", folder.string()};
  args.insert(args.end(), kDemoFiles.begin(), kDemoFiles.end());
  return args;
}

void BM_ForgeMakeTenDemonstrationFiles(benchmark::State& state) {
  Folder folder;
  const std::vector<std::string> args = MakeDemoArgs(folder.path);
  for (auto _ : state)
    if (Forge(args) != forge::kDone) state.SkipWithError("make failed");
}
BENCHMARK(BM_ForgeMakeTenDemonstrationFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// A hundred folders of the ten demonstration files: 1,000 files of 5 to 32 KB.
void BM_ForgeInfoThousandFiles(benchmark::State& state) {
  Folder folder;
  std::vector<std::string> args{"info"};
  for (int i = 0; i < 100; ++i) {
    const fs::path sub = folder.path / std::to_string(i);
    fs::create_directory(sub);
    if (Forge(MakeDemoArgs(sub)) != forge::kDone) state.SkipWithError("make failed");
    for (const std::string& name : kDemoFiles) args.push_back((sub / name).string());
  }
  for (auto _ : state)
    if (Forge(args) != forge::kDone) state.SkipWithError("info found a fault");
}
BENCHMARK(BM_ForgeInfoThousandFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The largest sheet of one layer: 256 images of 8 x 16 pixels at the default scale.
void BM_ForgeSheetOfOneFile(benchmark::State& state) {
  Folder folder;
  if (Forge({"make", "-C", folder.path.string(), "QBCV3001.AGI"}) != forge::kDone)
    state.SkipWithError("make failed");
  const std::vector<std::string> args{"sheet", (folder.path / "QBCV3001.AGI").string(), "-o",
                                      (folder.path / "sheet.png").string()};
  for (auto _ : state)
    if (Forge(args) != forge::kDone) state.SkipWithError("sheet failed");
}
BENCHMARK(BM_ForgeSheetOfOneFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
