// PSET, POINT and LINE on the pixel plane of a graphics mode.
#include <cmath>
#include <cstdlib>

#include "base/basic_error.h"
#include "pc/display/adapters.h"
#include "pc/display/display.h"

namespace pc {
namespace {

void RequireGraphics(const Display& d, const char* statement) {
  if (!d.Graphics()) throw base::BasicError(base::err::kIllegalFunctionCall, statement);
}

// A colour argument as the attribute it draws: the mode keeps only the bits it has.
std::uint8_t DrawAttribute(const Display& d, std::optional<int> attribute) {
  const ModeTraits* mode = FindScreenMode(d.mode);
  const int mask = mode != nullptr ? mode->AttributeMask() : 15;
  return static_cast<std::uint8_t>(attribute.value_or(d.fg) & mask);
}

bool OnScreen(const Display& d, long long x, long long y) {
  return x >= 0 && y >= 0 && x < d.width && y < d.height;
}

void Plot(Display& d, long long x, long long y, std::uint8_t attribute) {
  if (OnScreen(d, x, y)) {
    d.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(d.width) +
             static_cast<std::size_t>(x)] = attribute;
  }
}

// Far-off end points are first brought near the screen (Liang-Barsky), so that a line
// thousands of screens long costs no more than one across the screen. Lines that start and
// end near the screen are drawn pixel for pixel as given.
constexpr long long kNear = 4096;

bool ClipToNear(const Display& d, double& x1, double& y1, double& x2, double& y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  double t0 = 0;
  double t1 = 1;
  const double lo = -2;
  const double hiX = d.width + 1;
  const double hiY = d.height + 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - lo, hiX - x1, y1 - lo, hiY - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
  }
  const double nx1 = x1 + t0 * dx;
  const double ny1 = y1 + t0 * dy;
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = nx1;
  y1 = ny1;
  return true;
}

void Bresenham(Display& d, long long x1, long long y1, long long x2, long long y2,
               std::uint8_t attribute) {
  const long long dx = std::llabs(x2 - x1);
  const long long dy = -std::llabs(y2 - y1);
  const long long sx = x1 < x2 ? 1 : -1;
  const long long sy = y1 < y2 ? 1 : -1;
  long long error = dx + dy;
  for (;;) {
    Plot(d, x1, y1, attribute);
    if (x1 == x2 && y1 == y2) return;
    const long long e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y1 += sy;
    }
  }
}

bool Near(const Display& d, long long x, long long y) {
  return x > -kNear && y > -kNear && x < d.width + kNear && y < d.height + kNear;
}

}  // namespace

void SetPixel(Display& display, int x, int y, std::optional<int> attribute) {
  RequireGraphics(display, "PSET: not in a graphics mode");
  Plot(display, x, y, DrawAttribute(display, attribute));
  ++display.version;
}

int PixelAt(const Display& display, int x, int y) {
  RequireGraphics(display, "POINT: not in a graphics mode");
  if (!OnScreen(display, x, y)) return -1;
  return display.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(display.width) +
                        static_cast<std::size_t>(x)];
}

void DrawLine(Display& display, int x1, int y1, int x2, int y2, std::optional<int> attribute) {
  RequireGraphics(display, "LINE: not in a graphics mode");
  const std::uint8_t colour = DrawAttribute(display, attribute);
  if (Near(display, x1, y1) && Near(display, x2, y2)) {
    Bresenham(display, x1, y1, x2, y2, colour);
  } else {
    double fx1 = x1, fy1 = y1, fx2 = x2, fy2 = y2;
    if (ClipToNear(display, fx1, fy1, fx2, fy2)) {
      Bresenham(display, std::llround(fx1), std::llround(fy1), std::llround(fx2), std::llround(fy2),
                colour);
    }
  }
  ++display.version;
}

}  // namespace pc
