// A zip archive of stored (uncompressed) entries: the web page's "Download all", which any
// unzip tool, Windows' and macOS's own included, opens.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace forge {

struct ZipEntry {
  std::string name;    // the path inside the archive, UTF-8
  std::string bytes;   // the file's contents
  std::tm modified{};  // local time, as the format's DOS date and time keep it
};

// The archive's bytes: each entry stored as it is, readable by rw-r--r--, then the central
// directory. Throws std::length_error past the format's limits (65535 entries or names
// bytes, 4 GiB).
std::string ZipArchive(const std::vector<ZipEntry>& entries);

// The DOS date and time of a local time, as a zip entry's header keeps them (two-second
// steps; years before 1980 as 1980).
struct DosStamp {
  unsigned date = 0;
  unsigned time = 0;
};
DosStamp DosStampOf(const std::tm& local);

}  // namespace forge
