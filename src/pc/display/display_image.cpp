// GET and PUT: screen rectangles as word arrays in the published image layout.
//
// Words 0 and 1 hold the width and the height; then each row, top to bottom. In SCREEN 2 and
// 3 a row is ceil(width / 8) bytes, one bit a pixel, leftmost pixel in the high bit. In
// SCREEN 9 and 12 a row is four such runs, plane 0 to plane 3, plane p holding bit p of each
// pixel's attribute. Bytes fill the words low byte first; unused bits and a last odd byte's
// partner are 0.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "base/basic_error.h"
#include "base/display_image.h"
#include "pc/display/adapters.h"
#include "pc/display/display.h"

namespace pc {
namespace {

[[noreturn]] void Refuse(const char* what) {
  throw base::BasicError(base::err::kIllegalFunctionCall, what);
}

int PlanesOf(const Display& d) {
  const ModeTraits* mode = FindScreenMode(d.mode);
  return mode != nullptr ? mode->planes : 0;
}

// The image data after the header, read and written a byte at a time: byte k is the low
// byte of word k / 2 when k is even, its high byte when k is odd.
struct ImageBytes {
  std::size_t first;  // the array index of the header's first word

  std::uint8_t Read(std::span<const std::int16_t> a, std::size_t k) const {
    const auto word = static_cast<std::uint16_t>(a[first + base::kImageHeaderWords + k / 2]);
    return static_cast<std::uint8_t>((k % 2 == 0) ? word & 0xFF : word >> 8);
  }
  // Into words that start out 0.
  void Add(std::span<std::int16_t> a, std::size_t k, std::uint8_t b) const {
    std::int16_t& slot = a[first + base::kImageHeaderWords + k / 2];
    const unsigned shift = (k % 2 == 0) ? 0 : 8;
    slot = static_cast<std::int16_t>(static_cast<std::uint16_t>(slot) | (unsigned{b} << shift));
  }
};

// The most bytes one plane of an image row holds: the widest screen's.
constexpr std::size_t kMaxRowBytes = base::ImageRowBytes(720);

// Eight pixels side by side are handled as one 64-bit group, pixel i in byte i, so that a
// plane's byte of them is gathered or spread with one multiplication.
constexpr std::uint64_t kEachByte = 0x0101010101010101;

std::uint64_t LoadGroup(const std::uint8_t* pixels, std::size_t count) {
  if constexpr (std::endian::native == std::endian::little) {
    if (count == 8) {
      std::uint64_t group;
      std::memcpy(&group, pixels, sizeof group);
      return group;
    }
  }
  std::uint64_t group = 0;
  for (std::size_t i = 0; i < count; ++i) group |= std::uint64_t{pixels[i]} << (8 * i);
  return group;
}

void StoreGroup(std::uint8_t* pixels, std::size_t count, std::uint64_t group) {
  if constexpr (std::endian::native == std::endian::little) {
    if (count == 8) {
      std::memcpy(pixels, &group, sizeof group);
      return;
    }
  }
  for (std::size_t i = 0; i < count; ++i) pixels[i] = static_cast<std::uint8_t>(group >> (8 * i));
}

// Bit `plane` of each pixel of a group as one image byte, pixel 0 in the high bit. The
// multiplier moves bit 0 of byte i to bit 63 - i; no two partial products meet, so nothing
// carries into the top byte.
std::uint8_t GatherPlane(std::uint64_t group, unsigned plane) {
  constexpr std::uint64_t kGather = 0x8040201008040201;
  return static_cast<std::uint8_t>((((group >> plane) & kEachByte) * kGather) >> 56);
}

// An image byte as a group of 0s and 1s, pixel 0 from the high bit.
std::uint64_t SpreadByte(std::uint8_t byte) {
  constexpr std::uint64_t kPick = 0x0102040810204080;  // byte i keeps bit 7 - i
  const std::uint64_t picked = (std::uint64_t{byte} * kEachByte) & kPick;
  return ((picked + 0x7F * kEachByte) & (0x80 * kEachByte)) >> 7;
}

// Whether `words` words starting at `index` lie inside an array of `size` words.
bool Fits(std::size_t size, std::size_t index, std::size_t words) {
  return index <= size && words <= size - index;
}

std::uint64_t Combine(Verb verb, std::uint64_t screen, std::uint64_t image, std::uint8_t mask) {
  switch (verb) {
    case Verb::Pset: return image;
    case Verb::Preset: return image ^ (mask * kEachByte);
    case Verb::And: return screen & image;
    case Verb::Or: return screen | image;
    case Verb::Xor: return screen ^ image;
  }
  return image;
}

// The largest image that can be one character cell: the fonts' cells are at most 16 x 16.
constexpr int kLargestCell = 16;

// Notes where a cell-sized image went; the same place again only moves to the end.
void RecordPlace(Display& display, const PlacedImage& place) {
  if (place.width > kLargestCell || place.height > kLargestCell) return;
  auto& placed = display.placed;
  std::erase(placed, place);
  if (placed.size() >= kPlacedImagesKept) {
    placed.erase(placed.begin(),
                 placed.begin() + static_cast<std::ptrdiff_t>(kPlacedImagesKept / 4));
  }
  placed.push_back(place);
}

}  // namespace

std::size_t ImageWords(const Display& display, int boxWidth, int boxHeight) {
  return base::ImageWords(boxWidth, boxHeight, PlanesOf(display));
}

void GetImage(const Display& display, int x1, int y1, int x2, int y2, std::span<std::int16_t> array,
              std::size_t index) {
  if (!display.Graphics()) Refuse("GET: not in a graphics mode");
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 < 0 || y1 < 0 || x2 >= display.width || y2 >= display.height) {
    Refuse("GET: the box is not on the screen");
  }
  const int width = x2 - x1 + 1;
  const int height = y2 - y1 + 1;
  const std::size_t words = ImageWords(display, width, height);
  if (!Fits(array.size(), index, words)) Refuse("GET: the array is too small for the box");

  std::fill_n(array.begin() + static_cast<std::ptrdiff_t>(index), words, std::int16_t{0});
  array[index] = static_cast<std::int16_t>(width);
  array[index + 1] = static_cast<std::int16_t>(height);
  const ImageBytes bytes{index};
  const std::size_t rowBytes = base::ImageRowBytes(width);
  const auto planes = static_cast<unsigned>(PlanesOf(display));
  std::array<std::uint64_t, kMaxRowBytes> groups{};
  std::size_t k = 0;
  for (int y = y1; y <= y2; ++y) {
    const std::uint8_t* row =
        display.pixels.data() +
        static_cast<std::size_t>(y) * static_cast<std::size_t>(display.width) +
        static_cast<std::size_t>(x1);
    for (std::size_t b = 0; b < rowBytes; ++b) {
      groups[b] =
          LoadGroup(row + 8 * b, std::min<std::size_t>(8, static_cast<std::size_t>(width) - 8 * b));
    }
    for (unsigned plane = 0; plane < planes; ++plane) {
      for (std::size_t b = 0; b < rowBytes; ++b, ++k) {
        const std::uint8_t byte = GatherPlane(groups[b], plane);
        if (byte != 0) bytes.Add(array, k, byte);
      }
    }
  }
}

void PutImage(Display& display, int x, int y, std::span<const std::int16_t> array,
              std::size_t index, Verb verb) {
  if (!display.Graphics()) Refuse("PUT: not in a graphics mode");
  if (!Fits(array.size(), index, base::kImageHeaderWords)) Refuse("PUT: no image at this element");
  const int width = array[index];
  const int height = array[index + 1];
  if (width <= 0 || height <= 0) Refuse("PUT: the image has no size");
  if (!Fits(array.size(), index, ImageWords(display, width, height))) {
    Refuse("PUT: the image runs past the end of the array");
  }
  if (x < 0 || y < 0 || x > display.width - width || y > display.height - height) {
    Refuse("PUT: the image does not fit on the screen");
  }
  const ModeTraits* mode = FindScreenMode(display.mode);
  const std::uint8_t mask = mode != nullptr ? mode->AttributeMask() : std::uint8_t{15};
  const ImageBytes bytes{index};
  const std::size_t rowBytes = base::ImageRowBytes(width);
  const auto planes = static_cast<unsigned>(PlanesOf(display));
  std::array<std::uint64_t, kMaxRowBytes> groups{};
  std::size_t k = 0;
  for (int r = 0; r < height; ++r) {
    std::uint8_t* row = display.pixels.data() +
                        static_cast<std::size_t>(y + r) * static_cast<std::size_t>(display.width) +
                        static_cast<std::size_t>(x);
    std::fill_n(groups.begin(), rowBytes, std::uint64_t{0});
    for (unsigned plane = 0; plane < planes; ++plane) {
      for (std::size_t b = 0; b < rowBytes; ++b, ++k) {
        groups[b] |= SpreadByte(bytes.Read(array, k)) << plane;
      }
    }
    for (std::size_t b = 0; b < rowBytes; ++b) {
      const std::size_t count = std::min<std::size_t>(8, static_cast<std::size_t>(width) - 8 * b);
      std::uint8_t* px = row + 8 * b;
      StoreGroup(px, count, Combine(verb, LoadGroup(px, count), groups[b], mask));
    }
  }
  RecordPlace(display, PlacedImage{x, y, width, height});
  ++display.version;
}

}  // namespace pc
