// The exit wait of a finished demonstration, with its prompt swept by a timer event: after
// 2 s, then 20, 19, ... 2 s, then five more of 2 s; the last event beeps and leaves the
// prompt in reverse video.
#include <utility>

#include "viewer/viewer.h"

namespace viewer {
namespace {

constexpr int kLongestIntervalSeconds = 20;
constexpr int kShortestIntervalSeconds = 2;
constexpr int kEventsAtShortest = 6;
constexpr double kSweepStepSeconds = 0.01;
constexpr int kVgaMode = 12;

// Re-arms the timer with the next interval, or ends the schedule.
void ScheduleNextEvent(Viewer& v) {
  ExitPrompt& e = v.exitPrompt;
  if (e.promptFirstTick) {
    e.promptFirstTick = false;
    e.promptInterval = kLongestIntervalSeconds;
    e.promptCountdown = kEventsAtShortest;
    ArmExitPromptTimer(v, e.promptInterval);
  } else if (e.promptInterval > kShortestIntervalSeconds) {
    --e.promptInterval;
    ArmExitPromptTimer(v, e.promptInterval);
  } else if (e.promptCountdown > 1) {
    --e.promptCountdown;
    ArmExitPromptTimer(v, e.promptInterval);
  } else {
    v.pc.TimerOff();
    v.pc.Beep();
    e.promptCountdown = 0;
  }
}

// Each character of the prompt in reverse video for a moment, on a line that falls one
// logical pixel per 3 device pixels to the right; after the last event it stays reversed.
void SweepPrompt(Viewer& v) {
  ExitPrompt& e = v.exitPrompt;
  Demo& d = v.demo;
  const int savedIndex = d.charIndex;
  const double savedX = d.penX, savedY = d.penY;
  std::swap(d.workText, e.exitPrompt);
  for (d.charIndex = 1; d.charIndex <= static_cast<int>(d.workText.size()); ++d.charIndex) {
    const int x = 7 * d.charIndex + 121;
    d.penX = x;
    const int drop = x / 3;  // the slope in whole pixels: one down for every three across
    d.penY = (drop + e.promptBaseY) * d.yScale;
    PutImageChar(v, pc::Verb::Preset);
    PauseWithEcho(v, 0, 0, "", kSweepStepSeconds);
    if (e.promptCountdown > 0) PutImageChar(v, pc::Verb::Pset);
  }
  d.penX = savedX;
  d.penY = savedY;
  d.charIndex = savedIndex;
  std::swap(d.workText, e.exitPrompt);
}

}  // namespace

void ArmExitPromptTimer(Viewer& v, double seconds) {
  v.pc.OnTimer(seconds, [&v] { AnimateExitPrompt(v); });
}

void ExitWait(Viewer& v) {
  pc::Machine& pc = v.pc;
  ExitPrompt& e = v.exitPrompt;
  pc.TimerOn();
  e.promptFirstTick = true;
  e.events = 0;
  e.exitPrompt = ReadText(v);
  pc.Drain();
  pc.WaitKey();
  pc.TimerOff();
}

void AnimateExitPrompt(Viewer& v) {
  ExitPrompt& e = v.exitPrompt;
  ++e.events;
  ScheduleNextEvent(v);
  e.promptBaseY = (v.menu.currentMode == kVgaMode ? 134 : 94) + (v.menu.tallText ? 80 : 0);
  SweepPrompt(v);
}

}  // namespace viewer
