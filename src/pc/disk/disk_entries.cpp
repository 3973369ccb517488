// The folder as the emulated PC sees it: its 8.3-named files and folders.
#include "pc/disk/private/disk_entries.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "base/basic_error.h"
#include "pc/disk/disk.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

constexpr int kScratchVariants = 99;

// `preferred` with `number` at the end of its base, in place of as many characters as it
// needs when the base is full.
std::string ScratchVariant(std::string_view preferred, int number) {
  const auto dot = preferred.find('.');
  const std::string_view base = preferred.substr(0, dot);
  const std::string_view ext =
      dot == std::string_view::npos ? std::string_view{} : preferred.substr(dot);
  const std::string digits = std::to_string(number);
  const std::size_t keep = std::min(base.size(), kDosBaseLength - digits.size());
  return std::string(base.substr(0, keep)) + digits + std::string(ext);
}

// Every name the folder holds, in upper case, whatever it names.
std::set<std::string> NamesInUse(const Disk& disk) {
  std::set<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(disk.directory, ec), end; !ec && it != end; it.increment(ec))
    names.insert(DosUpper(it->path().filename().string()));
  for (const auto& [key, path] : disk.scratch) names.insert(key);
  return names;
}

}  // namespace

std::vector<DirEntry> VisibleEntries(const Disk& disk) {
  std::error_code ec;
  fs::directory_iterator it(disk.directory, ec);
  if (ec) {
    if (ec.value() == ENOENT || ec.value() == ENOTDIR)
      throw base::BasicError(base::err::kPathNotFound, disk.directory.string());
    RaiseOsError(ec.value(), disk.directory.string());
  }
  std::map<std::string, DirEntry> byName;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    DirEntry e;
    e.name = it->path().filename().string();
    if (!IsDosName(e.name)) continue;
    e.path = it->path();
    const auto status = fs::status(e.path, ec);  // a link counts as what it points to
    if (ec) continue;
    e.directory = fs::is_directory(status);
    if (!e.directory && !fs::is_regular_file(status)) continue;  // no devices or pipes
    struct stat st {};
    if (::stat(e.path.c_str(), &st) != 0) continue;
    e.size = e.directory ? 0 : static_cast<std::uintmax_t>(st.st_size);
    e.modified = st.st_mtime;
    const std::string key = DosUpper(e.name);
    auto [slot, added] = byName.try_emplace(key, e);
    if (!added && slot->second.name != key && (e.name == key || e.name < slot->second.name))
      slot->second = std::move(e);
  }
  // The PC's own scratch files, under the names it gave them, before any other file of
  // that name: what it writes, reads and deletes under such a name is always its own.
  for (const auto& [key, path] : disk.scratch) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    byName[key] = DirEntry{key, path, false, static_cast<std::uintmax_t>(st.st_size), st.st_mtime};
  }
  std::vector<DirEntry> entries;
  entries.reserve(byName.size());
  for (auto& [key, e] : byName) entries.push_back(std::move(e));
  return entries;
}

std::optional<DirEntry> FindEntry(const Disk& disk, std::string_view name) {
  RequireDosName(name);
  const std::string key = DosUpper(name);
  for (DirEntry& e : VisibleEntries(disk))
    if (DosUpper(e.name) == key) return std::move(e);
  return std::nullopt;
}

fs::path PathFor(const Disk& disk, std::string_view name) {
  RequireDosName(name);
  if (const auto scratch = disk.scratch.find(DosUpper(name)); scratch != disk.scratch.end())
    return scratch->second;
  if (auto found = FindEntry(disk, name)) return found->path;
  // A name taken by something the PC cannot see (a pipe, a device, a dangling link) is
  // never written through.
  fs::path path = disk.directory / std::string(name);
  std::error_code ec;
  if (fs::exists(fs::symlink_status(path, ec)))
    throw base::BasicError(base::err::kPathFileAccess, fmt::format("{} is not a file", name));
  return path;
}

bool FileExistsOnDisk(const Disk& disk, std::string_view name) {
  if (!IsDosName(name)) return false;
  try {
    const auto found = FindEntry(disk, name);
    return found && !found->directory;
  } catch (const base::BasicError&) {
    return false;
  }
}

std::string FreeScratchName(const Disk& disk, std::string_view preferred) {
  const std::set<std::string> taken = NamesInUse(disk);
  if (!taken.contains(DosUpper(preferred))) return std::string(preferred);
  for (int number = 1; number <= kScratchVariants; ++number) {
    std::string name = ScratchVariant(preferred, number);
    if (!taken.contains(DosUpper(name))) return name;
  }
  return std::string(preferred);
}

}  // namespace pc
