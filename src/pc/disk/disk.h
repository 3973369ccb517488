// The emulated PC's disk: DOS files in the current directory, 8.3 names matched without
// regard to case.
//
// The emulated PC sees one folder, Disk::directory, and nothing else: a name with a drive, a
// path separator or "..", or anything else that is not a DOS 8.3 name, is refused with error
// 64 (Bad file name) before it comes near the file system, so no name a program is given can
// reach outside the folder. Files of the folder whose Linux names are not 8.3 names are
// invisible to the PC. A new file gets its name as the program spells it; an existing one is
// found whatever the case of its Linux name. Files are read through symbolic links but never
// written through them (error 75).
//
// The disk's jobs each have their header, all included here: names (disk_names.h), the
// folder's entries (disk_entries.h), open files (disk_files.h), changes to the folder
// (disk_write.h), errno values as error numbers (disk_errors.h) and memory images
// (memory_image.h).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "base/memory_image.h"
#include "pc/disk/private/disk_entries.h"
#include "pc/disk/private/disk_errors.h"
#include "pc/disk/private/disk_files.h"
#include "pc/disk/private/disk_names.h"
#include "pc/disk/private/disk_write.h"

namespace pc {

struct Disk {
  std::filesystem::path directory;
  std::map<int, OpenFile> files;  // by file number 1-255
  std::optional<int> failWrites;  // a test seam: every create, write, rename and delete
                                  // raises this error number
  // A test seam: runs after a file of the folder was found and just before it is opened,
  // so that a test can put something else in its place.
  std::function<void(const std::filesystem::path&)> beforeOpen;
  double delaySeconds = 0;  // a test seam: every disk statement first waits this
                            // long, as on a slow network folder
  // The programs' own scratch files (upper-cased names): created readable and writable by
  // their owner whatever the umask, so that they can always be written and deleted again.
  std::set<std::string> scratchNames;
};

}  // namespace pc
