// The viewer's drawing and its timer schedule: one demonstration screen (every image and line)
// should take under 2 ms of CPU; the exit prompt's whole schedule (about 221 s of simulated
// clock) under 0.5 s of wall time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "hosts/headless/headless.h"
#include "imagefile/file_name.h"
#include "maker/create/create.h"
#include "viewer/viewer.h"

namespace {

namespace fs = std::filesystem;

// A folder that lives for the whole benchmark run.
class BenchDir {
 public:
  BenchDir() {
    std::string tmpl = (fs::temp_directory_path() / "glyforge-bench-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    path_ = tmpl;
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

struct Demonstration {
  int mode;
  bool tall;
  const char* file;
};

constexpr Demonstration kDemonstrations[] = {
    {2, false, "QB2V3CGA.AGI"}, {3, false, "QB3V3HRC.AGI"},  {9, false, "QB9V300G.AGI"},
    {9, true, "QBPV300G.AGI"},  {12, false, "QBCV300G.AGI"}, {12, true, "QBSV300G.AGI"},
};

struct Pc {
  std::unique_ptr<hosts::headless::HeadlessHost> host;
  std::unique_ptr<pc::Machine> machine;
};

Pc MakePc(const fs::path& dir, const std::string& keys) {
  Pc pc;
  pc.host = std::make_unique<hosts::headless::HeadlessHost>();
  pc::MachineOptions o;
  o.directory = dir;
  o.program = "glyviewr";
  o.keys = pc::ParseKeyScript(keys);
  o.date = "2026-12-22";
  pc.machine = std::make_unique<pc::Machine>(*pc.host, std::move(o));
  return pc;
}

// The demonstration file, made by the maker's capture code from what its name records.
void MakeDemoFile(const fs::path& dir, const Demonstration& d) {
  if (fs::exists(dir / d.file)) return;
  Pc pc = MakePc(dir, "");
  maker::MakeImageFile(*pc.machine, *imagefile::ReadFileName(d.file));
}

BenchDir& Folder() {
  static BenchDir dir;
  return dir;
}

// A viewer whose demonstration is set up: mode switched, file loaded, colours set.
std::unique_ptr<viewer::Viewer> SetUp(pc::Machine& machine, const Demonstration& d) {
  auto v = std::make_unique<viewer::Viewer>(viewer::Viewer{machine});
  v->menu.currentMode = d.mode;
  v->menu.tallText = d.tall;
  v->menu.demoReady = true;
  v->menu.modeNumberText = std::to_string(d.mode);
  viewer::SetUpDemo(*v);
  return v;
}

void BM_DrawDemoScreen(benchmark::State& state) {
  const Demonstration& d = kDemonstrations[state.range(0)];
  MakeDemoFile(Folder().path(), d);
  Pc pc = MakePc(Folder().path(), "");
  auto v = SetUp(*pc.machine, d);
  if (!v->menu.demoReady) {
    state.SkipWithError("the demonstration could not be set up");
    return;
  }
  for (auto _ : state) {
    viewer::DrawDemoScreen(*v);
    benchmark::DoNotOptimize(pc.machine->display().version);
  }
  state.SetLabel(d.file);
}
BENCHMARK(BM_DrawDemoScreen)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// The exit wait with no key for 230 s of simulated clock: all 25 events, then the key.
void BM_ExitPromptSchedule(benchmark::State& state) {
  const Demonstration& d = kDemonstrations[2];
  MakeDemoFile(Folder().path(), d);
  for (auto _ : state) {
    state.PauseTiming();
    Pc pc = MakePc(Folder().path(), "wait:230 Enter");
    auto v = SetUp(*pc.machine, d);
    viewer::DrawDemoScreen(*v);
    viewer::ArmExitPromptTimer(*v, 2);
    state.ResumeTiming();
    viewer::ExitWait(*v);
    if (v->exitPrompt.events != 25) state.SkipWithError("the schedule did not run to its end");
  }
}
BENCHMARK(BM_ExitPromptSchedule)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
