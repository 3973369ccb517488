// The caution screen shown before SCREEN 3 is tried.
#pragma once

namespace viewer {

struct Viewer;

struct Caution {
  int promptRow = 24;
  int promptColumn = 67;
};

// H goes on (demoReady stays true), W or Esc withdraws, Q quits.
void HerculesCaution(Viewer& v);

}  // namespace viewer
