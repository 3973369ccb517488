// Where a command's result goes with -o: "-" is standard output; something that exists and is
// not a regular file (a terminal, /dev/stdout, a FIFO, a socket) is written directly, never
// replaced by a file; a regular file, or a new one, is replaced whole, by way of a temporary
// file in its own folder, so that a write that fails leaves the earlier file as it was. A
// link stays a link: the file it names is replaced, beside itself.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fmt/format.h>

#include "forge/forge.h"
#include "pc/disk/file_handles.h"
#include "pc/disk/safe_write.h"
#include "pc/disk/scratch_files.h"

namespace forge {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void CannotWrite(const fs::path& target, std::string_view why) {
  throw Failure(fmt::format("{}: cannot be written: {}", target.string(), why));
}

std::string_view KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  return "not a regular file";
}

// Into something that is not a file: opened without waiting (a FIFO without a reader is an
// error, not a hang), then written in full.
void WriteDirectly(const fs::path& target, mode_t mode, std::string_view contents) {
  const pc::FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) {
    const int error = errno;
    if (error == ENXIO)
      CannotWrite(target, fmt::format("it is {} that nobody reads", KindOf(mode)));
    CannotWrite(target, std::strerror(error));
  }
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  for (std::size_t written = 0; written < contents.size();) {
    const ssize_t n = ::write(fd.get(), contents.data() + written, contents.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      CannotWrite(target, std::strerror(errno));
    }
    written += static_cast<std::size_t>(n);
  }
}

// Links followed to the file they name at most this many times, as the kernel does.
constexpr int kMostLinks = 40;

// Why a file could not be put in place, in the words every command uses.
std::string WhyNot(int error) {
  return error == EROFS ? std::string("the file system is read-only") : std::strerror(error);
}

}  // namespace

fs::path LinkedFile(const fs::path& target) {
  fs::path file = target;
  std::error_code ec;
  for (int hop = 0; hop < kMostLinks && fs::is_symlink(file, ec); ++hop) {
    const fs::path next = fs::read_symlink(file, ec);
    if (ec) break;
    file = next.is_absolute() ? next : file.parent_path() / next;
  }
  return file;
}

void ReplaceFile(const fs::path& target, std::string_view contents) {
  const fs::path file = LinkedFile(target);
  std::error_code ec;
  if (fs::is_symlink(file, ec)) CannotWrite(target, std::strerror(ELOOP));
  try {
    pc::ReplaceWholeFile(file, contents);
  } catch (const std::system_error& e) {
    CannotWrite(target, WhyNot(e.code().value()));
  }
}

void PrintResult(std::string_view contents, Streams io) {
  errno = 0;
  if (!io.out.write(contents.data(), static_cast<std::streamsize>(contents.size())) ||
      !io.out.flush()) {
    const int error = errno;
    throw OutputFailure(fmt::format("standard output: cannot be written{}",
                                    error != 0 ? fmt::format(": {}", std::strerror(error)) : ""));
  }
}

void RefuseOverSource(const fs::path& target, const fs::path& source) {
  std::error_code ec;
  if (target != "-" && fs::equivalent(target, source, ec))
    throw Refusal(fmt::format("-o {}: that is the file {} itself, which it would replace",
                              Escaped(target.string()), Escaped(source.string())));
}

void WriteResult(const fs::path& target, std::string_view contents, Streams io) {
  if (target == "-") return PrintResult(contents, io);
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) CannotWrite(target, "it is a folder");
    if (!S_ISREG(st.st_mode)) return WriteDirectly(target, st.st_mode, contents);
  }
  // What a run of ours that was killed left beside the file goes first.
  pc::RemoveStaleScratchFiles(LinkedFile(target).parent_path());
  ReplaceFile(target, contents);
}

}  // namespace forge
