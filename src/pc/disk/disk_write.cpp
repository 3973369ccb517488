// Creating, writing and deleting the folder's files: never through a symbolic link, never
// over a read-only file, and a whole file replaced only once its successor is complete.
#include "pc/disk/private/disk_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "base/basic_error.h"
#include "pc/disk/disk.h"
#include "pc/disk/file_handles.h"
#include "pc/disk/safe_write.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

// Writes never follow a symbolic link: a link in the folder must not carry a write to a
// file elsewhere (a link is replaced by BSAVE and removed by KILL, never written through).
constexpr int kWriteFlags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC;

// The programs' own scratch files are theirs to write and delete whatever the umask: a new
// one is made readable and writable by its owner (a umask of 0277 would leave it read-only,
// and then neither the listing nor the deletion of the probe could work).
bool IsScratch(const Disk& disk, std::string_view name) {
  return disk.scratch.contains(DosUpper(name));
}

// A new scratch file gets what the umask leaves, and read and write for its owner.
void OwnerWritableIfNewScratch(const Disk& disk, int fd, bool wasNew, std::string_view name) {
  if (!wasNew || !IsScratch(disk, name)) return;
  struct stat st {};
  if (::fstat(fd, &st) != 0) RaiseOsError(errno, name);
  if ((st.st_mode & (S_IRUSR | S_IWUSR)) == (S_IRUSR | S_IWUSR)) return;
  if (::fchmod(fd, (st.st_mode & 07777) | S_IRUSR | S_IWUSR) != 0) RaiseOsError(errno, name);
}

}  // namespace

int WriteOpenFlags(bool append) { return kWriteFlags | (append ? O_APPEND : O_TRUNC); }

void CheckWritable(const Disk& disk, std::string_view what) {
  if (disk.failWrites) throw base::BasicError(*disk.failWrites, std::string(what));
}

bool OwnerWritable(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return true;  // the operation itself will report it
  return (st.st_mode & S_IWUSR) != 0;
}

void RequireFolderWritable(const Disk& disk, std::string_view what) {
  if (!OwnerWritable(disk.directory))
    throw base::BasicError(base::err::kPermissionDenied,
                           fmt::format("{}: the folder is read-only", what));
}

void CreateEmptyFile(Disk& disk, const fs::path& path, std::string_view name) {
  RequireFolderWritable(disk, name);
  CheckWritable(disk, name);
  std::error_code ec;
  const bool wasNew = !fs::exists(path, ec);
  const FileDescriptor fd = OpenFolderFile(disk, path, kWriteFlags, name);
  OwnerWritableIfNewScratch(disk, fd.get(), wasNew, name);
}

StreamHandle OpenForWriting(Disk& disk, const fs::path& path, std::string_view name, bool append) {
  std::error_code ec;
  const bool exists = fs::exists(path, ec);
  if (exists && fs::is_directory(path, ec))
    throw base::BasicError(base::err::kPathFileAccess, std::string(name));
  if (IsOpenFile(disk, path))
    throw base::BasicError(base::err::kFileAlreadyOpen, std::string(name));
  if (!exists) RequireFolderWritable(disk, name);
  if (exists && !OwnerWritable(path))
    throw base::BasicError(base::err::kPermissionDenied, fmt::format("{} is read-only", name));
  CheckWritable(disk, name);
  FileDescriptor fd = OpenFolderFile(disk, path, WriteOpenFlags(append), name);
  OwnerWritableIfNewScratch(disk, fd.get(), !exists, name);
  StreamHandle out(::fdopen(fd.get(), append ? "ab" : "wb"));
  if (!out) RaiseOsError(errno, name);
  fd.Release();  // the stream owns it now
  return out;
}

void KillFiles(Disk& disk, std::string_view pattern) {
  if (!IsDosPattern(pattern)) throw base::BasicError(base::err::kBadFileName, std::string(pattern));
  std::vector<DirEntry> doomed;
  for (DirEntry& e : VisibleEntries(disk))
    if (!e.directory && MatchesDosPattern(pattern, e.name)) doomed.push_back(std::move(e));
  if (doomed.empty()) throw base::BasicError(base::err::kFileNotFound, std::string(pattern));
  for (const DirEntry& e : doomed)
    if (IsOpenFile(disk, e.path)) throw base::BasicError(base::err::kFileAlreadyOpen, e.name);
  RequireFolderWritable(disk, pattern);

  // Every file that can go goes; the first refusal is reported afterwards.
  std::optional<base::BasicError> refused;
  for (const DirEntry& e : doomed) {
    try {
      if (!OwnerWritable(e.path))
        throw base::BasicError(base::err::kPathFileAccess, fmt::format("{} is read-only", e.name));
      CheckWritable(disk, e.name);
      if (disk.atStep) disk.atStep("delete");
      if (::unlink(e.path.c_str()) != 0) RaiseOsError(errno, e.name);
    } catch (const base::BasicError& error) {
      if (!refused) refused = error;
    }
  }
  if (refused) throw *refused;
}

void WriteWholeFile(Disk& disk, std::string_view name, std::string_view contents,
                    std::optional<std::time_t> modified) {
  const fs::path target = PathFor(disk, name);
  std::error_code ec;
  const bool exists = fs::exists(target, ec);
  if (exists && fs::is_directory(target, ec))
    throw base::BasicError(base::err::kPathFileAccess, std::string(name));
  if (IsOpenFile(disk, target))
    throw base::BasicError(base::err::kFileAlreadyOpen, std::string(name));
  if (exists && !OwnerWritable(target))
    throw base::BasicError(base::err::kPermissionDenied, fmt::format("{} is read-only", name));
  RequireFolderWritable(disk, name);
  CheckWritable(disk, name);
  try {
    ReplaceWholeFile(target, contents,
                     ReplaceOptions{modified, IsScratch(disk, name), disk.atStep});
  } catch (const std::system_error& e) {
    RaiseOsError(e.code().value(), name);
  }
}

void AppendToFile(Disk& disk, std::string_view name, std::string_view contents) {
  StreamHandle out = OpenForWriting(disk, PathFor(disk, name), name, true);
  const bool written =
      std::fwrite(contents.data(), 1, contents.size(), out.get()) == contents.size();
  const int error = errno;
  if (std::fclose(out.release()) != 0 || !written) RaiseOsError(written ? errno : error, name);
}

}  // namespace pc
