// The emulated PC's disk: DOS files in the current directory, 8.3 names matched without
// regard to case.
//
// The emulated PC sees one folder, Disk::directory, and nothing else: a name with a drive, a
// path separator or "..", or anything else that is not a DOS 8.3 name, is refused with error
// 64 (Bad file name) before it comes near the file system, so no name a program is given can
// reach outside the folder. Files of the folder whose Linux names are not 8.3 names are
// invisible to the PC. A new file gets its name as the program spells it; an existing one is
// found whatever the case of its Linux name. Files are read through symbolic links but never
// written through them (error 75). The programs' scratch files are the PC's under their DOS
// names and hidden files on the host (Disk::scratch).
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
#include <string>
#include <string_view>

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
  // A test seam: called with the step's name just before each step that opens, writes,
  // closes, replaces or deletes a file of the folder (safe_write.h names the steps of a
  // whole file's write; "open", "write", "close", "delete" the others), so that a test can
  // end the process at every one of them.
  std::function<void(std::string_view step)> atStep;
  double delaySeconds = 0;  // a test seam: every disk statement first waits this
                            // long, as on a slow network folder
  // The programs' own scratch files: the name the PC knows them by (upper case) and the
  // hidden file of the folder that holds one (scratch_files.h), which no user's file can
  // be and which says whose it is. Only this PC sees them, under those names; they are made
  // readable and writable by their owner whatever the umask, so that they can always be
  // written and deleted again.
  std::map<std::string, std::filesystem::path> scratch;
};

}  // namespace pc
