// Placing character images from the store at the pen: one character, or a line of text.
#include <cmath>

#include "viewer/viewer.h"

namespace viewer {
namespace {

int Pixel(double deviceCoordinate) { return static_cast<int>(std::lrint(deviceCoordinate)); }

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// Words the image of a slot needs, from its own width and height words.
int ImageWords(int width, int height, bool planar) {
  const int rowBytes = CeilDiv(width, 8) * (planar ? 4 : 1);
  return 2 + CeilDiv(rowBytes * height, 2);
}

// A slot can be put when it holds an image that fits in the slot and on the screen at (x, y).
// An empty slot (a file shorter than the store) or a damaged one draws nothing.
bool SlotFits(const Demo& d, const pc::Display& display, std::size_t base, int x, int y) {
  const int width = d.demoImages[base];
  const int height = d.demoImages[base + 1];
  if (width <= 0 || height <= 0) return false;
  return ImageWords(width, height, d.planarImages) <= d.imageWords && x >= 0 && y >= 0 &&
         x + width <= display.width && y + height <= display.height;
}

}  // namespace

void PutImageCode(Viewer& v, std::uint8_t code, pc::Verb verb) {
  Demo& d = v.demo;
  const std::size_t base = static_cast<std::size_t>(code) * static_cast<std::size_t>(d.imageWords);
  if (d.imageWords < 2 || base + static_cast<std::size_t>(d.imageWords) > d.demoImages.size())
    return;
  const int x = Pixel(d.penX), y = Pixel(d.penY);
  if (!SlotFits(d, v.pc.display(), base, x, y)) return;
  v.pc.Put(x, y, d.demoImages, base, verb);
}

void PutImageChar(Viewer& v, pc::Verb verb) {
  const Demo& d = v.demo;
  PutImageCode(v, static_cast<std::uint8_t>(d.workText[static_cast<std::size_t>(d.charIndex - 1)]),
               verb);
}

void PutImageText(Viewer& v, pc::Verb verb) {
  Demo& d = v.demo;
  for (d.charIndex = 1; d.charIndex <= static_cast<int>(d.workText.size()); ++d.charIndex) {
    d.penX = (8 * d.charIndex + d.textX - 8) * d.xScale;
    PutImageChar(v, verb);
  }
}

}  // namespace viewer
