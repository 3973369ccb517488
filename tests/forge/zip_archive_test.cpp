// The zip archive of "Download all": stored entries a zip reader finds by their headers, with
// the CRC-32 zlib computes.
#include "forge/zip_archive.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "forge/crc32.h"

namespace forge {
namespace {

// Checks the CRC-32 against zlib's, then the DOS time stamps, then whole archives built in memory.
// The archive test reads as a zip reader does: from the end record to the central directory, and
// from each directory entry to its local header and bytes. Stamps and checksums are compared with
// DosStampOf and Crc32, which the earlier tests check against outside values.
unsigned At16(const std::string& b, std::size_t at) {
  // Without the casts, a byte of 0x80 or more would be sign-extended where char is signed and
  // would spoil the high bits.
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8U;
}

std::uint32_t At32(const std::string& b, std::size_t at) {
  // Little-endian: the bytes 50 4B 05 06 give 0x4B50 | 0x0605 << 16 = 0x06054B50.
  return At16(b, at) | static_cast<std::uint32_t>(At16(b, at + 2)) << 16U;
}

std::tm LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

TEST(Crc32, IsZlibs) {
  // The explicit length 5 keeps the zero bytes, as a plain literal would end at the first one.
  for (const std::string& bytes :
       {std::string(), std::string("123456789"), std::string("\xFD\x00\xB8\x00\x00", 5),
        std::string(70000, '\xFF')}) {
    const auto expected = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    EXPECT_EQ(Crc32(bytes), expected) << bytes.size();
  }
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926U);
}

TEST(ZipArchive, DosStampsInTwoSecondStepsFrom1980) {
  struct Case {
    std::tm local;
    unsigned date, time;
  };
  // Seconds are halved and rounded down, so 31 gives 15 and 59 gives 29. The year counts from 1980
  // (2026 gives 46), and 1970 is raised to the earliest stamp, 1 January 1980.
  for (const Case& c : {Case{LocalTime(2026, 6, 14, 13, 45, 31), (46U << 9) | (6U << 5) | 14U,
                             (13U << 11) | (45U << 5) | 15U},
                        Case{LocalTime(1980, 1, 1, 0, 0, 0), (1U << 5) | 1U, 0},
                        Case{LocalTime(1970, 1, 1, 0, 0, 0), (1U << 5) | 1U, 0},
                        Case{LocalTime(2107, 12, 31, 23, 59, 59), (127U << 9) | (12U << 5) | 31U,
                             (23U << 11) | (59U << 5) | 29U}}) {
    const DosStamp stamp = DosStampOf(c.local);
    EXPECT_EQ(stamp.date, c.date) << c.local.tm_year;
    EXPECT_EQ(stamp.time, c.time) << c.local.tm_year;
  }
}

TEST(ZipArchive, EachFileIsStoredWhereTheDirectoryFindsIt) {
  const std::vector<ZipEntry> entries{
      {"QB9V30G0.AGI", std::string("\xFD\x00\xA0\x00\x00\x10\x00hello", 12),
       LocalTime(2026, 6, 14, 13, 45, 30)},
      {"EMPTY.AGI", "", LocalTime(2001, 2, 3, 4, 5, 6)},
      {"DATA/QB9V30G0.BAS", "PRINT\r\n", LocalTime(2026, 6, 14, 13, 45, 30)}};
  const std::string zip = ZipArchive(entries);
  // The end record is 22 bytes only when no archive comment follows it.
  const std::size_t end = zip.size() - 22;
  ASSERT_EQ(At32(zip, end), 0x06054B50U);
  EXPECT_EQ(At16(zip, end + 8), entries.size());
  EXPECT_EQ(At16(zip, end + 10), entries.size());
  std::size_t at = At32(zip, end + 16);
  // The directory must run right up to the end record, with no gap.
  EXPECT_EQ(at + At32(zip, end + 12), end);
  for (const ZipEntry& entry : entries) {
    SCOPED_TRACE(entry.name);
    ASSERT_EQ(At32(zip, at), 0x02014B50U);
    const DosStamp stamp = DosStampOf(entry.modified);
    EXPECT_EQ(At16(zip, at + 10), 0U);  // stored
    EXPECT_EQ(At16(zip, at + 12), stamp.time);
    EXPECT_EQ(At16(zip, at + 14), stamp.date);
    EXPECT_EQ(At32(zip, at + 16), Crc32(entry.bytes));
    EXPECT_EQ(At32(zip, at + 20), entry.bytes.size());
    EXPECT_EQ(At32(zip, at + 24), entry.bytes.size());
    const unsigned nameLength = At16(zip, at + 28);
    EXPECT_EQ(zip.substr(at + 46, nameLength), entry.name);
    EXPECT_EQ(At32(zip, at + 38) >> 16U, 0100644U);
    const std::size_t local = At32(zip, at + 42);
    ASSERT_EQ(At32(zip, local), 0x04034B50U);
    // From the flags to the extra-field length; the directory's copy sits two bytes later, after
    // its additional "made by" version.
    EXPECT_EQ(zip.substr(local + 6, 24), zip.substr(at + 8, 24));  // the same fields
    EXPECT_EQ(zip.substr(local + 30, nameLength), entry.name);
    EXPECT_EQ(zip.substr(local + 30 + nameLength, entry.bytes.size()), entry.bytes);
    // This step allows for no extra field or entry comment; either would make the next signature
    // or the final check fail.
    at += 46 + nameLength;
  }
  EXPECT_EQ(at, end);
}

TEST(ZipArchive, NoFilesIsTheEndRecordAlone) {
  const std::string zip = ZipArchive({});
  ASSERT_EQ(zip.size(), 22U);
  EXPECT_EQ(At32(zip, 0), 0x06054B50U);
  EXPECT_EQ(At32(zip, 16), 0U);
}

}  // namespace
}  // namespace forge
