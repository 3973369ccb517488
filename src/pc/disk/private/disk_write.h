// Changes to the folder: creating, writing and deleting files under DOS's rules (a
// read-only file or folder refuses, a symbolic link is never written through) and the
// test seam that makes every change fail.
#pragma once

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>

#include "pc/disk/private/disk_files.h"

namespace pc {

struct Disk;

// Flags for opening a file to write it: created when missing, never through a link (open
// it with OpenFolderFile, which also refuses what is not a regular file).
int WriteOpenFlags(bool append);
// Raises the test seam's error when it is set: called before every create, write, rename
// and delete.
void CheckWritable(const Disk& disk, std::string_view what);
// The owner's write bit: DOS's read-only attribute, honoured even when we run as root.
bool OwnerWritable(const std::filesystem::path& path);
// Error 70 when the folder itself is read-only.
void RequireFolderWritable(const Disk& disk, std::string_view what);

// Creates the file empty when it is missing (binary and random files).
void CreateEmptyFile(Disk& disk, const std::filesystem::path& path, std::string_view name);
// An output or append file: a new name needs a writable folder, an existing file its
// write bit; a file open under another number is not opened for writing again.
StreamHandle OpenForWriting(Disk& disk, const std::filesystem::path& path, std::string_view name,
                            bool append);

// KILL pattern: every visible file that matches. 53 when none does, 55 when one is open.
void KillFiles(Disk& disk, std::string_view pattern);

// Writes `contents` as the file `name`: into a temporary file of the folder first, renamed
// over the target only once complete, so that a failure leaves an existing file as it was.
// `modified`, when given, becomes the new file's modification time.
void WriteWholeFile(Disk& disk, std::string_view name, std::string_view contents,
                    std::optional<std::time_t> modified = std::nullopt);
// Adds `contents` to the end of the file `name`, creating it when it is missing.
void AppendToFile(Disk& disk, std::string_view name, std::string_view contents);

}  // namespace pc
