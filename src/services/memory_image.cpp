// BSAVE's file layout: a 7-byte header (0xFD, segment, offset, length) and the bytes.
#include "services/memory_image.h"

#include <algorithm>
#include <cerrno>

#include <fmt/format.h>

#include "services/basic_error.h"
#include "services/disk.h"
#include "services/regular_file.h"

namespace services {
namespace {

// Builds the BSAVE form of a block of bytes and copies such an image back into a caller's buffer.
// Both readers end in ReadImagePrefix: ReadMemoryImage hands it an image already held in memory,
// LoadMemoryImage the bounded start of a disk file with the file's full size. The recorded segment
// and offset are written but not read back; the data goes wherever the caller's span points.
constexpr char kTextEnd = '\x1A';  // an older writer's end mark after the data

// The memory image in the first bytes of a file of `fileSize` bytes.
std::optional<BloadResult> ReadImagePrefix(std::string_view head, std::uintmax_t fileSize,
                                           std::span<std::uint8_t> into) {
  if (head.size() < kImageHeaderBytes || static_cast<std::uint8_t>(head[0]) != kImageMagic)
    return std::nullopt;
  BloadResult result;
  // Low byte first; the casts keep a char above 0x7F from sign-extending. Bytes A0 0F give 0x0FA0
  // = 4000.
  result.recordedLength = static_cast<std::uint8_t>(head[5]) |
                          static_cast<std::size_t>(static_cast<std::uint8_t>(head[6])) << 8;
  // Never less than the bytes in hand, so the subtraction below cannot wrap.
  const std::uintmax_t size = std::max<std::uintmax_t>(fileSize, head.size());
  result.dataLength = static_cast<std::size_t>(size - kImageHeaderBytes);
  const std::size_t endMark = kImageHeaderBytes + result.recordedLength;
  // Only a mark that is the file's single extra byte is discounted: with a recorded length of 4000
  // it sits at index 4007 of a 4008-byte file. Any other surplus stays in dataLength.
  if (size == endMark + 1 && head.size() > endMark && head[endMark] == kTextEnd)
    result.dataLength -= 1;
  const std::size_t present = head.size() - kImageHeaderBytes;
  // The copy is bounded by the header's claim, the file's data, the bytes read and the room in the
  // destination.
  result.bytesLoaded =
      std::min({result.recordedLength, result.dataLength, present, into.size()});
  std::copy_n(head.begin() + kImageHeaderBytes, result.bytesLoaded,
              reinterpret_cast<char*>(into.data()));
  return result;
}

}  // namespace

std::string MemoryImage(std::span<const std::uint8_t> bytes, std::uint16_t segment,
                        std::uint16_t offset) {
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

std::optional<BloadResult> ReadMemoryImage(std::string_view file, std::span<std::uint8_t> into) {
  return ReadImagePrefix(file, file.size(), into);
}

BloadResult LoadMemoryImage(const Disk& disk, std::string_view name,
                            std::span<std::uint8_t> into) {
  const auto entry = FindEntry(disk, name);
  if (!entry) throw BasicError(err::kFileNotFound, std::string(name));
  if (entry->directory) throw BasicError(err::kPathFileAccess, std::string(name));
  const FileDescriptor fd = OpenFolderFile(disk, entry->path, O_RDONLY, name);
  // Nothing past the largest image and its end mark can be loaded.
  std::string head;
  if (!ReadOpened(fd, kImageHeaderBytes + kMaxImageBytes + 1, head)) RaiseOsError(errno, name);
  // The size comes from the open descriptor because head may hold only the start of a longer file.
  const auto result = ReadImagePrefix(head, OpenedSize(fd), into);
  if (!result) throw BasicError(err::kBadFileMode, fmt::format("{} is not a memory image", name));
  return *result;
}

}  // namespace services
