// glyforge's figures, each through the whole command line in one process, wall time:
// making the ten demonstration files (target under 50 ms), making 1, 1,000 and 8,000 named
// files into an empty folder and into one of 8,000 other files (the same time per file), checking
// 1,000 files with info (under 1 s), drawing one sheet of 256 images (under 20 ms) and the sheet of
// the largest file, importing the largest sheet back into its file, and the size of the programs
// `basic --data` writes against the files they carry (as counters: file bytes, program bytes and
// their ratio).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "forge/forge.h"
#include "imagefile/file_name.h"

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
  argv.reserve(args.size() + 1);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::ostringstream out, err;
  return forge::RunCommandLine(static_cast<int>(args.size()), argv.data(),
                               forge::Streams{out, err});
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

// Distinct names of files to make: every range set of modes 2 and 3, every range set in each
// colour of the EGA and VGA modes, then two colours of SCREEN 9.
std::vector<std::string> DistinctNames(std::size_t count) {
  std::vector<std::string> names;
  const auto add = [&](char mode, unsigned rangeMask, const std::vector<int>& colours) {
    if (names.size() == count) return;
    imagefile::NameContents choice;
    choice.modeCode = mode;
    for (int range = 1; range <= 7; ++range)
      choice.ranges[static_cast<std::size_t>(range)] = (rangeMask & (1U << (range - 1))) != 0;
    for (const int colour : colours) choice.colours[static_cast<std::size_t>(colour)] = true;
    names.push_back(imagefile::BuildFileName(choice));
  };
  for (unsigned mask = 1; mask < 128; ++mask)
    for (const char mode : {'2', '3'}) add(mode, mask, {});
  for (const char mode : {'9', 'P', 'C', 'S'})
    for (int colour = 1; colour <= 15; ++colour)
      for (unsigned mask = 1; mask < 128; ++mask) add(mode, mask, {colour});
  for (unsigned mask = 1; mask < 128; ++mask) add('9', mask, {1, 2});
  return names;
}

// make of many names, into an empty folder and into one that already holds as many other
// files of DOS names: the cost is the files made, whatever else the folder holds.
void BM_ForgeMakeManyNames(benchmark::State& state) {
  Folder folder;
  const auto count = static_cast<std::size_t>(state.range(0));
  const std::vector<std::string> names = DistinctNames(count);
  if (names.size() != count) state.SkipWithError("not that many distinct names");
  for (std::int64_t i = 0; i < state.range(1); ++i)
    if (::close(::creat((folder.path / fmt::format("F{:07}.TXT", i)).c_str(), 0644)) != 0)
      state.SkipWithError("no filler file");
  std::vector<std::string> args{"make", "-C", folder.path.string()};
  args.insert(args.end(), names.begin(), names.end());
  for (auto _ : state)
    if (Forge(args) != forge::kDone) state.SkipWithError("make failed");
  state.counters["names"] = static_cast<double>(count);
  state.counters["other_files"] = static_cast<double>(state.range(1));
  state.counters["per_file"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_ForgeMakeManyNames)
    ->ArgNames({"names", "other_files"})
    ->Args({1, 0})
    ->Args({1, 8000})
    ->Args({1000, 0})
    ->Args({8000, 0})
    ->Args({8000, 8000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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

// The sheet of the largest file: SCREEN 9 with 43 rows, all 256 characters in seven colours
// (64,519 bytes, as large as the mode-12 file of two layers and with the most images, 1,792),
// at the default scale.
void BM_ForgeSheetOfTheLargestFile(benchmark::State& state) {
  Folder folder;
  const std::string name = "QBPV3V30.AGI";
  if (Forge({"make", "-C", folder.path.string(), name}) != forge::kDone)
    state.SkipWithError("make failed");
  const std::vector<std::string> args{"sheet", (folder.path / name).string(), "-o",
                                      (folder.path / "sheet.png").string()};
  for (auto _ : state)
    if (Forge(args) != forge::kDone) state.SkipWithError("sheet failed");
  state.counters["sheet_bytes"] = static_cast<double>(fs::file_size(folder.path / "sheet.png"));
}
BENCHMARK(BM_ForgeSheetOfTheLargestFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The largest sheet there is: SCREEN 9 with 43 rows, all 256 characters in seven colours
// (the most one file holds), at scale 8 (1328 x 12,528 pixels) and at the default scale 2;
// the PNG read, checked pixel by pixel and written back as the file.
void BM_ForgeImportLargestSheet(benchmark::State& state) {
  Folder folder;
  const std::string name = "QBPV3V30.AGI";
  const std::string png = (folder.path / "sheet.png").string();
  if (Forge({"make", "-C", folder.path.string(), name}) != forge::kDone ||
      Forge({"sheet", (folder.path / name).string(), "-o", png, "--scale",
             std::to_string(state.range(0))}) != forge::kDone)
    state.SkipWithError("make or sheet failed");
  const std::vector<std::string> args{"import", png, "-o", (folder.path / "out" / name).string()};
  fs::create_directory(folder.path / "out");
  for (auto _ : state)
    if (Forge(args) != forge::kDone) state.SkipWithError("import failed");
  state.counters["sheet_bytes"] = static_cast<double>(fs::file_size(png));
}
BENCHMARK(BM_ForgeImportLargestSheet)->Arg(8)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// basic --data for a file of one layer of every character per mode, and the largest file
// (SCREEN 12, 30 rows, two layers): the program's size against the file's.
void BM_ForgeBasicDataProgram(benchmark::State& state, const std::string& name) {
  Folder folder;
  if (Forge({"make", "-C", folder.path.string(), name}) != forge::kDone)
    state.SkipWithError("make failed");
  const fs::path program = folder.path / "PROGRAM.BAS";
  const std::vector<std::string> args{"basic", (folder.path / name).string(), "--data", "-o",
                                      program.string()};
  for (auto _ : state)
    if (Forge(args) != forge::kDone) state.SkipWithError("basic failed");
  const auto file = static_cast<double>(fs::file_size(folder.path / name));
  const auto text = static_cast<double>(fs::file_size(program));
  state.counters["file_bytes"] = file;
  state.counters["program_bytes"] = text;
  state.counters["ratio"] = text / file;
}
BENCHMARK_CAPTURE(BM_ForgeBasicDataProgram, QB2V3CGA, std::string("QB2V3CGA.AGI"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ForgeBasicDataProgram, QB3V3HRC, std::string("QB3V3HRC.AGI"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ForgeBasicDataProgram, QB9V30G0, std::string("QB9V30G0.AGI"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ForgeBasicDataProgram, QBPV3080, std::string("QBPV3080.AGI"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ForgeBasicDataProgram, QBCV3001, std::string("QBCV3001.AGI"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ForgeBasicDataProgram, QBSV3004, std::string("QBSV3004.AGI"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ForgeBasicDataProgram, QBCV3802, std::string("QBCV3802.AGI"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
