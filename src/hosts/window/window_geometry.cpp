// The window's geometry as plain arithmetic, apart from SDL.
#include "hosts/window/private/window_geometry.h"

#include <algorithm>

namespace hosts::window {
namespace {

// The widest screen (text mode, 720 pixels) shown 4:3 at its own size.
constexpr int kNativeWidth = 720;
constexpr int kNativeHeight = 540;
// What window frames and panels may take of the desktop's free part.
constexpr int kDesktopMargin = 64;
// A window at most this much larger than a whole multiple of the picture shows that
// multiple, every pixel the same size.
constexpr double kWholeStepSlack = 1.1;

// The native size times `step`, shrunk (4:3 still) to fit the desktop when it does not.
WindowArea Fitted(int step, const WindowArea& desktop) {
  const WindowArea room =
      MonitorRect(std::max(1, desktop.w), std::max(1, desktop.h - kDesktopMargin));
  if (kNativeWidth * step <= room.w && kNativeHeight * step <= room.h) {
    return WindowArea{0, 0, kNativeWidth * step, kNativeHeight * step};
  }
  return WindowArea{0, 0, room.w, room.h};
}

}  // namespace

WindowArea MonitorRect(int width, int height) {
  int w = width;
  int h = width * 3 / 4;
  if (h > height) {
    h = height;
    w = height * 4 / 3;
  }
  return WindowArea{(width - w) / 2, (height - h) / 2, w, h};
}

WindowArea PictureRect(int width, int height, int pictureWidth) {
  const WindowArea fit = MonitorRect(width, height);
  const int native = std::max(1, pictureWidth);
  const int step = fit.w / native;
  if (step < 1 || fit.w > step * native * kWholeStepSlack) return fit;
  const int w = step * native;
  const int h = w * 3 / 4;
  return WindowArea{(width - w) / 2, (height - h) / 2, w, h};
}

WindowArea LeastSize(const WindowArea& desktop) { return Fitted(1, desktop); }

WindowArea InitialSize(const WindowArea& desktop) {
  int step = 1;
  while (Fitted(step + 1, desktop).w == kNativeWidth * (step + 1)) ++step;
  return Fitted(step, desktop);
}

}  // namespace hosts::window
