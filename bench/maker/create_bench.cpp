// Creating the largest image files: mode "C" with all 256 characters in 2 colours, and mode
// "P" with the 96 printable characters in 15 colours. Each iteration enters the mode, draws
// and captures every character of every layer, writes the file and answers the review
// question; building the PC is left out of the timing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "hosts/headless/headless.h"
#include "maker/maker.h"
#include "pc/keyboard/keyscript.h"

namespace {

struct Folder {
  std::filesystem::path path;
  Folder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "glyforge-bench-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) != nullptr) path = tmpl;
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

void SetChoice(maker::Maker& m, int modeRow, std::initializer_list<int> ranges, int colours) {
  maker::Create& c = m.create;
  c.selectedModeRow = modeRow;
  for (int r : ranges)
    c.rangeChosen[static_cast<std::size_t>(modeRow)][static_cast<std::size_t>(r)] = true;
  for (int n = 1; n <= colours; ++n)
    c.colourChosen[static_cast<std::size_t>((n - 1) % 8)][static_cast<std::size_t>((n - 1) / 8)] =
        true;
  c.colourMode = true;
  c.charCount = imagefile::CharCount(c.rangeChosen[static_cast<std::size_t>(modeRow)]);
  c.currentFileName = maker::BuildFileName(m);
}

void CreateFile(benchmark::State& state, int modeRow, std::initializer_list<int> ranges,
                int colours) {
  Folder folder;
  const auto keys = pc::ParseKeyScript("\"N\"");
  for (auto _ : state) {
    state.PauseTiming();
    hosts::headless::HeadlessHost host(12 * 3600.0);
    pc::MachineOptions options;
    options.directory = folder.path;
    options.keys = keys;
    options.date = "2026-12-22";
    auto pc = std::make_unique<pc::Machine>(host, std::move(options));
    maker::Maker m{*pc, {}, {}, {}};
    SetChoice(m, modeRow, ranges, colours);
    std::int16_t declined = 0;
    state.ResumeTiming();

    maker::EnterImageMode(m);
    maker::CreateImageFile(m, declined);
    benchmark::DoNotOptimize(declined);
  }
}

void BM_CreateModeC256Chars2Colours(benchmark::State& state) {
  CreateFile(state, 7, {1, 2, 3, 4, 5, 6, 7}, 2);
}
void BM_CreateModeP96Chars15Colours(benchmark::State& state) { CreateFile(state, 6, {2}, 15); }

BENCHMARK(BM_CreateModeC256Chars2Colours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateModeP96Chars15Colours)->Unit(benchmark::kMillisecond);

}  // namespace
