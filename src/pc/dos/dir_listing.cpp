// The DOS 5 listing of the DIR command.
#include "pc/dos/private/dir_listing.h"

#include <sys/statvfs.h>

#include <vector>

#include <fmt/format.h>

namespace pc {
namespace {

// Builds the text of a DIR listing: a header, a line for each matching entry, then the totals and
// the free space. ListDirectory completes the caller's pattern, gathers the visible entries that
// match, and passes them on with a shortened folder name and the free bytes. DirListingText only
// formats what it is given and reads no disk. Each line ends in CR LF, where RunDir splits the
// text again to print it.
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kFolderNameLength = 8;

std::string NamePart(std::string_view name) { return DosUpper(name.substr(0, name.find('.'))); }

std::string ExtensionPart(std::string_view name) {
  const auto dot = name.find('.');
  return dot == std::string_view::npos ? std::string{} : DosUpper(name.substr(dot + 1));
}

// mm-dd-yy with the month's leading zero as a blank, and h:mm with a or p.
std::string DateField(const std::tm& t) {
  // tm_year counts from 1900, so 2024 is 124 and shows as 24.
  return fmt::format("{:>2}-{:02}-{:02}", t.tm_mon + 1, t.tm_mday, t.tm_year % 100);
}

std::string TimeField(const std::tm& t) {
  // Hours 0 and 12 both show as 12: 00:05 gives 12:05a, and 13:07 gives 1:07p.
  const int hour = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
  return fmt::format("{:>2}:{:02}{}", hour, t.tm_min, t.tm_hour < 12 ? 'a' : 'p');
}

std::uintmax_t BytesFree(const std::filesystem::path& folder) {
  struct statvfs fs {};
  // A failed query counts as 0 bytes free, so the listing is still made.
  if (::statvfs(folder.c_str(), &fs) != 0) return 0;
  return static_cast<std::uintmax_t>(fs.f_bavail) * fs.f_frsize;
}

}  // namespace

std::string DirEntryLine(const DirEntry& entry) {
  std::tm local{};
  localtime_r(&entry.modified, &local);
  const std::string size =
      entry.directory ? std::string(" <DIR>") : fmt::format("{:>9}", entry.size);
  return fmt::format("{:<8} {:<3}{:<9}  {}  {}", NamePart(entry.name), ExtensionPart(entry.name),
                     size, DateField(local), TimeField(local));
}

std::string DosFolderName(const std::filesystem::path& folder) {
  std::string name;
  for (char c : DosUpper(folder.filename().string())) {
    if (name.size() == kFolderNameLength) break;
    // Characters are tested singly, so the limit of eight counts those kept, not those read.
    if (c != '.' && IsDosName(std::string(1, c))) name += c;
  }
  return name;
}

std::string DirListingText(std::span<const DirEntry> entries, std::string_view folderName,
                           std::uintmax_t bytesFree) {
  std::string text;
  const auto line = [&text](std::string_view s) {
    text += s;
    text += kLineEnd;
  };
  line("");
  line(" Volume in drive C has no label");
  line(fmt::format(" Directory of C:\\{}", folderName));
  line("");
  if (entries.empty()) {
    line("File not found");
    return text;
  }
  std::uintmax_t total = 0;
  for (const DirEntry& e : entries) {
    line(DirEntryLine(e));
    total += e.size;
  }
  line(fmt::format("{:>9} file(s){:>15} bytes", entries.size(), total));
  line(fmt::format("{:>32} bytes free", bytesFree));
  return text;
}

std::string ListDirectory(const Disk& disk, std::string_view pattern) {
  std::string wanted(pattern.empty() ? std::string_view{"*.*"} : pattern);
  // FOO becomes FOO.* here. A pattern that IsDosPattern refuses leaves the list empty, which reads
  // as "File not found".
  if (wanted.find('.') == std::string::npos) wanted += ".*";
  std::vector<DirEntry> matching;
  if (IsDosPattern(wanted))
    for (DirEntry& e : VisibleEntries(disk))
      if (MatchesDosPattern(wanted, e.name)) matching.push_back(std::move(e));
  return DirListingText(matching, DosFolderName(disk.directory), BytesFree(disk.directory));
}

}  // namespace pc
