// Random keys as a restless user types them, and a headless host that hands them to the
// program: some only when the program waits, some typed ahead into its drains and pauses,
// some after a pause of the user's own.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <vector>

#include "hosts/headless/headless.h"
#include "pc/keyboard/key.h"

namespace hardening {

struct StormKey {
  pc::Key key;
  double pauseBefore = 0;   // seconds of simulated time the user waits before this key
  bool typedAhead = false;  // may arrive while the program is not waiting for a key
};

// The keys the programs act on, so that a storm reaches deep into the menus; the rest of the
// keyboard comes from uniform picks.
inline constexpr std::string_view kMeaningfulText = "CcAaDdQqYyNnRrGgHhIiEeSsPp0123456789 ";
inline constexpr std::array<std::uint8_t, 18> kMeaningfulScans{
    {71, 72, 73, 75, 77, 79, 80, 81, 82, 83, 59, 60, 61, 62, 63, 68, 133, 15}};
inline constexpr std::array<std::uint8_t, 4> kMeaningfulChars{{13, 27, 8, 9}};
inline constexpr double kSecondsPerDay = 86400;

// Now and then the user knows what they want: a command carried through, with random
// choices on the way (0xFF stands for a random cursor key, 0xFE for a random letter).
inline constexpr std::array<std::string_view, 5> kCommandBursts{{
    "c\xFF\xFF \r\xFF \ry\xFE",  // create: a mode, a range, a colour, yes, review or not
    "C\xFF\r\xFF\xFF \ryy  ",    // create and review
    "a\xFF\ry    \x1B",          // analyse and show a file
    "d\xFF\r\xFE\x01",           // delete: review or not, then Del (0x01) or not
    "\xFE\r \r",                 // the viewer: a demonstration and its keys
}};

inline std::vector<StormKey> StormKeys(std::uint32_t seed, std::size_t count) {
  std::mt19937 random(seed);
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto randomKey = [&] {
    const double kind = unit(random);
    if (kind < 0.35)
      return pc::Key::Char(
          static_cast<std::uint8_t>(kMeaningfulText[pick(kMeaningfulText.size())]));
    if (kind < 0.60) return pc::Key::Extended(kMeaningfulScans[pick(kMeaningfulScans.size())]);
    if (kind < 0.80) return pc::Key::Char(kMeaningfulChars[pick(kMeaningfulChars.size())]);
    if (kind < 0.92) return pc::Key::Char(static_cast<std::uint8_t>(1 + pick(255)));
    return pc::Key::Extended(static_cast<std::uint8_t>(1 + pick(255)));
  };
  auto burstKey = [&](char c) {
    switch (static_cast<unsigned char>(c)) {
      case 0xFF: return pc::Key::Extended(kMeaningfulScans[pick(8)]);  // a cursor key
      case 0xFE: return pc::Key::Char(static_cast<std::uint8_t>("abcdefynYN"[pick(10)]));
      case 0x01: return unit(random) < 0.5 ? pc::Key::Extended(pc::Scan::Del) : pc::Key::Char('n');
      default: return pc::Key::Char(static_cast<std::uint8_t>(c));
    }
  };
  std::vector<StormKey> keys;
  keys.reserve(count);
  auto add = [&](pc::Key key) {
    StormKey k;
    k.key = key;
    const double timing = unit(random);
    if (timing < 0.10) k.pauseBefore = 0.05 + 3.0 * unit(random);
    k.typedAhead = timing > 0.80;
    keys.push_back(k);
  };
  while (keys.size() < count) {
    if (unit(random) < 0.03) {
      for (const char c : kCommandBursts[pick(kCommandBursts.size())])
        if (keys.size() < count) add(burstKey(c));
    } else {
      add(randomKey());
    }
  }
  return keys;
}

// The headless host with the storm's keys: its clock is simulated and, like a PC's, goes
// back to 0 at midnight; once the keys are spent a program that waits for one ends the run
// (as an exhausted key script does).
class StormHost : public hosts::headless::HeadlessHost {
 public:
  explicit StormHost(std::span<const StormKey> keys, double startTime = 12 * 3600.0)
      : HeadlessHost(startTime), keys_(keys) {}

  double Now() override { return std::fmod(HeadlessHost::Now(), kSecondsPerDay); }

  std::optional<pc::Key> Poll(double maxWait) override {
    HeadlessHost::Poll(maxWait);
    if (next_ >= keys_.size()) return std::nullopt;
    const StormKey& k = keys_[next_];
    if (!readyAt_) readyAt_ = elapsed() + k.pauseBefore;
    if (elapsed() < *readyAt_) return std::nullopt;
    if (maxWait <= 0 && !k.typedAhead) return std::nullopt;
    if (beforeKey) beforeKey(next_);
    ++next_;
    readyAt_.reset();
    return k.key;
  }
  bool Simulated() const override { return next_ >= keys_.size(); }
  void Present(const pc::Display& display) override {
    HeadlessHost::Present(display);
    modesShown.insert(display.mode);
  }

  std::size_t used() const { return next_; }
  // Called with a key's index just before the program gets it: a test's way to change the
  // world at a chosen moment of a run.
  std::function<void(std::size_t)> beforeKey;
  std::set<int> modesShown;  // the screen modes the storm got the program into

 private:
  std::span<const StormKey> keys_;
  std::size_t next_ = 0;
  std::optional<double> readyAt_;
};

}  // namespace hardening
