// The entries of the folder that the emulated PC can see: regular files and folders with
// 8.3 names, one per name compared without case.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

struct Disk;

// One entry of the folder that the PC can see.
struct DirEntry {
  std::string name;  // the Linux name (a DOS 8.3 name, any case)
  std::filesystem::path path;
  bool directory = false;
  std::uintmax_t size = 0;
  std::time_t modified = 0;
};

// Every visible entry, one per name compared without case (the exact upper-case spelling
// wins, then the first in byte order), sorted by upper-case name.
std::vector<DirEntry> VisibleEntries(const Disk& disk);
// The visible entry of that name, if any; error 64 when `name` is not an 8.3 name.
std::optional<DirEntry> FindEntry(const Disk& disk, std::string_view name);
// Where a file of that name lives: the existing entry, or a new one spelled as given.
// Error 64 when `name` is not an 8.3 name.
std::filesystem::path PathFor(const Disk& disk, std::string_view name);
// True when a visible regular file of that name exists; false for a name that is not 8.3.
bool FileExistsOnDisk(const Disk& disk, std::string_view name);
// A name for a scratch file that overwrites nothing: `preferred` when nothing in the folder
// is called so (in any case, and of any kind: file, folder, link, FIFO), else its first
// free variant with a number at the end of the base: QB0DUMM1.AGI to QB0DUMM9.AGI, then
// QB0DUM10.AGI to QB0DUM99.AGI. `preferred` when every variant is taken too.
std::string FreeScratchName(const Disk& disk, std::string_view preferred);

}  // namespace pc
