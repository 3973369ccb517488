// Open first, then check what was opened.
#include "pc/disk/regular_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

namespace pc {

std::string OpenedFile::Why() const {
  if (error == ELOOP) return "a symbolic link, which is not followed";
  if (error != 0) return std::strerror(error);
  return "not a regular file";
}

OpenedFile OpenRegularFile(const std::filesystem::path& path, int flags, int mode) {
  OpenedFile opened;
  opened.fd = FileDescriptor(::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode));
  if (!opened.fd.valid()) {
    // A FIFO opened for writing without a reader refuses at once: it is no regular file.
    opened.error = errno == ENXIO ? 0 : errno;
    return opened;
  }
  struct stat st {};
  if (::fstat(opened.fd.get(), &st) != 0) {
    opened.error = errno;
  } else if (S_ISREG(st.st_mode)) {
    const int status = ::fcntl(opened.fd.get(), F_GETFL);
    opened.regular = status >= 0 && ::fcntl(opened.fd.get(), F_SETFL, status & ~O_NONBLOCK) == 0;
    if (!opened.regular) opened.error = errno;
  }
  if (!opened.regular) opened.fd = FileDescriptor();
  return opened;
}

std::uintmax_t OpenedSize(const FileDescriptor& fd) {
  struct stat st {};
  return ::fstat(fd.get(), &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
}

bool ReadOpened(const FileDescriptor& fd, std::size_t limit, std::string& bytes) {
  bytes.assign(limit, '\0');
  std::size_t got = 0;
  while (got < limit) {
    const ssize_t n = ::read(fd.get(), bytes.data() + got, limit - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      bytes.resize(got);
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return true;
}

StreamHandle CreateRegularFile(const std::filesystem::path& path, std::string_view what) {
  const auto refuse = [&](std::string_view why) {
    throw std::runtime_error(fmt::format("cannot write {} {}: {}", what, path.string(), why));
  };
  OpenedFile opened = OpenRegularFile(path, O_WRONLY | O_CREAT | O_NOFOLLOW);
  if (!opened) refuse(opened.Why());
  // Emptied only once it is known to be a regular file of its own name.
  if (::ftruncate(opened.fd.get(), 0) != 0) refuse(std::strerror(errno));
  StreamHandle stream(::fdopen(opened.fd.get(), "wb"));
  if (!stream) refuse(std::strerror(errno));
  opened.fd.Release();  // the stream owns it now
  return stream;
}

}  // namespace pc
