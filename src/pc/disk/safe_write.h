// A whole file written safely: the contents go into a temporary file of the target's own
// folder, reach the disk, and only then take the target's place by a rename. A write that
// fails at any step leaves the earlier file as it was and no temporary file behind, and a
// signal that would end the process meanwhile waits until it is one or the other.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace pc {

// A test seam: called with the step's name ("create", "write", "chmod", "stamp", "sync",
// "close", "rename") just before each step that changes the folder or the new file, so that
// a test can end the process at every one of them.
using DiskStepSeam = std::function<void(std::string_view step)>;

struct ReplaceOptions {
  std::optional<std::time_t> modified;  // the new file's time stamp; the time of writing if none
  // At least readable and writable by its owner whatever the umask (a program's own scratch
  // file, which it must be able to write and delete again).
  bool ownerWritable = false;
  DiskStepSeam atStep;
};

// Puts a new file of `contents` in place of `target` (which need not exist): permissions as
// the umask leaves them, never written through a symbolic link (a link at `target` is
// replaced). Throws std::system_error with the errno of the step that failed.
void ReplaceWholeFile(const std::filesystem::path& target, std::string_view contents,
                      const ReplaceOptions& options = {});
// The same, with the contents written by `write` into the new file's descriptor (throwing
// std::system_error when it cannot).
using ContentWriter = std::function<void(int fd)>;
void ReplaceWholeFile(const std::filesystem::path& target, const ContentWriter& write,
                      const ReplaceOptions& options = {});

}  // namespace pc
