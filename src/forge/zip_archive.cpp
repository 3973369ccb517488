// A zip archive of stored entries: for each, the local header, its name and its bytes; then
// the central directory, one entry per file, and the end record that finds it.
#include "forge/zip_archive.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "forge/crc32.h"

namespace forge {
namespace {

constexpr std::uint32_t kLocalSignature = 0x04034B50;
constexpr std::uint32_t kCentralSignature = 0x02014B50;
constexpr std::uint32_t kEndSignature = 0x06054B50;
constexpr unsigned kVersionNeeded = 10;          // 1.0: stored entries
constexpr unsigned kMadeBy = 0x031E;             // Unix, 3.0: the attributes below are Unix modes
constexpr std::uint32_t kRegularFile = 0100644;  // rw-r--r--

void Put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

std::uint32_t Size32(std::size_t size) {
  if (size > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("larger than a zip archive without its 64-bit extension holds");
  return static_cast<std::uint32_t>(size);
}

}  // namespace

DosStamp DosStampOf(const std::tm& local) {
  const int year = std::max(0, local.tm_year + 1900 - 1980);
  return {static_cast<unsigned>((year << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday),
          static_cast<unsigned>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2))};
}

std::string ZipArchive(const std::vector<ZipEntry>& entries) {
  if (entries.size() > 0xFFFF) throw std::length_error("more files than a zip archive holds");
  std::string out, central;
  for (const ZipEntry& entry : entries) {
    if (entry.name.size() > 0xFFFF) throw std::length_error("a name longer than a zip keeps");
    const DosStamp stamp = DosStampOf(entry.modified);
    const std::uint32_t crc = Crc32(entry.bytes);
    const std::uint32_t size = Size32(entry.bytes.size());
    const std::uint32_t offset = Size32(out.size());
    const auto nameLength = static_cast<unsigned>(entry.name.size());
    // The fields the local header and the directory's entry share, from the version needed on.
    std::string common;
    Put16(common, kVersionNeeded);
    Put16(common, 0);  // no flags
    Put16(common, 0);  // stored
    Put16(common, stamp.time);
    Put16(common, stamp.date);
    Put32(common, crc);
    Put32(common, size);  // compressed: stored, the same
    Put32(common, size);
    Put16(common, nameLength);
    Put16(common, 0);  // no extra field

    Put32(out, kLocalSignature);
    out += common;
    out += entry.name;
    out += entry.bytes;

    Put32(central, kCentralSignature);
    Put16(central, kMadeBy);
    central += common;
    Put16(central, 0);  // no comment
    Put16(central, 0);  // disk 0
    Put16(central, 0);  // no internal attributes
    Put32(central, kRegularFile << 16);
    Put32(central, offset);
    central += entry.name;
  }
  const std::uint32_t centralAt = Size32(out.size());
  out += central;
  Put32(out, kEndSignature);
  Put16(out, 0);  // this disk
  Put16(out, 0);  // the directory's disk
  Put16(out, static_cast<unsigned>(entries.size()));
  Put16(out, static_cast<unsigned>(entries.size()));
  Put32(out, Size32(central.size()));
  Put32(out, centralAt);
  Put16(out, 0);  // no comment
  Size32(out.size());
  return out;
}

}  // namespace forge
