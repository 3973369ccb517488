// The Machine's life: fitting out the emulated PC, showing its screen, taking snapshots.
#include "pc/machine.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include <fmt/format.h>

namespace pc {
namespace {

constexpr double kSecondsPerDay = 86400;

}  // namespace

Machine::Machine(Host& host, MachineOptions options) : host_(host), options_(std::move(options)) {
  InitDisplay(display_, options_.adapter);
  display_.graphicsFont = options_.graphicsFont;
  keyboard_.script = std::move(options_.keys);  // the keyboard alone reads the script
  disk_.directory =
      options_.directory.empty() ? std::filesystem::current_path() : options_.directory;
  if (options_.soundLog) speaker_.log = OpenSoundLog(*options_.soundLog);
  Now();  // the clock's first reading: midnights are counted from here
}

Machine::~Machine() = default;  // output files still open are flushed as they close

void Machine::Present() {
  if (display_.version == presentedVersion_) return;
  presentedVersion_ = display_.version;
  host_.Present(display_);
}

void Machine::Snapshot(std::string_view name) {
  if (!options_.snapshots) return;
  const double millisecond = std::round(std::fmod(Now(), kSecondsPerDay) * 1000);
  const SnapshotInfo info{options_.program, std::fmod(millisecond, kSecondsPerDay * 1000) / 1000};
  options_.snapshots(name, display_, info);
}

}  // namespace pc
