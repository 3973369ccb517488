// BSAVE's file layout: a 7-byte header (0xFD, segment, offset, length) and the bytes.
#include "base/memory_image.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/basic_error.h"

namespace base {
namespace {

constexpr char kTextEnd = '\x1A';  // an older writer's end mark after the data

}  // namespace

std::optional<BloadResult> ReadMemoryImage(std::string_view head, std::uintmax_t fileSize,
                                           std::span<std::uint8_t> into) {
  if (head.size() < kImageHeaderBytes || static_cast<std::uint8_t>(head[0]) != kImageMagic)
    return std::nullopt;
  BloadResult result;
  // The segment and offset in bytes 1 to 4 are not read; the caller's buffer decides where the
  // data goes.
  result.recordedLength = static_cast<std::uint8_t>(head[5]) |
                          static_cast<std::size_t>(static_cast<std::uint8_t>(head[6])) << 8;
  // The larger size counts when `fileSize` is less than the bytes in hand, so taking off the
  // header cannot wrap below zero.
  const std::uintmax_t size = std::max<std::uintmax_t>(fileSize, head.size());
  result.dataLength = static_cast<std::size_t>(size - kImageHeaderBytes);
  const std::size_t endMark = kImageHeaderBytes + result.recordedLength;
  // The mark counts only as the file's very last byte: with a recorded length of 4, a 12-byte file
  // ending in 0x1A has dataLength 5 - 1 = 4.
  if (size == endMark + 1 && head.size() > endMark && head[endMark] == kTextEnd)
    result.dataLength -= 1;
  const std::size_t present = head.size() - kImageHeaderBytes;
  // `present` limits the copy because `head` may hold less than the whole file that dataLength
  // describes.
  result.bytesLoaded = std::min({result.recordedLength, result.dataLength, present, into.size()});
  std::copy_n(head.begin() + kImageHeaderBytes, result.bytesLoaded,
              reinterpret_cast<char*>(into.data()));
  return result;
}

std::string MemoryImage(std::span<const std::uint8_t> bytes, std::uint16_t segment,
                        std::uint16_t offset) {
  // Must come before the cast to 16 bits, which would turn a length of 65536 into 0.
  if (bytes.size() > kMaxImageBytes)
    throw BasicError(err::kIllegalFunctionCall, fmt::format("BSAVE of {} bytes", bytes.size()));
  const auto length = static_cast<std::uint16_t>(bytes.size());
  std::string image;
  image.reserve(kImageHeaderBytes + bytes.size());
  image += static_cast<char>(kImageMagic);
  for (std::uint16_t word : {segment, offset, length}) {
    image += static_cast<char>(word & 0xFF);
    image += static_cast<char>(word >> 8);
  }
  image.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return image;
}

// The whole file serves as its own head.
std::optional<BloadResult> ReadMemoryImage(std::string_view file, std::span<std::uint8_t> into) {
  return ReadMemoryImage(file, file.size(), into);
}

}  // namespace base
