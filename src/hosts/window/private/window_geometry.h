// Where the picture goes in the window, and how large the window is: 4:3 like a monitor,
// never smaller than the screen's own size (unless the desktop is), crisp whole multiples
// where the window is about one.
#pragma once

namespace hosts::window {

struct WindowArea {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  constexpr bool operator==(const WindowArea&) const = default;
};

// The largest 4:3 rectangle of an output of width x height, centred.
WindowArea MonitorRect(int width, int height);
// Where a picture `pictureWidth` pixels wide goes in a window of width x height: 4:3,
// letterboxed; at a whole multiple of its own size when the window is at most a tenth
// larger than that multiple, filling the window otherwise.
WindowArea PictureRect(int width, int height, int pictureWidth);
// The smallest window on a desktop whose free part is `desktop`: the widest screen
// (720 x 540, 4:3) at its own size, or as much of it as the desktop holds.
WindowArea LeastSize(const WindowArea& desktop);
// The first size: the largest whole multiple of that size the desktop holds.
WindowArea InitialSize(const WindowArea& desktop);

}  // namespace hosts::window
