// Memory-image files, as BSAVE writes them and BLOAD reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace base {

inline constexpr std::uint8_t kImageMagic = 0xFD;
inline constexpr std::size_t kImageHeaderBytes = 7;
inline constexpr std::size_t kMaxImageBytes = 0xFFFF;

// What BLOAD found, so that a caller can tell when the recorded length, the file's size and
// its buffer's size disagree. BLOAD never writes past the buffer.
struct BloadResult {
  std::size_t recordedLength = 0;  // the header's length field, in bytes
  std::size_t dataLength = 0;      // bytes that follow the header in the file (a trailing
                                   // 0x1A after the recorded length is not counted)
  std::size_t bytesLoaded = 0;     // bytes copied into the buffer
  bool Complete(std::size_t bufferBytes) const {
    return recordedLength == bufferBytes && dataLength == bufferBytes && bytesLoaded == bufferBytes;
  }
};

// The bytes of a memory-image file: 0xFD, segment, offset and length (little-endian 16-bit
// words), then the data. Error 5 for more than 65535 bytes.
std::string MemoryImage(std::span<const std::uint8_t> bytes, std::uint16_t segment,
                        std::uint16_t offset);
// How a file's bytes read as a memory image, copied into `into` from its first byte; nullopt
// when they are not one. Copies no more than the recorded length, the bytes present and the
// buffer allow.
std::optional<BloadResult> ReadMemoryImage(std::string_view file, std::span<std::uint8_t> into);
// The same for the first bytes of a file of `fileSize` bytes (no more than the largest image
// and its end mark need be read).
std::optional<BloadResult> ReadMemoryImage(std::string_view head, std::uintmax_t fileSize,
                                           std::span<std::uint8_t> into);

}  // namespace base
