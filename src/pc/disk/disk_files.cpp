// OPEN, CLOSE and the statements on open files: input files are read whole, output and
// append files are written through at once.
#include "pc/disk/private/disk_files.h"

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <utility>

#include <fmt/format.h>

#include "base/basic_error.h"
#include "pc/disk/disk.h"
#include "pc/disk/regular_file.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

constexpr char kTextEnd = '\x1A';                    // DOS's end of a text file
// That is 67,108,864 bytes. The limit itself is still accepted, because ReadFolderFile refuses
// only sizes above it.
constexpr std::uintmax_t kMaxReadBytes = 64u << 20;  // larger files are refused: 7
constexpr int kLowestNumber = 1, kHighestNumber = 255;
constexpr int kLongestRecord = 32767;

// A template so that a const Disk yields a const file and a mutable one a file whose position can
// move. The reference is good only until the entry is erased from the map.
template <typename DiskT>
auto& OpenNumber(DiskT& disk, int number) {
  const auto found = disk.files.find(number);
  if (found == disk.files.end())
    throw base::BasicError(base::err::kBadFileNumber, fmt::format("file #{} is not open", number));
  return found->second;
}

void RequireMode(const OpenFile& file, std::initializer_list<FileMode> modes) {
  if (std::find(modes.begin(), modes.end(), file.mode) == modes.end())
    throw base::BasicError(base::err::kBadFileMode, file.path.filename().string());
}

// Equal paths match even when nothing exists there yet. Otherwise the host compares the files
// themselves, so two hard links to one file count as the same. A failed comparison counts as
// different.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return a == b || fs::equivalent(a, b, ec);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Takes one line end (CR LF counts as one) at the position, if there is one.
void TakeLineEnd(OpenFile& file) {
  // The order of the two tests matters: CR LF is taken whole, a lone CR or a lone LF also counts,
  // but LF CR is two line ends because the CR is no longer looked for after the LF.
  const std::string& d = file.data;
  if (file.position < d.size() && d[file.position] == '\r') ++file.position;
  if (file.position < d.size() && d[file.position] == '\n') ++file.position;
}

// ReadItem calls this only after skipping blanks and line ends, so a file with nothing else left
// counts as used up. ReadLine calls it first, so there a remaining blank line is still a line.
void RequireMore(const OpenFile& file) {
  if (file.position >= file.data.size())
    throw base::BasicError(base::err::kInputPastEnd, file.path.filename().string());
}

// The rest of an item after its closing quote is dropped up to the comma or line end.
void SkipToItemEnd(OpenFile& file) {
  // Takes either the comma or the line end, not both. After the 1 in "1," the line end stays, and
  // the next ReadItem skips it as leading space.
  const std::string& d = file.data;
  while (file.position < d.size() && d[file.position] != ',' && !IsLineEnd(d[file.position]))
    ++file.position;
  if (file.position < d.size() && d[file.position] == ',')
    ++file.position;
  else
    TakeLineEnd(file);
}

}  // namespace

FileDescriptor OpenFolderFile(const Disk& disk, const fs::path& path, int flags,
                              std::string_view name) {
  if (disk.beforeOpen) disk.beforeOpen(path);
  if (disk.atStep) disk.atStep("open");
  OpenedFile opened = OpenRegularFile(path, flags);
  if (opened) return std::move(opened.fd);
  // No descriptor and no error number means that the name led to something other than a regular
  // file. That has no errno to translate, so it gets its own message below.
  if (opened.error != 0) RaiseOsError(opened.error, name);
  throw base::BasicError(base::err::kPathFileAccess, fmt::format("{} is not a file", name));
}

std::string ReadFolderFile(const Disk& disk, const fs::path& path, std::string_view name) {
  const FileDescriptor fd = OpenFolderFile(disk, path, O_RDONLY, name);
  // The size is asked of the open descriptor, not of the path, so it belongs to the file being
  // read even if the name has since come to mean another one.
  const std::uintmax_t size = OpenedSize(fd);
  if (size > kMaxReadBytes) throw base::BasicError(base::err::kOutOfMemory, std::string(name));
  std::string data;
  if (!ReadOpened(fd, static_cast<std::size_t>(size), data)) RaiseOsError(errno, name);
  return data;
}

// Relies on the map being sorted by number: the first key that differs from the count marks a gap.
// With 1, 2 and 4 open the result is 3; with none open it is 1.
int LowestFreeFile(const Disk& disk) {
  int number = kLowestNumber;
  for (const auto& [n, file] : disk.files) {
    if (n != number) break;
    ++number;
  }
  return number;
}

bool IsOpenFile(const Disk& disk, const fs::path& path) {
  return std::any_of(disk.files.begin(), disk.files.end(),
                     [&](const auto& entry) { return SameFile(entry.second.path, path); });
}

// The checks run before the folder is touched, and their order decides which error a program sees
// when several apply. The number is taken only by the last statement, so a failed OPEN leaves it
// free.
void OpenDiskFile(Disk& disk, std::string_view name, FileMode mode, int number, int recordLength) {
  if (number < kLowestNumber || number > kHighestNumber)
    throw base::BasicError(base::err::kBadFileNumber, fmt::format("file #{}", number));
  if (disk.files.contains(number))
    throw base::BasicError(base::err::kFileAlreadyOpen, fmt::format("file #{}", number));
  RequireDosName(name);
  if (disk.files.size() >= kMaxOpenFiles)
    throw base::BasicError(base::err::kTooManyFiles, std::string(name));
  if (mode == FileMode::Random && (recordLength < 1 || recordLength > kLongestRecord))
    throw base::BasicError(base::err::kBadRecordLength,
                           fmt::format("record length {}", recordLength));

  OpenFile file;
  file.mode = mode;
  file.recordLength = recordLength;
  const auto entry = FindEntry(disk, name);
  if (!entry && mode == FileMode::Input)
    throw base::BasicError(base::err::kFileNotFound, std::string(name));
  if (entry && entry->directory)
    throw base::BasicError(base::err::kPathFileAccess, std::string(name));
  // For a new name PathFor also refuses one already held by something the PC cannot see, such as a
  // pipe or a dangling link.
  file.path = entry ? entry->path : PathFor(disk, name);
  const bool exists = entry.has_value();

  switch (mode) {
    case FileMode::Input:
      file.data = ReadFolderFile(disk, file.path, name);
      // Text input stops at the first end mark, and what follows it is dropped, so AtEndOfFile
      // becomes true there. Binary and random files keep such bytes as data.
      if (const auto end = file.data.find(kTextEnd); end != std::string::npos)
        file.data.resize(end);
      break;
    case FileMode::Output:
    case FileMode::Append:
      file.out = OpenForWriting(disk, file.path, name, mode == FileMode::Append);
      break;
    case FileMode::Binary:
    case FileMode::Random:
      // A missing file is created first so that the read below finds one. The contents are a copy
      // taken now; later changes on the host do not show in it.
      if (!exists) CreateEmptyFile(disk, file.path, name);
      file.data = ReadFolderFile(disk, file.path, name);
      break;
  }
  disk.files.emplace(number, std::move(file));
}

void CloseDiskFile(Disk& disk, int number) {
  const auto found = disk.files.find(number);
  if (found == disk.files.end()) return;  // closing a closed number is no error
  // The stream is taken out of its handle so that the result of fclose can be checked; the handle
  // could not report a failure. The name is copied because erasing the entry destroys it.
  std::FILE* out = found->second.out.release();
  const std::string name = found->second.path.filename().string();
  disk.files.erase(found);
  if (disk.atStep) disk.atStep("close");
  if (out != nullptr && std::fclose(out) != 0) RaiseOsError(errno, name);
}

void CloseAllFiles(Disk& disk) {
  std::optional<base::BasicError> first;
  while (!disk.files.empty()) {
    try {
      // Ends even when closes fail, because CloseDiskFile erases the entry before anything in it
      // can throw. The other files are still closed, and the first error is raised at the end.
      CloseDiskFile(disk, disk.files.begin()->first);
    } catch (const base::BasicError& e) {
      if (!first) first = e;
    }
  }
  if (first) throw *first;
}

bool AtEndOfFile(const Disk& disk, int number) {
  const OpenFile& file = OpenNumber(disk, number);
  RequireMode(file, {FileMode::Input, FileMode::Binary, FileMode::Random});
  return file.position >= file.data.size();
}

std::string ReadItem(Disk& disk, int number) {
  OpenFile& file = OpenNumber(disk, number);
  RequireMode(file, {FileMode::Input, FileMode::Binary});
  const std::string& d = file.data;
  // Line ends are skipped along with blanks, so an empty line gives no item of its own.
  while (file.position < d.size() && (IsBlank(d[file.position]) || IsLineEnd(d[file.position])))
    ++file.position;
  RequireMore(file);

  std::string item;
  // Inside quotes commas and blanks are kept, but a line end closes the item even without a quote.
  // From "a,b" x,3 with the quotes as shown, the item is a,b; the x is dropped with its comma and
  // the next item is 3.
  if (d[file.position] == '"') {
    const std::size_t start = ++file.position;
    while (file.position < d.size() && d[file.position] != '"' && !IsLineEnd(d[file.position]))
      ++file.position;
    item = d.substr(start, file.position - start);
    if (file.position < d.size() && d[file.position] == '"') ++file.position;
    SkipToItemEnd(file);
    return item;
  }
  const std::size_t start = file.position;
  // An unquoted item loses its trailing blanks but may be empty: ,5 gives an empty item and then
  // 5.
  while (file.position < d.size() && d[file.position] != ',' && !IsLineEnd(d[file.position]))
    ++file.position;
  item = d.substr(start, file.position - start);
  while (!item.empty() && IsBlank(item.back())) item.pop_back();
  SkipToItemEnd(file);
  return item;
}

std::string ReadLine(Disk& disk, int number) {
  OpenFile& file = OpenNumber(disk, number);
  RequireMode(file, {FileMode::Input, FileMode::Binary});
  RequireMore(file);
  const std::string& d = file.data;
  // Commas, quotes and blanks stay in the line, unlike in ReadItem, and an empty line comes back
  // as an empty string.
  const std::size_t start = file.position;
  while (file.position < d.size() && !IsLineEnd(d[file.position])) ++file.position;
  std::string line = d.substr(start, file.position - start);
  TakeLineEnd(file);
  return line;
}

void WriteText(Disk& disk, int number, std::string_view text) {
  OpenFile& file = OpenNumber(disk, number);
  RequireMode(file, {FileMode::Output, FileMode::Append});
  const std::string name = file.path.filename().string();
  CheckWritable(disk, name);
  if (text.empty()) return;
  if (disk.atStep) disk.atStep("write");
  std::FILE* out = file.out.get();
  // Flushing each time makes a full disk show up at the statement that wrote, not at a later one
  // or at CLOSE.
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
    // Saved before clearerr, which might change errno. Clearing the stream's error flag keeps this
    // failure from marking later writes.
    const int error = errno;
    std::clearerr(out);
    RaiseOsError(error, name);
  }
}

std::string ReadBytes(Disk& disk, int number, std::size_t count) {
  OpenFile& file = OpenNumber(disk, number);
  RequireMode(file, {FileMode::Binary, FileMode::Random});
  // Clamped because substr throws when it starts past the end. A short read is no error: with 10
  // bytes, position 8 and a count of 5, two bytes come back and the position becomes 10.
  const std::size_t start = std::min(file.position, file.data.size());
  std::string bytes = file.data.substr(start, count);
  file.position = start + bytes.size();
  return bytes;
}

base::BloadResult LoadMemoryImage(const Disk& disk, std::string_view name,
                                  std::span<std::uint8_t> into) {
  const auto entry = FindEntry(disk, name);
  if (!entry) throw base::BasicError(base::err::kFileNotFound, std::string(name));
  if (entry->directory) throw base::BasicError(base::err::kPathFileAccess, std::string(name));
  const FileDescriptor fd = OpenFolderFile(disk, entry->path, O_RDONLY, name);
  // Nothing past the largest image and its end mark can be loaded.
  std::string head;
  if (!ReadOpened(fd, base::kImageHeaderBytes + base::kMaxImageBytes + 1, head))
    RaiseOsError(errno, name);
  // The head may be shorter than the file, so the file's real size is passed beside it.
  const auto result = base::ReadMemoryImage(head, OpenedSize(fd), into);
  if (!result)
    throw base::BasicError(base::err::kBadFileMode, fmt::format("{} is not a memory image", name));
  return *result;
}

}  // namespace pc
