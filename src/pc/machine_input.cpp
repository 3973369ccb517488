// The keyboard, the clock, the timer event, random numbers and sound of the emulated PC.
//
// The programs poll, as the originals did. Every look at the keyboard pulls the host's keys
// into the Machine's buffer and offers the key script's next key; a program that finds the
// keyboard empty twice in a row is spinning, so the host is allowed to sleep until the next
// thing falls due. In the PC's own key waits nothing but a key, the timer event, a tone or the
// key script can fall due, so there the host may sleep as long as it likes until then.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include <fmt/format.h>

#include "pc/machine.h"

namespace pc {
namespace {

constexpr double kSecondsPerDay = 86400;
constexpr double kDue = 1e-6;  // a deadline this close counts as reached
// A spinning poll sleeps at most this long when nothing falls due sooner: on a real clock
// long enough to cost next to nothing, short enough that a program's own deadline (a pause
// polling INKEY$ and TIMER) is overshot by no more; a simulated clock keeps it finer.
constexpr double kRealSpinWaitSeconds = 0.1;
constexpr double kSimulatedSpinWaitSeconds = 0.01;
constexpr int kClockSpinLimit = 1000;  // TIMER calls in a row before the safety-net sleep
constexpr double kClockSpinSleepSeconds = 0.001;
constexpr std::size_t kBufferBytes = 128;  // keys the program has not read yet, at most
constexpr double kBeepHz = 800;
constexpr double kBeepSeconds = 0.25;
constexpr double kMinTimerIntervalSeconds = 1;
constexpr double kMaxTimerIntervalSeconds = 86400;

void QueueKey(Keyboard& keyboard, const Key& key) {
  if (keyboard.buffer.size() + 2 > kBufferBytes) return;  // a full buffer drops the key
  keyboard.buffer.push_back(key.code);
  if (key.IsExtended()) keyboard.buffer.push_back(key.scan);
}

std::string TakeKey(Keyboard& keyboard) {
  std::string text(1, static_cast<char>(keyboard.buffer.front()));
  keyboard.buffer.pop_front();
  if (text[0] == '\0' && !keyboard.buffer.empty()) {
    text += static_cast<char>(keyboard.buffer.front());
    keyboard.buffer.pop_front();
  }
  keyboard.emptyLooks = 0;
  return text;
}

bool ScriptSpent(const Keyboard& keyboard) { return keyboard.next >= keyboard.script.size(); }

}  // namespace

// ---- random numbers ----

double NextRandom(Random& random) {
  std::uint64_t z = (random.state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

void SeedRandom(Random& random, double seed) {
  const double value = seed == 0 ? 0.0 : seed;  // -0 seeds as 0 does
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof value);
  std::memcpy(&bits, &value, sizeof bits);
  random.state = bits ^ 0x2545F4914F6CDD1DULL;
  NextRandom(random);
}

// ---- the clock ----

double Machine::Now() {
  const double raw = host_.Now();
  // A host clock that falls back by more than half a day has passed midnight.
  if (clock_.lastRaw >= 0 && raw < clock_.lastRaw - kSecondsPerDay / 2) clock_.days += 1;
  clock_.lastRaw = raw;
  return raw + clock_.days * kSecondsPerDay;
}

double Machine::Timer() {
  // A program spinning on TIMER alone would never let a simulated clock move, nor a real
  // one rest: every so often it sleeps a millisecond.
  if (++keyboard_.clockReads >= kClockSpinLimit) Idle(kClockSpinSleepSeconds);
  const double seconds = static_cast<float>(std::fmod(Now(), kSecondsPerDay));  // TIMER is single
  return seconds >= kSecondsPerDay ? 0.0 : seconds;
}

void Machine::Idle(double maxWait) {
  keyboard_.clockReads = 0;
  Present();
  if (auto key = host_.Poll(std::max(0.0, maxWait))) QueueKey(keyboard_, *key);
  PumpSpeaker();  // background music goes on while the program waits
}

// ---- the keyboard ----

bool Machine::LookAtKeyboard(Look look) {
  keyboard_.clockReads = 0;
  RunDueTimerEvent();
  if (keyboard_.buffer.empty() && keyboard_.emptyLooks > 0) {
    // Looking again at an empty keyboard: the program waits for a key.
    if (host_.Simulated() && ScriptSpent(keyboard_)) throw base::ScriptExhausted{};
    Idle(SpinWait(look));
  } else {
    // The first look never waits, so a drain neither blocks nor eats a key typed during it.
    Present();
    if (auto key = host_.Poll(0)) QueueKey(keyboard_, *key);
    PumpSpeaker();
  }
  if (!keyboard_.buffer.empty()) return true;
  ++keyboard_.emptyLooks;
  host_.LookedAtEmptyKeyboard();
  FeedScript();
  return false;
}

void Machine::FeedScript() {
  while (!ScriptSpent(keyboard_)) {
    const auto [token, after] = keyboard_.script.At(keyboard_.next);
    switch (token.kind) {
      case KeyToken::Kind::Snap:
        keyboard_.next = after;
        Snapshot(token.name);
        break;
      case KeyToken::Kind::Wait: {
        const double now = Now();
        if (!keyboard_.waitUntil) keyboard_.waitUntil = now + token.seconds;
        if (now + kDue < *keyboard_.waitUntil) return;
        keyboard_.waitUntil.reset();
        keyboard_.next = after;
        break;
      }
      case KeyToken::Kind::Key:
        // One key at a time: the next one only once the program has seen the keyboard empty.
        QueueKey(keyboard_, token.key);
        keyboard_.next = after;
        return;
    }
  }
}

double Machine::SpinWait(Look look) {
  double wait = host_.Simulated() ? kSimulatedSpinWaitSeconds : kRealSpinWaitSeconds;
  if (look == Look::KeyWait) wait = std::max(wait, host_.KeyWaitLimit());
  const double now = Now();
  const TimerEvent& event = timerEvent_;
  if (event.enabled && event.handler && !event.running) wait = std::min(wait, event.due - now);
  if (keyboard_.waitUntil) wait = std::min(wait, *keyboard_.waitUntil - now);
  if (!speaker_.pending.empty()) wait = std::min(wait, speaker_.pending.front().start - now);
  return std::max(0.0, wait);
}

std::string Machine::Inkey() {
  return LookAtKeyboard(Look::Inkey) ? TakeKey(keyboard_) : std::string{};
}

std::string Machine::InputChar() {
  while (!LookAtKeyboard(Look::KeyWait)) {
  }
  std::string text(1, static_cast<char>(keyboard_.buffer.front()));
  keyboard_.buffer.pop_front();
  keyboard_.emptyLooks = 0;
  return text;
}

void Machine::SleepKey() {
  while (!LookAtKeyboard(Look::KeyWait)) {
  }
}

void Machine::Drain() {
  while (!Inkey().empty()) {
  }
}

std::string Machine::WaitKey() {
  while (!LookAtKeyboard(Look::KeyWait)) {
  }
  return TakeKey(keyboard_);
}

// ---- the timer event ----

void Machine::RunDueTimerEvent() {
  TimerEvent& event = timerEvent_;
  if (!event.enabled || !event.handler || event.running) return;
  const double now = Now();
  if (now + kDue < event.due) return;
  event.due = now + event.interval;
  event.running = true;
  struct Finished {
    bool& running;
    ~Finished() { running = false; }
  } finished{event.running};
  const auto handler = event.handler;  // the handler may replace itself with ON TIMER
  handler();
}

void Machine::OnTimer(double seconds, std::function<void()> handler) {
  if (!(seconds >= kMinTimerIntervalSeconds && seconds <= kMaxTimerIntervalSeconds)) {
    throw base::BasicError(base::err::kIllegalFunctionCall, fmt::format("ON TIMER({})", seconds));
  }
  timerEvent_.interval = seconds;
  timerEvent_.handler = std::move(handler);
  timerEvent_.due = Now() + seconds;
}

void Machine::TimerOn() {
  if (timerEvent_.enabled) return;
  timerEvent_.enabled = true;
  timerEvent_.due = Now() + timerEvent_.interval;
}

void Machine::TimerOff() { timerEvent_.enabled = false; }

// ---- random numbers and the date ----

void Machine::Randomize(double seed) { SeedRandom(random_, seed); }

double Machine::Rnd() { return NextRandom(random_); }

std::string Machine::Date() {
  std::optional<std::tm> day = EmulatedDay(Now());
  if (!day) {
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &day.emplace());
  }
  return fmt::format("{:02}-{:02}-{:04}", day->tm_mon + 1, day->tm_mday, day->tm_year + 1900);
}

// A PC set to another date (--date) goes on to the next day at each midnight its clock passes.
std::optional<std::tm> Machine::EmulatedDay(double now) const {
  if (!options_.date || options_.date->size() != 10) return std::nullopt;
  const std::string& d = *options_.date;  // YYYY-MM-DD, checked by the command line
  std::tm day{};
  day.tm_year = std::stoi(d.substr(0, 4)) - 1900;
  day.tm_mon = std::stoi(d.substr(5, 2)) - 1;
  day.tm_mday = std::stoi(d.substr(8, 2)) + static_cast<int>(std::floor(now / kSecondsPerDay));
  day.tm_hour = 12;  // noon: a change to or from summer time never moves the day
  day.tm_isdst = -1;
  if (std::mktime(&day) == static_cast<std::time_t>(-1)) return std::nullopt;
  return day;
}

// ---- sound ----

void Machine::QueueTone(double hz, double sounding, double length) {
  const double start = std::max(Now(), speaker_.busyUntil);
  if (hz > 0) {
    speaker_.pending.push_back(ScheduledTone{start, hz, sounding});
    if (speaker_.log) {
      fmt::print(speaker_.log.get(), "{:.3f} {:g} {:g}\n", std::fmod(start, kSecondsPerDay), hz,
                 sounding);
      std::fflush(speaker_.log.get());
    }
  }
  speaker_.busyUntil = start + length;
  PumpSpeaker();
}

void Machine::PumpSpeaker() {
  if (speaker_.pending.empty()) return;
  const double now = Now();
  while (!speaker_.pending.empty() && speaker_.pending.front().start <= now + kDue) {
    const ScheduledTone& tone = speaker_.pending.front();
    host_.Tone(tone.hz, tone.seconds);
    speaker_.pending.pop_front();
  }
}

void Machine::WaitForSpeaker() {
  for (;;) {
    PumpSpeaker();
    const double now = Now();
    if (now + kDue >= speaker_.busyUntil) return;
    const double next =
        speaker_.pending.empty() ? speaker_.busyUntil : speaker_.pending.front().start;
    Idle(next - now);
  }
}

void Machine::Beep() {
  QueueTone(kBeepHz, kBeepSeconds, kBeepSeconds);
  WaitForSpeaker();
}

void Machine::Play(std::string_view music) {
  for (const Tone& tone : ParsePlay(music, sound_)) QueueTone(tone.hz, tone.sounding, tone.length);
  if (!sound_.background) WaitForSpeaker();
}

}  // namespace pc
