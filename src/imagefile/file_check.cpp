// The check of a file against its name, shared by the review and the command line.
#include "imagefile/file_check.h"

#include <array>
#include <bit>
#include <vector>

#include <fmt/format.h>

#include "base/basic_error.h"

namespace imagefile {
namespace {

// Compares a loaded image file with the layout its name promises and puts any difference into
// words. CheckLoadedBody tests the structure: lengths first, then the two size words that open
// each slot. FirstWrongPixel goes deeper and reads the body row by row and plane by plane,
// stopping at the first pixel of another colour or stray padding bit. FaultText and PixelFaultText
// turn the results into text, and nothing here keeps state between calls.
struct FaultWords {
  FileFault fault;
  std::string_view text;
};
constexpr std::array<FaultWords, 7> kFaultWords = {{
    {FileFault::Missing, "cannot be found."},
    {FileFault::Foreign, "is not an image file."},
    {FileFault::Short, "is shorter than its name promises."},
    {FileFault::Long, "is longer than its name promises."},
    {FileFault::Damaged, "is damaged."},
    {FileFault::Unreadable, "cannot be read."},
    {FileFault::NoMode, "names no screen mode."},
}};

}  // namespace

std::string_view FaultText(FileFault fault) {
  for (const FaultWords& f : kFaultWords)
    if (f.fault == fault) return f.text;
  return {};
}

FileFault FaultOfError(int errorNumber) {
  switch (errorNumber) {
    case base::err::kFileNotFound: return FileFault::Missing;
    case base::err::kBadFileMode: return FileFault::Foreign;
    default: return FileFault::Unreadable;
  }
}

// The first disagreement wins, so the order matters: the tests after the two length comparisons
// can take the data to be exactly `bytes` long. An empty `fault` means that no test failed.
BodyCheck CheckLoadedBody(const base::BloadResult& loaded, std::span<const std::int16_t> body,
                          const FileLayout& layout, const ModeEntry& mode) {
  const std::size_t bytes = layout.BodyBytes();
  if (loaded.dataLength < bytes)
    return {FileFault::Short,
            fmt::format("{} bytes of images, the name promises {}", loaded.dataLength, bytes)};
  if (loaded.dataLength > bytes)
    return {FileFault::Long,
            fmt::format("{} bytes of images, the name promises {}", loaded.dataLength, bytes)};
  if (!loaded.Complete(bytes))
    return {FileFault::Damaged, fmt::format("the header records {} bytes, the file holds {}",
                                            loaded.recordedLength, loaded.dataLength)};
  const auto slotWords = static_cast<std::size_t>(layout.slotWords);
  for (int layer = 0; layer < layout.layers; ++layer)
    for (int slot = 0; slot < layout.charCount; ++slot) {
      const std::size_t start = layout.SlotStart(layer, slot);
      // Both header words must lie inside `body` before they are read. Slot starts only grow, so
      // once one falls outside, the rest of the layer does too.
      if (start + 1 >= body.size() || slotWords < 2) break;
      if (body[start] != mode.BoxWidth() || body[start + 1] != mode.BoxHeight())
        return {FileFault::Damaged, fmt::format("slot {} of layer {} holds no {} x {} image", slot,
                                                layer, mode.BoxWidth(), mode.BoxHeight())};
    }
  return {};
}

namespace {

// Counts the low byte of a word first: word 0x1234 gives 0x34 for byte 0 and 0x12 for byte 1.
std::uint8_t ByteOf(std::span<const std::int16_t> body, std::size_t byte) {
  return static_cast<std::uint8_t>(static_cast<std::uint16_t>(body[byte / 2]) >> (byte % 2 * 8));
}

// The first set pixel of a byte column whose value is not `expected`, from the byte of each
// plane; -1 when all agree.
int FirstWrongBit(std::span<const std::uint8_t> planes, int expected, std::uint8_t used,
                  int& found) {
  for (int bit = 7; bit >= 0; --bit) {
    if (((used >> bit) & 1) == 0) continue;
    int value = 0;
    // Plane p supplies bit p of the pixel's value: set in planes 1 and 3 alone, a pixel reads 2 +
    // 8 = 10.
    for (std::size_t p = 0; p < planes.size(); ++p) value |= ((planes[p] >> bit) & 1) << p;
    if (value != 0 && value != expected) {
      found = value;
      return 7 - bit;
    }
  }
  return -1;
}

}  // namespace

// Needs one entry in `layerValues` for each layer of the layout; the index is not checked.
std::optional<PixelFault> FirstWrongPixel(std::span<const std::int16_t> body,
                                          const FileLayout& layout, const ModeEntry& mode,
                                          std::span<const int> layerValues,
                                          const RangeSet& ranges) {
  // A body too short to scan gives nullopt, the same answer as one without faults, so its size has
  // to be checked beforehand.
  if (body.size() < layout.BodyWords()) return std::nullopt;
  const int width = mode.BoxWidth();
  const int height = mode.BoxHeight();
  const int planes = mode.planes;
  // Rows are padded to whole bytes: a 9-pixel box takes 2 bytes, and `lastUsed` is then 0xFF << 7
  // cut to 8 bits, 0x80, one pixel.
  const int rowBytes = (width + 7) / 8;
  // The bits of the last byte of a row that hold pixels; the rest pad it.
  const auto lastUsed = static_cast<std::uint8_t>(0xFF << (rowBytes * 8 - width));
  const std::size_t dataBytes = 4 + static_cast<std::size_t>(height * planes * rowBytes);
  const std::vector<std::uint8_t> values = SlotValues(ranges);
  std::array<std::uint8_t, 8> planeBytes{};
  for (int layer = 0; layer < layout.layers; ++layer) {
    const int expected = layerValues[static_cast<std::size_t>(layer)];
    for (int slot = 0; slot < layout.charCount; ++slot) {
      PixelFault fault;
      fault.layer = layer;
      fault.slot = slot;
      fault.character = static_cast<std::size_t>(slot) < values.size()
                            ? values[static_cast<std::size_t>(slot)]
                            : 0;
      fault.expected = expected;
      const std::size_t start = layout.SlotStart(layer, slot) * 2;
      for (int y = 0; y < height; ++y)
        for (int column = 0; column < rowBytes; ++column) {
          std::uint8_t all = 0, agreeing = 0xFF, wrong = 0;
          // A plane of the layer's value holds every set pixel; every other plane is empty.
          for (int p = 0; p < planes; ++p) {
            // Each row stores its planes one after another, so in a 4-plane box one byte wide, row
            // 2 of plane 1 is data byte 9.
            const std::uint8_t b = ByteOf(
                body, start + 4 + static_cast<std::size_t>((y * planes + p) * rowBytes + column));
            planeBytes[static_cast<std::size_t>(p)] = b;
            all |= b;
            if (((expected >> p) & 1) != 0)
              agreeing &= b;
            else
              wrong |= b;
          }
          const std::uint8_t used = column == rowBytes - 1 ? lastUsed : std::uint8_t{0xFF};
          // With 10 expected, a pixel of 2 lacks plane 3 and shows in `all & ~agreeing`; a pixel
          // of 15 also sets planes 0 and 2 and shows in `wrong`.
          const bool badPixels = (((all & ~agreeing) | wrong) & used) != 0;
          if (badPixels) {
            const int x =
                FirstWrongBit(std::span(planeBytes.data(), static_cast<std::size_t>(planes)),
                              expected, used, fault.found);
            fault.x = column * 8 + x;
            fault.y = y;
            return fault;
          }
          if ((all & ~used) != 0) {
            fault.padding = true;
            fault.y = y;
            // In a 9-pixel row a stray 0x20 in the second byte has two zero bits before it, giving
            // x = 8 + 2 = 10.
            fault.x = column * 8 + std::countl_zero(static_cast<std::uint8_t>(all & ~used));
            return fault;
          }
        }
      // Past the data: the rest of the image's last word and the slot's filler words.
      const std::size_t slotBytes = static_cast<std::size_t>(layout.slotWords) * 2;
      for (std::size_t b = dataBytes; b < slotBytes; ++b)
        if (ByteOf(body, start + b) != 0) {
          fault.padding = true;
          fault.word = static_cast<int>(b / 2);
          return fault;
        }
    }
  }
  return std::nullopt;
}

std::string PixelFaultText(const PixelFault& f) {
  const std::string where =
      fmt::format("slot {} of layer {} (character {})", f.slot, f.layer, f.character);
  // A fault past the image sets `padding` as well, so `word` has to be tested first.
  if (f.word >= 0)
    return fmt::format("{}: word {} of the slot, past the image, is not zero", where, f.word);
  if (f.padding)
    return fmt::format("{}: padding bit {} of row {}, past the box's width, is set", where, f.x,
                       f.y);
  return fmt::format("{}: pixel ({}, {}) is colour {}, the layer's colour is {}", where, f.x, f.y,
                     f.found, f.expected);
}

}  // namespace imagefile
