// Opening a file so that nothing put under its name can hang or fool the program: the name
// is opened first, without waiting (a FIFO or a device would make a plain open wait for a
// peer), then the opened descriptor is checked, and anything that is not a regular file is
// refused. Checking a name and then opening it would leave a moment in which anyone who can
// write into the folder could swap the file for a FIFO.
#pragma once

#include <fcntl.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "pc/disk/file_handles.h"

namespace pc {

// The descriptor of an opened regular file, or why there is none.
struct OpenedFile {
  FileDescriptor fd;
  int error = 0;  // errno of the failed open, 0 when it opened or was not regular
  bool regular = false;
  explicit operator bool() const { return regular; }
  std::string Why() const;  // for a human: "not a regular file", or strerror's text
};

// Opens `path` with `flags` (O_NONBLOCK and O_CLOEXEC are added; O_NONBLOCK is taken off
// again once the file is known to be regular). A symbolic link is followed unless the flags
// hold O_NOFOLLOW.
OpenedFile OpenRegularFile(const std::filesystem::path& path, int flags, int mode = 0666);

// The size of an opened file; 0 when it cannot be told.
std::uintmax_t OpenedSize(const FileDescriptor& fd);
// Up to `limit` bytes from the start of an opened file; false when a read failed (errno
// tells why).
bool ReadOpened(const FileDescriptor& fd, std::size_t limit, std::string& bytes);

// A regular file created or emptied for writing, never through a symbolic link and never
// waiting on a FIFO. Throws std::runtime_error "cannot write WHAT FILE: the reason".
StreamHandle CreateRegularFile(const std::filesystem::path& path, std::string_view what);

}  // namespace pc
