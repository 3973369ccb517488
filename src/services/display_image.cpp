// GET and PUT: screen rectangles as word arrays in the published image layout.
//
// Words 0 and 1 hold the width and the height; then each row, top to bottom. In SCREEN 2 and
// 3 a row is ceil(width / 8) bytes, one bit a pixel, leftmost pixel in the high bit. In
// SCREEN 9 and 12 a row is four such runs, plane 0 to plane 3, plane p holding bit p of each
// pixel's attribute. Bytes fill the words low byte first; unused bits and a last odd byte's
// partner are 0.
#include <algorithm>
#include <array>

#include "services/adapters.h"
#include "services/basic_error.h"
#include "services/display.h"
#include "services/machine.h"

namespace services {
namespace {

constexpr std::size_t kHeaderWords = 2;

[[noreturn]] void Refuse(const char* what) { throw BasicError(err::kIllegalFunctionCall, what); }

int PlanesOf(const Display& d) {
  const ModeTraits* mode = FindMode(d.mode);
  return mode != nullptr ? mode->planes : 0;
}

std::size_t RowBytes(int width) { return (static_cast<std::size_t>(width) + 7) / 8; }

std::size_t DataBytes(const Display& d, int width, int height) {
  return RowBytes(width) * static_cast<std::size_t>(PlanesOf(d)) * static_cast<std::size_t>(height);
}

// The byte k of the image data, packed into the words after the header.
struct ImageBytes {
  std::size_t first;  // the array index of the header's first word

  std::uint8_t Read(std::span<const std::int16_t> a, std::size_t k) const {
    const auto word = static_cast<std::uint16_t>(a[first + kHeaderWords + k / 2]);
    return static_cast<std::uint8_t>((k % 2 == 0) ? word & 0xFF : word >> 8);
  }
  void Write(std::span<std::int16_t> a, std::size_t k, std::uint8_t b) const {
    std::int16_t& slot = a[first + kHeaderWords + k / 2];
    auto word = static_cast<std::uint16_t>(slot);
    word = (k % 2 == 0) ? static_cast<std::uint16_t>((word & 0xFF00U) | b)
                        : static_cast<std::uint16_t>((word & 0x00FFU) | (b << 8));
    slot = static_cast<std::int16_t>(word);
  }
};

// Whether `words` words starting at `index` lie inside an array of `size` words.
bool Fits(std::size_t size, std::size_t index, std::size_t words) {
  return index <= size && words <= size - index;
}

std::uint8_t Combine(Verb verb, std::uint8_t screen, std::uint8_t image, std::uint8_t mask) {
  switch (verb) {
    case Verb::Pset:
      return image;
    case Verb::Preset:
      return static_cast<std::uint8_t>((image ^ mask) & mask);
    case Verb::And:
      return static_cast<std::uint8_t>(screen & image);
    case Verb::Or:
      return static_cast<std::uint8_t>(screen | image);
    case Verb::Xor:
      return static_cast<std::uint8_t>(screen ^ image);
  }
  return image;
}

}  // namespace

std::size_t ImageWords(const Display& display, int boxWidth, int boxHeight) {
  return kHeaderWords + (DataBytes(display, boxWidth, boxHeight) + 1) / 2;
}

void GetImage(const Display& display, int x1, int y1, int x2, int y2,
              std::span<std::int16_t> array, std::size_t index) {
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
  const std::size_t rowBytes = RowBytes(width);
  const int planes = PlanesOf(display);
  std::size_t k = 0;
  for (int y = y1; y <= y2; ++y) {
    const std::uint8_t* row =
        display.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(display.width);
    for (int plane = 0; plane < planes; ++plane) {
      for (std::size_t b = 0; b < rowBytes; ++b, ++k) {
        std::uint8_t byte = 0;
        const int left = x1 + static_cast<int>(b * 8);
        const int count = std::min(8, x2 + 1 - left);
        for (int i = 0; i < count; ++i) {
          if (((row[left + i] >> plane) & 1U) != 0) byte |= static_cast<std::uint8_t>(0x80U >> i);
        }
        bytes.Write(array, k, byte);
      }
    }
  }
}

void PutImage(Display& display, int x, int y, std::span<const std::int16_t> array,
              std::size_t index, Verb verb) {
  if (!display.Graphics()) Refuse("PUT: not in a graphics mode");
  if (!Fits(array.size(), index, kHeaderWords)) Refuse("PUT: no image at this element");
  const int width = array[index];
  const int height = array[index + 1];
  if (width <= 0 || height <= 0) Refuse("PUT: the image has no size");
  if (!Fits(array.size(), index, ImageWords(display, width, height))) {
    Refuse("PUT: the image runs past the end of the array");
  }
  if (x < 0 || y < 0 || x > display.width - width || y > display.height - height) {
    Refuse("PUT: the image does not fit on the screen");
  }
  const ModeTraits* mode = FindMode(display.mode);
  const std::uint8_t mask = mode != nullptr ? mode->AttributeMask() : std::uint8_t{15};
  const ImageBytes bytes{index};
  const std::size_t rowBytes = RowBytes(width);
  const int planes = PlanesOf(display);
  std::array<std::uint8_t, 1024> colours{};  // one row's attributes, gathered from its planes
  static_assert(1024 >= 720, "a row as wide as the widest screen");
  std::size_t k = 0;
  for (int r = 0; r < height; ++r) {
    std::uint8_t* row = display.pixels.data() +
                        static_cast<std::size_t>(y + r) * static_cast<std::size_t>(display.width) +
                        static_cast<std::size_t>(x);
    std::fill_n(colours.begin(), width, std::uint8_t{0});
    for (int plane = 0; plane < planes; ++plane) {
      for (std::size_t b = 0; b < rowBytes; ++b, ++k) {
        const std::uint8_t byte = bytes.Read(array, k);
        const int left = static_cast<int>(b * 8);
        const int count = std::min(8, width - left);
        for (int i = 0; i < count; ++i) {
          if ((byte & (0x80U >> i)) != 0) colours[static_cast<std::size_t>(left + i)] |= static_cast<std::uint8_t>(1U << plane);
        }
      }
    }
    for (int i = 0; i < width; ++i) {
      row[i] = Combine(verb, row[i], colours[static_cast<std::size_t>(i)], mask);
    }
  }
  ++display.version;
}

}  // namespace services
