// The hosts' costs: bytes the terminal host writes for the maker's real screens (moving the
// menu bar, a whole text screen), how much of a core waiting for a key takes in the terminal
// and in the window, and how soon a key typed at the terminal reaches the program.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SDL2/SDL.h>

#include "hosts/headless/headless.h"
#include "hosts/terminal/private/terminal_cells.h"
#include "hosts/terminal/private/terminal_picture.h"
#include "hosts/terminal/private/terminal_symbol_text.h"
#include "hosts/terminal/terminal.h"
#include "hosts/window/window.h"
#include "maker/maker.h"
#include "pc/display/render.h"
#include "pc/machine.h"
#include "viewer/viewer.h"

namespace {

namespace fs = std::filesystem;

// A headless host that keeps every screen handed to it.
class RecordingHost : public hosts::headless::HeadlessHost {
 public:
  void Present(const pc::Display& display) override {
    HeadlessHost::Present(display);
    if (!screens.empty() && screens.back().version == display.version) return;
    screens.push_back(display);
    times.push_back(elapsed());
  }
  std::vector<pc::Display> screens;
  std::vector<double> times;  // the simulated clock at each screen
};

// A program's screens for a key script, run in a folder of its own, empty or holding a copy
// of the files of `from`.
struct Recording {
  std::vector<pc::Display> screens;
  std::vector<double> times;
};
Recording ProgramRun(void (*program)(pc::Machine&), const std::string& keys,
                     const fs::path& from = {}) {
  std::string folder = (fs::temp_directory_path() / "glyforge-hostbench-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) std::abort();
  if (!from.empty()) {
    for (const auto& entry : fs::directory_iterator(from)) {
      if (entry.is_regular_file())
        fs::copy(entry.path(), fs::path(folder) / entry.path().filename());
    }
  }
  RecordingHost host;
  {
    pc::MachineOptions options;
    options.directory = folder;
    options.keys = pc::ParseKeyScript(keys);
    options.date = "2026-12-22";
    pc::Machine pc(host, std::move(options));
    try {
      program(pc);
    } catch (const base::ScriptExhausted&) {
      // the script ends with the screens wanted on show
    }
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  return {std::move(host.screens), std::move(host.times)};
}

std::vector<pc::Display> ProgramScreens(void (*program)(pc::Machine&), const std::string& keys) {
  return std::move(ProgramRun(program, keys).screens);
}

// Bytes the terminal host writes to go from `from` (already shown) to `to`.
std::size_t BytesBetween(const pc::Display* from, const pc::Display& to,
                         hosts::terminal::ColourDepth depth) {
  hosts::terminal::TermScreen screen;
  screen.depth = depth;
  hosts::terminal::ResetScreen(screen, 25, 80);
  hosts::terminal::CellGrid grid;
  std::string out;
  if (from != nullptr) {
    hosts::terminal::TextModeCells(*from, grid);
    hosts::terminal::WriteCells(screen, grid, 0, 0, out);
    hosts::terminal::PlaceCursor(screen, std::nullopt, out);
    out.clear();
  } else {
    hosts::terminal::ClearTerminal(screen, out);
  }
  hosts::terminal::TextModeCells(to, grid);
  hosts::terminal::WriteCells(screen, grid, 0, 0, out);
  hosts::terminal::PlaceCursor(screen, std::nullopt, out);
  return out.size();
}

// The menu as drawn (after the missing-document notice is dismissed), then one Down.
const std::vector<pc::Display>& MenuScreens() {
  static const std::vector<pc::Display> screens = ProgramScreens(maker::RunMaker, "Space Down");
  return screens;
}

void BM_TerminalMenuBarMove(benchmark::State& state) {
  const auto depth = static_cast<hosts::terminal::ColourDepth>(state.range(0));
  const auto& screens = MenuScreens();
  if (screens.size() < 2) {
    state.SkipWithError("the maker showed no menu");
    return;
  }
  const pc::Display& before = screens[screens.size() - 2];
  const pc::Display& after = screens.back();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = BytesBetween(&before, after, depth);
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetLabel(depth == hosts::terminal::ColourDepth::Sixteen ? "16 colours" : "24-bit colour");
}
BENCHMARK(BM_TerminalMenuBarMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TerminalFullMenuScreen(benchmark::State& state) {
  const auto depth = static_cast<hosts::terminal::ColourDepth>(state.range(0));
  const auto& screens = MenuScreens();
  if (screens.size() < 2) {
    state.SkipWithError("the maker showed no menu");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) bytes = BytesBetween(nullptr, screens[screens.size() - 2], depth);
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetLabel(depth == hosts::terminal::ColourDepth::Sixteen ? "16 colours" : "24-bit colour");
}
BENCHMARK(BM_TerminalFullMenuScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The viewer's help menu: the densest text screen of the two programs.
void BM_TerminalFullViewerMenu(benchmark::State& state) {
  static const std::vector<pc::Display> screens = ProgramScreens(viewer::RunViewer, "");
  if (screens.empty()) {
    state.SkipWithError("the viewer showed nothing");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state)
    bytes = BytesBetween(nullptr, screens.back(), hosts::terminal::ColourDepth::Sixteen);
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TerminalFullViewerMenu)->Unit(benchmark::kMicrosecond);

// Every cell different from its neighbours' colours: the most a text screen can cost.
void BM_TerminalWorstTextScreen(benchmark::State& state) {
  pc::Display display;
  pc::InitDisplay(display, pc::Adapter::All);
  for (std::size_t i = 0; i < display.text.size(); ++i) {
    display.text[i] =
        pc::Cell{static_cast<std::uint8_t>(0xB0 + i % 48), static_cast<std::uint8_t>(i % 16),
                 static_cast<std::uint8_t>((i / 16) % 8)};
  }
  std::size_t bytes = 0;
  for (auto _ : state)
    bytes = BytesBetween(nullptr, display, hosts::terminal::ColourDepth::Sixteen);
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TerminalWorstTextScreen)->Unit(benchmark::kMicrosecond);

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double WallSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A pseudo-terminal for the terminal host; what the host writes is read and dropped.
struct Pty {
  int master = -1;
  int slave = -1;
  Pty() {
    winsize size{};
    size.ws_row = 30;
    size.ws_col = 100;
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) master = slave = -1;
  }
  ~Pty() {
    if (master >= 0) ::close(master);
    if (slave >= 0) ::close(slave);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;
  void Drain() const {
    char buffer[4096];
    while (::read(master, buffer, sizeof buffer) > 0) {
    }
  }
};

// Argument 1: with the text cursor shown, whose blink the window host draws itself.
void WaitCost(benchmark::State& state, pc::Host& host) {
  pc::Display display;
  pc::InitDisplay(display, pc::Adapter::All);
  display.cursorVisible = state.range(0) != 0;
  host.Present(display);
  const double cpu = ProcessCpuSeconds();
  const double wall = WallSeconds();
  for (auto _ : state) benchmark::DoNotOptimize(host.Poll(0.1));
  state.counters["core_percent"] = 100 * (ProcessCpuSeconds() - cpu) / (WallSeconds() - wall);
}

// A terminal host on the pseudo-terminal, its start-up questions drained; nullptr (and the
// benchmark skipped) when there is no pseudo-terminal.
std::unique_ptr<pc::Host> TerminalHostOn(Pty& pty, benchmark::State& state) {
  if (pty.master < 0) {
    state.SkipWithError("no pseudo-terminal");
    return nullptr;
  }
  auto host = std::move(hosts::terminal::MakeTerminalHost(pty.slave, pty.slave).host);
  ::fcntl(pty.master, F_SETFL, O_NONBLOCK);
  pty.Drain();
  return host;
}

void BM_TerminalWaitForKey(benchmark::State& state) {
  Pty pty;
  auto host = TerminalHostOn(pty, state);
  if (!host) return;
  WaitCost(state, *host);
  host->Restore();
}
BENCHMARK(BM_TerminalWaitForKey)
    ->Arg(1)
    ->Iterations(20)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// From a key written to the terminal to the host handing it over.
void BM_TerminalKeyLatency(benchmark::State& state) {
  Pty pty;
  auto host = TerminalHostOn(pty, state);
  if (!host) return;
  for (auto _ : state) {
    [[maybe_unused]] const ssize_t n = ::write(pty.master, "\x1B[B", 3);  // Down
    benchmark::DoNotOptimize(host->Poll(1.0));
  }
  host->Restore();
}
BENCHMARK(BM_TerminalKeyLatency)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Under a real display (DISPLAY set, e.g. Xvfb) the window waits in the X connection.
void BM_WindowWaitForKey(benchmark::State& state) {
  auto host = std::move(hosts::window::MakeWindowHost("GLYFORGE benchmark").host);
  if (!host) {
    state.SkipWithError("no graphical display");
    return;
  }
  WaitCost(state, *host);
  host->Restore();
}
BENCHMARK(BM_WindowWaitForKey)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// From a key pressed (an event posted by another thread, which wakes the window's wait as
// the display connection would) to the host handing it over.
void BM_WindowKeyLatency(benchmark::State& state) {
  auto host = std::move(hosts::window::MakeWindowHost("GLYFORGE benchmark").host);
  if (!host) {
    state.SkipWithError("no graphical display");
    return;
  }
  pc::Display display;
  pc::InitDisplay(display, pc::Adapter::All);
  host->Present(display);
  double worst = 0;
  double total = 0;
  for (auto _ : state) {
    double pressed = 0;
    std::thread presser([&pressed] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      SDL_Event event{};
      event.type = SDL_KEYDOWN;
      event.key.keysym.sym = SDLK_DOWN;
      pressed = WallSeconds();
      SDL_PushEvent(&event);
    });
    benchmark::DoNotOptimize(host->Poll(1.0));
    const double latency = WallSeconds() - pressed;
    presser.join();
    worst = std::max(worst, latency);
    total += latency;
  }
  state.counters["latency_ms"] = 1000 * total / static_cast<double>(state.iterations());
  state.counters["worst_ms"] = 1000 * worst;
  host->Restore();
}
BENCHMARK(BM_WindowKeyLatency)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

// ---- a waiting demonstration in a terminal that shows pixels ----

// The screens of one sweep of a demonstration's exit prompt (the viewer's first, SCREEN 9
// demonstration): a character at a time in reverse video, every 10 ms, after 2 s of waiting.
// The first is the waiting screen before it.
const std::vector<pc::Display>& SweepScreens() {
  static const std::vector<pc::Display> sweep = [] {
    const Recording run = ProgramRun(viewer::RunViewer, "Esc \"c\" wait:30 Esc",
                                     fs::path(GLYFORGE_BINARY_DIR) / "disk");
    // The sweep runs from the first wait of about 2 s to the next long one.
    std::vector<pc::Display> screens;
    for (std::size_t i = 1; i < run.times.size(); ++i) {
      const double gap = run.times[i] - run.times[i - 1];
      if (screens.empty() && gap > 1.9 && gap < 2.1) screens.push_back(run.screens[i - 1]);
      if (screens.empty()) continue;
      if (screens.size() > 1 && gap > 1.0) break;  // the long wait after the sweep
      screens.push_back(run.screens[i]);
    }
    return screens;
  }();
  return sweep;
}

// One sweep as the terminal host draws it: at most 30 pictures a second of screens that
// change every 10 ms, so every third screen. Argument 0: sixel, each picture whole; 1:
// sixel, only the cells that changed; 2: block symbols with the printed text and the placed
// character images as text; 3: iTerm2 inline images, only the cells that changed; 4: sixel,
// only the cells that changed, at twice the screen's size (1280 x 960 in a maximised xterm
// of 150 x 57 cells of 10 x 20) in images of at most 1000 x 1000 pixels, as xterm takes
// them; 5: the same without a limit.
void BM_TerminalExitPromptSweep(benchmark::State& state) {
  const std::vector<pc::Display>& sweep = SweepScreens();
  if (sweep.size() < 10) {
    state.SkipWithError("no sweep of the exit prompt was recorded");
    return;
  }
  const bool twice = state.range(0) >= 4;
  const hosts::terminal::PictureArea area =
      twice ? hosts::terminal::FitPicture(57, 150, 10, 20, hosts::terminal::PixelMode::Sixel, 640,
                                          350)
            : hosts::terminal::FitPicture(30, 100, 10, 20, hosts::terminal::PixelMode::Sixel);
  hosts::terminal::PicturePainter painter;
  if (state.range(0) == 5) painter.SetSixelLimits({4096, 4096, 256});
  pc::Frame frame;
  hosts::terminal::CellGrid cells;
  if (state.range(0) == 2) {  // the symbols of the waiting screen
    pc::RenderFrame(sweep.front(), frame, false);
    const hosts::terminal::PictureArea symbols =
        hosts::terminal::SymbolArea(30, 100, sweep.front());
    painter.Symbols(frame, symbols.rows, symbols.columns, cells);
  }
  std::size_t bytes = 0;
  int pictures = 0;
  double cpu = 0;               // of the whole process: chafa may work on threads of its own
  std::size_t firstImages = 0;  // the images of the waiting screen's whole picture
  for (auto _ : state) {
    state.PauseTiming();  // the waiting screen, on show before the sweep
    painter.Forget();
    pc::RenderFrame(sweep.front(), frame, false);
    firstImages = painter
                      .ImageUpdate(frame, area, 10, 20,
                                   state.range(0) == 3 ? hosts::terminal::PixelMode::Iterm2
                                                       : hosts::terminal::PixelMode::Sixel)
                      .size();
    state.ResumeTiming();
    const double start = ProcessCpuSeconds();
    bytes = 0;
    pictures = 0;
    for (std::size_t i = 1; i < sweep.size(); i += 3, ++pictures) {
      pc::RenderFrame(sweep[i], frame, false);
      if (state.range(0) == 0) {
        bytes += painter.Image(frame, area, 10, 20, hosts::terminal::PixelMode::Sixel).size();
      } else if (state.range(0) != 2) {
        const auto mode = state.range(0) == 3 ? hosts::terminal::PixelMode::Iterm2
                                              : hosts::terminal::PixelMode::Sixel;
        for (const auto& piece : painter.ImageUpdate(frame, area, 10, 20, mode))
          bytes += piece.bytes.size();
      } else {
        const hosts::terminal::PictureArea symbols = hosts::terminal::SymbolArea(30, 100, sweep[i]);
        const auto characters = pc::PlacedCharacters(sweep[i], symbols.rows, symbols.columns);
        hosts::terminal::EraseCharacters(sweep[i], characters, frame);
        painter.Symbols(frame, symbols.rows, symbols.columns, cells);
        hosts::terminal::OverlayPrintedText(sweep[i], cells, characters);
      }
    }
    cpu += ProcessCpuSeconds() - start;
  }
  state.counters["cpu_ms_per_sweep"] = 1000 * cpu / static_cast<double>(state.iterations());
  state.counters["pictures"] = pictures;
  state.counters["screens"] = static_cast<double>(sweep.size() - 1);
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["first_images"] = static_cast<double>(firstImages);
}
BENCHMARK(BM_TerminalExitPromptSweep)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
