#include "pc/disk/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "pc/disk/ending_signals.h"
#include "pc/disk/file_handles.h"
#include "pc/disk/scratch_files.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kNewFileMode = 0666;  // less the umask

// The temporary file has a scratch name of this process (scratch_files.h): never an 8.3
// name, so the PC never sees it, and one a killed process left is removed at the next start.
constexpr std::string_view kTemporaryLetters = "XXXXXX";

[[noreturn]] void Fail(int error, const fs::path& target) {
  throw std::system_error(error, std::generic_category(), target.string());
}

void WriteAll(int fd, std::string_view contents, const fs::path& target) {
  for (std::size_t written = 0; written < contents.size();) {
    const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, target);
    }
    written += static_cast<std::size_t>(n);
  }
}

// The process's umask, read without changing it: umask() is read only by setting it, and
// meanwhile a file another thread creates would get the wrong permissions.
mode_t CurrentUmask() {
  // C stdio, not a file stream: the browser build then carries no stream library.
  if (const StreamHandle status{std::fopen("/proc/self/status", "re")}) {
    std::array<char, 256> line{};
    while (std::fgets(line.data(), static_cast<int>(line.size()), status.get()) != nullptr) {
      const std::string_view text(line.data());
      if (text.starts_with("Umask:"))
        return static_cast<mode_t>(std::strtoul(line.data() + 6, nullptr, 8));
    }
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// A temporary file of the folder, removed unless it was renamed into place.
class TemporaryFile {
 public:
  TemporaryFile(const fs::path& folder, const fs::path& target)
      : path_(((folder.empty() ? fs::path(".") : folder) /
               (ScratchFilePrefix() + std::string(kTemporaryLetters)))
                  .string()),
        fd_(::mkostemp(path_.data(), O_CLOEXEC)) {
    if (!fd_.valid()) Fail(errno, target);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!renamed_) ::unlink(path_.c_str());
  }
  int fd() const { return fd_.get(); }
  // Closes it (a late write error shows here) and puts it in place of `target`.
  void Replace(const fs::path& target, const std::function<void(std::string_view)>& step) {
    step("close");
    if (::close(fd_.Release()) != 0) Fail(errno, target);
    step("rename");
    if (::rename(path_.c_str(), target.c_str()) != 0) Fail(errno, target);
    renamed_ = true;
  }

 private:
  EndingSignalsHeld held_;  // first made, last gone
  std::string path_;
  FileDescriptor fd_;
  bool renamed_ = false;
};

}  // namespace

void ReplaceWholeFile(const fs::path& target, std::string_view contents,
                      const ReplaceOptions& options) {
  ReplaceWholeFile(
      target, [&](int fd) { WriteAll(fd, contents, target); }, options);
}

void ReplaceWholeFile(const fs::path& target, const ContentWriter& write,
                      const ReplaceOptions& options) {
  const auto step = [&options](std::string_view name) {
    if (options.atStep) options.atStep(name);
  };
  step("create");
  TemporaryFile temp(target.parent_path(), target);
  step("write");
  write(temp.fd());
  const mode_t mode =
      (kNewFileMode & ~CurrentUmask()) | (options.ownerWritable ? S_IRUSR | S_IWUSR : mode_t{0});
  step("chmod");
  if (::fchmod(temp.fd(), mode) != 0) Fail(errno, target);
  // Stamped through the new file's own descriptor: no other file's times can change.
  if (options.modified) {
    step("stamp");
    const std::array<timespec, 2> times{timespec{*options.modified, 0},
                                        timespec{*options.modified, 0}};
    if (::futimens(temp.fd(), times.data()) != 0) Fail(errno, target);
  }
  step("sync");
  if (::fsync(temp.fd()) != 0) Fail(errno, target);
  temp.Replace(target, step);
}

}  // namespace pc
