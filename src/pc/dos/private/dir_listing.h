// The DIR command of the emulated PC's command interpreter, writing the DOS 5 listing:
//
//   (blank line)
//    Volume in drive C has no label
//    Directory of C:\GLYFORGE
//   (blank line)
//   QB2V3CGA AGI      5639 12-22-26  10:50a
//   QB12     AGI       205  1-05-26   9:05a
//   SAMPLES      <DIR>     12-22-26  10:50a
//           3 file(s)           5844 bytes
//                           1234567 bytes free
//
// An entry line has the name in columns 1-8, the extension in 10-12, the size right-aligned
// in 13-21 (no thousands separators; <DIR> for a folder), the date in 24-31 as mm-dd-yy with
// a leading zero of the month shown as a blank, and the time in 34-39. When nothing matches,
// "File not found" stands in place of the entries and totals. Lines end in CR LF.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "pc/disk/disk.h"

namespace pc {

// One entry line (no line end); date and time in local time.
std::string DirEntryLine(const DirEntry& entry);
// The folder as DOS would name it: upper case, only name characters, at most 8 of them.
std::string DosFolderName(const std::filesystem::path& folder);
// The whole listing of the given (already matched) entries.
std::string DirListingText(std::span<const DirEntry> entries, std::string_view folderName,
                           std::uintmax_t bytesFree);
// DIR pattern over the Disk's folder (a pattern without a dot means name.*). A pattern that
// is not an 8.3 name, such as one with a path, matches nothing.
std::string ListDirectory(const Disk& disk, std::string_view pattern);

}  // namespace pc
