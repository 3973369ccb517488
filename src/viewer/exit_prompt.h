// The exit prompt that a timer event sweeps while a finished demonstration waits for a key.
#pragma once

#include <string>

namespace viewer {

struct Viewer;

struct ExitPrompt {
  std::string exitPrompt;
  bool promptFirstTick = true;
  int promptInterval = 2;
  int promptCountdown = 6;
  int promptBaseY = 94;
  int events = 0;  // events of the current wait
};

// ON TIMER(seconds) with the prompt's routine.
void ArmExitPromptTimer(Viewer& v, double seconds);
// Switch the timer on and wait for one key while the prompt is animated.
void ExitWait(Viewer& v);
// The timer event: the next interval of the schedule, then one sweep of the prompt.
void AnimateExitPrompt(Viewer& v);

}  // namespace viewer
