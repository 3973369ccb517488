// The display's hot paths: turning a frame into RGB, GET and PUT of one character cell, and
// printing a whole text screen.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "pc/display/display.h"
#include "pc/display/render.h"
#include "pc/machine.h"

namespace {

using pc::Display;

// Fills the screen with a pattern in which neighbouring pixels differ. The factor 7 is odd, so 16
// pixels in a row take all 16 colours, and i / 640 shifts each row by one: pixels 0, 1 and 2 get
// 0, 7 and 14, and pixel 640, the start of the second row, gets 1.
Display ScreenTwelve() {
  Display d;
  pc::InitDisplay(d, pc::Adapter::All);
  pc::SetScreen(d, 12);
  for (std::size_t i = 0; i < d.pixels.size(); ++i) {
    d.pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 640) & 15);
  }
  return d;
}

void BM_RenderFrame640x480(benchmark::State& state) {
  const Display d = ScreenTwelve();
  // Declared outside the timed loop, so one frame object serves every pass.
  pc::Frame frame;
  for (auto _ : state) {
    pc::RenderFrame(d, frame);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(BM_RenderFrame640x480)->Unit(benchmark::kMicrosecond);

void BM_RenderTextScreen(benchmark::State& state) {
  Display d;
  pc::InitDisplay(d, pc::Adapter::All);
  for (int r = 1; r <= 25; ++r) {
    pc::LocateCursor(d, r, 1, std::nullopt);
    // Row 1 is all B and row 25 all Z, so no two rows hold the same character.
    pc::PrintText(d, std::string(80, static_cast<char>('A' + r)));
  }
  pc::Frame frame;
  for (auto _ : state) {
    pc::RenderFrame(d, frame);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(BM_RenderTextScreen)->Unit(benchmark::kMicrosecond);

void BM_GetPutCellScreen12(benchmark::State& state) {
  Display d = ScreenTwelve();
  // An 8 x 16 cell at 4 bits a pixel takes 64 bytes, or 32 words, and two more words hold its
  // width and height.
  std::vector<std::int16_t> image(34);
  for (auto _ : state) {
    pc::GetImage(d, 0, 0, 7, 15, image, 0);
    // Pset overwrites what is there, and the target lies clear of the source cell, so every pass
    // copies the same pixels.
    pc::PutImage(d, 320, 240, image, 0, pc::Verb::Pset);
    benchmark::DoNotOptimize(d.pixels.data());
  }
}
BENCHMARK(BM_GetPutCellScreen12)->Unit(benchmark::kNanosecond);

void BM_PrintFullTextScreen(benchmark::State& state) {
  Display d;
  pc::InitDisplay(d, pc::Adapter::All);
  const std::string line(80, 'x');
  for (auto _ : state) {
    // Inside the timed loop, so the measured time includes the clearing.
    pc::ClearScreen(d);
    for (int r = 1; r <= 25; ++r) pc::PrintText(d, line);  // 80 columns wrap by themselves
    benchmark::DoNotOptimize(d.text.data());
  }
}
BENCHMARK(BM_PrintFullTextScreen)->Unit(benchmark::kMicrosecond);

void BM_PrintFullGraphicsScreen12(benchmark::State& state) {
  Display d = ScreenTwelve();
  const std::string line(80, 'x');
  for (auto _ : state) {
    pc::ClearScreen(d);
    // With 16-line characters, 480 pixel lines give 30 text rows.
    for (int r = 1; r <= 30; ++r) pc::PrintText(d, line);
    benchmark::DoNotOptimize(d.pixels.data());
  }
}
BENCHMARK(BM_PrintFullGraphicsScreen12)->Unit(benchmark::kMicrosecond);

}  // namespace
