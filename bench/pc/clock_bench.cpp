// Waiting: a long pause on the simulated clock, the cost of an idle wait on a real clock, and
// how soon a key typed at the host reaches a waiting program.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "hosts/headless/headless.h"
#include "pc/machine.h"

namespace {

using hosts::headless::HeadlessHost;
using pc::Key;
using pc::Machine;
using pc::MachineOptions;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A host on the real clock whose Poll sleeps in the kernel until a key is typed or the wait
// ends, as the window and terminal hosts do.
class RealClockHost : public pc::Host {
 public:
  void Present(const pc::Display&) override {}
  std::optional<Key> Poll(double maxWait) override {
    std::unique_lock lock(mutex_);
    typed_.wait_for(lock, std::chrono::duration<double>(maxWait), [&] { return key_.has_value(); });
    return std::exchange(key_, std::nullopt);
  }
  double Now() override { return Seconds(Clock::now() - start_) + 12 * 3600.0; }
  void Tone(double, double) override {}
  void Suspend() override {}
  void Resume() override {}

  void Type(Key key) {
    {
      std::lock_guard lock(mutex_);
      key_ = key;
    }
    typed_.notify_one();
  }

 private:
  Clock::time_point start_ = Clock::now();
  std::mutex mutex_;
  std::condition_variable typed_;
  std::optional<Key> key_;
};

MachineOptions WithKeys(std::string_view script) {
  MachineOptions options;
  options.keys = pc::ParseKeyScript(script);
  return options;
}

// A 240-second pause that polls the keyboard, on the simulated clock: wall time per pause.
void BM_SimulatedPause240(benchmark::State& state) {
  for (auto _ : state) {
    hosts::headless::HeadlessHost host;
    Machine pc(host, WithKeys("wait:300 Enter"));
    const double end = pc.Timer() + 240;
    while (pc.Timer() < end && pc.Inkey().empty()) {
    }
    benchmark::DoNotOptimize(host.elapsed());
  }
}
BENCHMARK(BM_SimulatedPause240)->Unit(benchmark::kMillisecond);

// Waiting for a script key held back by wait:240.
void BM_SimulatedWaitKey240(benchmark::State& state) {
  for (auto _ : state) {
    hosts::headless::HeadlessHost host;
    Machine pc(host, WithKeys("wait:240 Enter"));
    benchmark::DoNotOptimize(pc.WaitKey());
  }
}
BENCHMARK(BM_SimulatedWaitKey240)->Unit(benchmark::kMillisecond);

// A program waiting for a key for one second of real time: the share of a core it costs.
void BM_RealClockIdleWait(benchmark::State& state) {
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    RealClockHost host;
    Machine pc(host, {});
    const double cpuStart = CpuSeconds();
    const auto wallStart = Clock::now();
    const double end = pc.Timer() + 1;
    while (pc.Timer() < end && pc.Inkey().empty()) {
    }
    cpu += CpuSeconds() - cpuStart;
    wall += Seconds(Clock::now() - wallStart);
  }
  state.counters["core_percent"] = 100 * cpu / wall;
}
BENCHMARK(BM_RealClockIdleWait)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// From the host receiving a key to WaitKey returning it, the program already waiting.
void BM_KeyLatency(benchmark::State& state) {
  RealClockHost host;
  Machine pc(host, {});
  double worst = 0;
  for (auto _ : state) {
    Clock::time_point typedAt;
    std::thread typist([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      typedAt = Clock::now();
      host.Type(Key::Char('k'));
    });
    pc.WaitKey();
    const double latency = Seconds(Clock::now() - typedAt);
    typist.join();
    worst = std::max(worst, latency);
    state.SetIterationTime(latency);
  }
  state.counters["worst_ms"] = worst * 1000;
}
BENCHMARK(BM_KeyLatency)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
