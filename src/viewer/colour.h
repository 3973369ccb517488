// The colour demonstration: the palette change of SCREEN 2 and the second, colour pass of
// SCREEN 9 and 12.
#pragma once

namespace viewer {

struct Viewer;

struct Colour {
  bool paletteWorks = false;  // the palette change of SCREEN 2 succeeded
};

// The colours and note of the current mode value, at the end of the set-up. Errors are
// ignored.
void ApplyColourSettings(Viewer& v);
// After the first drawing: the palette change (SCREEN 2) or the load of the colour file and
// the request for the colour pass (SCREEN 9 and 12).
void RunColourStep(Viewer& v);

}  // namespace viewer
