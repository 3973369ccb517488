// DOS files of the emulated PC: names, the folder's visible entries, open files and the
// errors of the file system as QuickBASIC numbers them.
#include "services/disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

#include <fmt/format.h>

#include "services/basic_error.h"
#include "services/machine.h"

namespace services {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBaseLength = 8;
constexpr std::size_t kExtLength = 3;
constexpr char kTextEnd = '\x1A';              // DOS's end of a text file
constexpr std::uintmax_t kMaxReadBytes = 64u << 20;  // larger files are refused: 7
// Writes never follow a symbolic link: a link in the folder must not carry a write to a
// file elsewhere (a link is replaced by BSAVE and removed by KILL, never written through).
constexpr int kWriteFlags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC;

// The characters DOS allows in a file name besides letters and digits.
constexpr std::string_view kNamePunctuation = "!#$%&'()-@^_`{}~";

bool IsNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Bytes outside ASCII and control characters are refused before isalnum is asked, so its locale
  // cannot let them in. The unsigned value matters too, as isalnum is undefined for a negative
  // char.
  if (u >= 0x80 || u < 0x20) return false;
  return std::isalnum(u) != 0 || kNamePunctuation.find(c) != std::string_view::npos;
}

// Changes ASCII letters alone, whatever the locale, so the keys built from names do not depend on
// the host's language settings.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsWildcard(char c) { return c == '?' || c == '*'; }

// A name split at its one dot, each part within its length and of allowed characters.
bool IsEightDotThree(std::string_view name, bool wildcards) {
  // Splits at the first dot. A second one ends up in the extension and is refused there, as a dot
  // is no name character: A.B.C fails. A name without a dot is all base, "A." has an empty
  // extension and passes, and ".A" fails for its empty base.
  const auto dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? std::string_view{}
                                                              : name.substr(dot + 1);
  if (base.empty() || base.size() > kBaseLength || ext.size() > kExtLength) return false;
  const auto ok = [wildcards](char c) { return IsNameChar(c) || (wildcards && IsWildcard(c)); };
  return std::all_of(base.begin(), base.end(), ok) && std::all_of(ext.begin(), ext.end(), ok);
}

// One field of the blank-padded 8 + 3 form; * turns the rest of the field into ?.
std::string PadField(std::string_view part, std::size_t length) {
  std::string field;
  for (char c : part) {
    if (field.size() == length) break;
    if (c == '*') {
      field.resize(length, '?');
      break;
    }
    field += Upper(c);
  }
  field.resize(length, ' ');
  return field;
}

std::string FcbForm(std::string_view name) {
  const auto dot = name.find('.');
  const std::string_view ext = dot == std::string_view::npos ? std::string_view{}
                                                              : name.substr(dot + 1);
  return PadField(name.substr(0, dot), kBaseLength) + PadField(ext, kExtLength);
}

void RequireDosName(std::string_view name) {
  if (!IsDosName(name)) throw BasicError(err::kBadFileName, std::string(name));
}

// The owner's write bit: DOS's read-only attribute, honoured even when we run as root.
bool OwnerWritable(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return true;  // the operation itself will report it
  return (st.st_mode & S_IWUSR) != 0;
}

void RequireFolderWritable(const Disk& disk, std::string_view what) {
  // A folder that cannot be examined passes this test, because OwnerWritable answers true then,
  // and the operation that follows meets the real error.
  if (!OwnerWritable(disk.directory))
    throw BasicError(err::kPermissionDenied, fmt::format("{}: the folder is read-only", what));
}

constexpr int kBadFileNumber = 52;  // Bad file name or number

// A template so that a const Disk yields a const OpenFile and a mutable one a file whose position
// can move.
template <typename DiskT>
auto& OpenNumber(DiskT& disk, int number) {
  const auto found = disk.files.find(number);
  if (found == disk.files.end())
    throw BasicError(kBadFileNumber, fmt::format("file #{} is not open", number));
  return found->second;
}

bool IsMode(const OpenFile& file, std::initializer_list<FileMode> modes) {
  return std::any_of(modes.begin(), modes.end(),
                     [&](FileMode m) { return file.mode == static_cast<int>(m); });
}

void RequireMode(const OpenFile& file, std::initializer_list<FileMode> modes) {
  if (!IsMode(file, modes))
    throw BasicError(err::kBadFileMode, file.path.filename().string());
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // The plain comparison comes first because equivalent fails when the files are missing. Beyond
  // that, equivalent recognises one file under two names, through a link for instance, and an
  // error counts as not the same.
  return a == b || fs::equivalent(a, b, ec);
}

bool IsOpen(const Disk& disk, const fs::path& path) {
  return std::any_of(disk.files.begin(), disk.files.end(),
                     [&](const auto& entry) { return SameFile(entry.second.path, path); });
}

std::string ReadWholeFile(const fs::path& path, std::string_view name) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) RaiseOsError(ec.value(), name);
  if (size > kMaxReadBytes) throw BasicError(err::kOutOfMemory, std::string(name));
  std::ifstream in(path, std::ios::binary);
  if (!in) RaiseOsError(errno, name);
  std::string data(static_cast<std::size_t>(size), '\0');
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  // The file may have shrunk since its size was taken, so the string is cut to the bytes really
  // read.
  data.resize(static_cast<std::size_t>(in.gcount()));
  return data;
}

void CreateEmptyFile(Disk& disk, const fs::path& path, std::string_view name) {
  RequireFolderWritable(disk, name);
  CheckWritable(disk, name);
  // Without O_TRUNC, a file that has appeared at this path since the lookup keeps its contents.
  const int fd = ::open(path.c_str(), kWriteFlags, 0666);
  if (fd < 0) RaiseOsError(errno, name);
  ::close(fd);
}

// An output or append file: a new name needs a writable folder, an existing file its
// write bit; a file open under another number is not opened for writing again.
std::FILE* OpenForWriting(Disk& disk, const fs::path& path, std::string_view name,
                          bool append) {
  std::error_code ec;
  const bool exists = fs::exists(path, ec);
  if (exists && fs::is_directory(path, ec)) throw BasicError(err::kPathFileAccess, std::string(name));
  // Every refusal must come before the open below, because without append that open empties the
  // file at once. Being open under any number is enough to refuse, even for reading.
  if (IsOpen(disk, path)) throw BasicError(err::kFileAlreadyOpen, std::string(name));
  if (!exists) RequireFolderWritable(disk, name);
  if (exists && !OwnerWritable(path))
    throw BasicError(err::kPermissionDenied, fmt::format("{} is read-only", name));
  CheckWritable(disk, name);
  const int fd = ::open(path.c_str(), WriteOpenFlags(append), 0666);
  if (fd < 0) RaiseOsError(errno, name);
  std::FILE* out = ::fdopen(fd, append ? "ab" : "wb");
  if (out == nullptr) {
    // Until fdopen succeeds the descriptor has no other owner, so it is closed here. The error is
    // kept first, as close may overwrite errno.
    const int error = errno;
    ::close(fd);
    RaiseOsError(error, name);
  }
  return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Takes one line end (CR LF counts as one) at the position, if there is one.
void TakeLineEnd(OpenFile& file) {
  const std::string& d = file.data;
  // The two tests run one after the other, so CR, LF and CR LF each count as one end. LF CR counts
  // as two: the first call takes just the LF.
  if (file.position < d.size() && d[file.position] == '\r') ++file.position;
  if (file.position < d.size() && d[file.position] == '\n') ++file.position;
}

void RequireMore(const OpenFile& file) {
  if (file.position >= file.data.size())
    throw BasicError(err::kInputPastEnd, file.path.filename().string());
}

// The rest of an item after its closing quote is dropped up to the comma or line end.
void SkipToItemEnd(OpenFile& file) {
  // Takes a single comma or a single line end, so the next read starts right at the following
  // item, and two commas in a row leave an empty item between them.
  const std::string& d = file.data;
  while (file.position < d.size() && d[file.position] != ',' && !IsLineEnd(d[file.position]))
    ++file.position;
  if (file.position < d.size() && d[file.position] == ',')
    ++file.position;
  else
    TakeLineEnd(file);
}

// Pairs an errno value with the BASIC error number raised for it.
struct Errno {
  int error;
  int number;
};

// The file system's failures as the errors a DOS program meets.
constexpr std::array kErrnoTable{
    Errno{EACCES, err::kPermissionDenied}, Errno{EPERM, err::kPermissionDenied},
    Errno{EROFS, err::kPermissionDenied},  Errno{ENOSPC, err::kDiskFull},
    Errno{EDQUOT, err::kDiskFull},         Errno{EFBIG, err::kDiskFull},
    Errno{EISDIR, err::kPathFileAccess},   Errno{ENOENT, err::kFileNotFound},
    Errno{ENOTDIR, err::kPathNotFound},    Errno{EMFILE, err::kTooManyFiles},
    Errno{ENFILE, err::kTooManyFiles},     Errno{ENAMETOOLONG, err::kBadFileName},
    Errno{EIO, 57},                        Errno{ENOMEM, err::kOutOfMemory},
};

}  // namespace

// ---- names ----

bool IsDosName(std::string_view name) { return IsEightDotThree(name, false); }

bool IsDosPattern(std::string_view pattern) { return IsEightDotThree(pattern, true); }

bool MatchesDosPattern(std::string_view pattern, std::string_view name) {
  if (!IsDosPattern(pattern) || !IsDosName(name)) return false;
  // Both sides are in the padded form, so case does not matter and ? also matches a padding blank:
  // "A?.TXT" matches "A.TXT". A pattern of "*" alone has a blank extension and matches just the
  // names without one, while "*.*" matches them all.
  const std::string p = FcbForm(pattern);
  const std::string n = FcbForm(name);
  for (std::size_t i = 0; i < p.size(); ++i)
    if (p[i] != '?' && p[i] != n[i]) return false;
  return true;
}

std::string DosUpper(std::string_view name) {
  std::string upper(name);
  std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
  return upper;
}

std::vector<DirEntry> VisibleEntries(const Disk& disk) {
  std::error_code ec;
  fs::directory_iterator it(disk.directory, ec);
  if (ec) {
    if (ec.value() == ENOENT || ec.value() == ENOTDIR)
      throw BasicError(err::kPathNotFound, disk.directory.string());
    RaiseOsError(ec.value(), disk.directory.string());
  }
  // Keyed by the upper-case name, so each DOS name appears once and the result comes out sorted,
  // in whatever order the host lists the folder.
  std::map<std::string, DirEntry> byName;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    DirEntry e;
    e.name = it->path().filename().string();
    if (!IsDosName(e.name)) continue;
    e.path = it->path();
    const auto status = fs::status(e.path, ec);  // a link counts as what it points to
    // An entry that cannot be examined is left out, and the listing goes on with the next.
    if (ec) continue;
    e.directory = fs::is_directory(status);
    if (!e.directory && !fs::is_regular_file(status)) continue;  // no devices or pipes
    struct stat st {};
    if (::stat(e.path.c_str(), &st) != 0) continue;
    e.size = e.directory ? 0 : static_cast<std::uintmax_t>(st.st_size);
    e.modified = st.st_mtime;
    const std::string key = DosUpper(e.name);
    auto [slot, added] = byName.try_emplace(key, e);
    // A case-sensitive host may hold several spellings of one DOS name. The one all in capitals
    // wins, otherwise the one that sorts first: "Game.bas" replaces "game.bas", and "GAME.BAS"
    // replaces either. The choice therefore does not depend on the order of the listing.
    if (!added && slot->second.name != key && (e.name == key || e.name < slot->second.name))
      slot->second = std::move(e);
  }
  std::vector<DirEntry> entries;
  entries.reserve(byName.size());
  for (auto& [key, e] : byName) entries.push_back(std::move(e));
  return entries;
}

// Raises for a name that is not 8.3 and returns nothing for one that is absent. It searches the
// visible entries, so it finds the same spelling a listing shows.
std::optional<DirEntry> FindEntry(const Disk& disk, std::string_view name) {
  RequireDosName(name);
  const std::string key = DosUpper(name);
  for (DirEntry& e : VisibleEntries(disk))
    if (DosUpper(e.name) == key) return std::move(e);
  return std::nullopt;
}

fs::path PathFor(const Disk& disk, std::string_view name) {
  // An existing file keeps the host's spelling: asking for GAME.BAS where the folder has Game.bas
  // gives the path of Game.bas, not of a second file. The result may be a directory, which the
  // callers must refuse.
  if (auto found = FindEntry(disk, name)) return found->path;
  // A name taken by something the PC cannot see (a pipe, a device, a dangling link) is
  // never written through.
  fs::path path = disk.directory / std::string(name);
  std::error_code ec;
  // symlink_status looks at the link itself; following it would make a dangling link seem a free
  // name.
  if (fs::exists(fs::symlink_status(path, ec)))
    throw BasicError(err::kPathFileAccess, fmt::format("{} is not a file", name));
  return path;
}

// ---- errors ----

int ErrorFromErrno(int error) {
  const auto* found = std::find_if(kErrnoTable.begin(), kErrnoTable.end(),
                                   [error](const Errno& e) { return e.error == error; });
  // An errno outside the table becomes a path/file access error. ELOOP, which O_NOFOLLOW gives for
  // a symbolic link, is one of these.
  return found != kErrnoTable.end() ? found->number : err::kPathFileAccess;
}

// Does not return, and callers count on that. They pass errno straight after the failed call,
// before another call can change it.
void RaiseOsError(int error, std::string_view what) {
  throw BasicError(ErrorFromErrno(error), fmt::format("{}: {}", what, std::strerror(error)));
}

int WriteOpenFlags(bool append) { return kWriteFlags | (append ? O_APPEND : O_TRUNC); }

void CheckWritable(const Disk& disk, std::string_view what) {
  // When failWrites is set, its value is the BASIC error number that is raised in place of the
  // write.
  if (disk.failWrites) throw BasicError(*disk.failWrites, std::string(what));
}

// ---- open files ----

int LowestFreeFile(const Disk& disk) {
  int number = 1;
  // Depends on the files being visited in ascending order: with 1, 2 and 4 open the count stops at
  // 3, and with none open the answer is 1.
  for (const auto& [n, file] : disk.files) {
    if (n != number) break;
    ++number;
  }
  return number;
}

// The file enters disk.files as the last step, so an OPEN that fails anywhere before leaves the
// number free. The arguments are checked before the folder is read, and the folder before a file
// is created or emptied.
void OpenDiskFile(Disk& disk, std::string_view name, FileMode mode, int number,
                  int recordLength) {
  if (number < 1 || number > 255) throw BasicError(kBadFileNumber, fmt::format("file #{}", number));
  if (disk.files.contains(number))
    throw BasicError(err::kFileAlreadyOpen, fmt::format("file #{}", number));
  RequireDosName(name);
  if (disk.files.size() >= kMaxOpenFiles) throw BasicError(err::kTooManyFiles, std::string(name));
  // The record length matters in Random mode alone; in the other modes it is stored unchecked.
  if (mode == FileMode::Random && (recordLength < 1 || recordLength > 32767))
    throw BasicError(59, fmt::format("record length {}", recordLength));

  OpenFile file;
  file.mode = static_cast<int>(mode);
  file.recordLength = recordLength;
  const auto entry = FindEntry(disk, name);
  // Input is the one mode that needs an existing file; the others create it.
  if (!entry && mode == FileMode::Input) throw BasicError(err::kFileNotFound, std::string(name));
  if (entry && entry->directory) throw BasicError(err::kPathFileAccess, std::string(name));
  file.path = entry ? entry->path : PathFor(disk, name);
  const bool exists = entry.has_value();

  switch (mode) {
    case FileMode::Input:
      file.data = ReadWholeFile(file.path, name);
      // The text ends at the first end mark, and what follows is not seen by the reads or by the
      // end-of-file test. Binary and Random keep the whole file, since there the mark is a byte
      // like any other.
      if (const auto end = file.data.find(kTextEnd); end != std::string::npos)
        file.data.resize(end);
      break;
    case FileMode::Output:
    case FileMode::Append:
      file.out = OpenForWriting(disk, file.path, name, mode == FileMode::Append);
      break;
    case FileMode::Binary:
    case FileMode::Random:
      // The file must exist before it is read, so a new one is created empty and then yields no
      // data.
      if (!exists) CreateEmptyFile(disk, file.path, name);
      file.data = ReadWholeFile(file.path, name);
      break;
  }
  disk.files.emplace(number, std::move(file));
}

void CloseDiskFile(Disk& disk, int number) {
  const auto found = disk.files.find(number);
  if (found == disk.files.end()) return;  // closing a closed number is no error
  // The stream and the name are copied out because the entry is erased before fclose. The number
  // is thus free even when closing fails, for instance when the last buffered bytes do not fit on
  // the disk.
  std::FILE* out = found->second.out;
  const std::string name = found->second.path.filename().string();
  disk.files.erase(found);
  if (out != nullptr && std::fclose(out) != 0) RaiseOsError(errno, name);
}

void CloseAllFiles(Disk& disk) {
  std::optional<BasicError> first;
  // Ends even when closes fail, since CloseDiskFile erases the entry before it can raise. Every
  // file gets closed, and the first error is raised afterwards.
  while (!disk.files.empty()) {
    try {
      CloseDiskFile(disk, disk.files.begin()->first);
    } catch (const BasicError& e) {
      if (!first) first = e;
    }
  }
  if (first) throw *first;
}

bool AtEndOfFile(const Disk& disk, int number) {
  const OpenFile& file = OpenNumber(disk, number);
  // A file open for Output or Append has no read position, so asking for its end is a bad file
  // mode. An empty file is at its end from the start.
  RequireMode(file, {FileMode::Input, FileMode::Binary, FileMode::Random});
  return file.position >= file.data.size();
}

std::string ReadItem(Disk& disk, int number) {
  OpenFile& file = OpenNumber(disk, number);
  RequireMode(file, {FileMode::Input, FileMode::Binary});
  const std::string& d = file.data;
  // Line ends are skipped like blanks, so an item may begin several lines further on and empty
  // lines yield no items. If nothing but blanks is left, the read runs past the end.
  while (file.position < d.size() && (IsBlank(d[file.position]) || IsLineEnd(d[file.position])))
    ++file.position;
  RequireMore(file);

  std::string item;
  if (d[file.position] == '"') {
    // Within quotes commas and blanks belong to the item: "a, b" is read as one item. A missing
    // closing quote ends the item at the line end or the end of the file.
    const std::size_t start = ++file.position;
    while (file.position < d.size() && d[file.position] != '"' && !IsLineEnd(d[file.position]))
      ++file.position;
    item = d.substr(start, file.position - start);
    if (file.position < d.size() && d[file.position] == '"') ++file.position;
    SkipToItemEnd(file);
    return item;
  }
  const std::size_t start = file.position;
  while (file.position < d.size() && d[file.position] != ',' && !IsLineEnd(d[file.position]))
    ++file.position;
  // An unquoted item loses its trailing blanks: from 12 , 7 come the items 12 and 7. A comma right
  // at the start gives an empty item.
  item = d.substr(start, file.position - start);
  while (!item.empty() && IsBlank(item.back())) item.pop_back();
  SkipToItemEnd(file);
  return item;
}

std::string ReadLine(Disk& disk, int number) {
  OpenFile& file = OpenNumber(disk, number);
  RequireMode(file, {FileMode::Input, FileMode::Binary});
  // Raises only when no byte is left. An empty line still has its line end and returns an empty
  // string, and a last line without a line end is returned as it is.
  RequireMore(file);
  const std::string& d = file.data;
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
  // Comes before the test for empty text, so a disk set to fail refuses even a write of nothing.
  CheckWritable(disk, name);
  if (text.empty()) return;
  // Flushing at once makes a full disk show up at the statement that wrote the text, not at a
  // later CLOSE.
  if (std::fwrite(text.data(), 1, text.size(), file.out) != text.size() ||
      std::fflush(file.out) != 0) {
    const int error = errno;
    // The stream's error flag would otherwise stay set after this failure. errno is saved before,
    // as later calls may change it.
    std::clearerr(file.out);
    RaiseOsError(error, name);
  }
}

std::string ReadBytes(Disk& disk, int number, std::size_t count) {
  OpenFile& file = OpenNumber(disk, number);
  RequireMode(file, {FileMode::Binary, FileMode::Random});
  // Near the end fewer bytes come back, and at the end an empty string, without an error: with 10
  // bytes, position 8 and count 4, two bytes are returned and the position becomes 10.
  const std::size_t start = std::min(file.position, file.data.size());
  const std::string bytes = file.data.substr(start, count);
  file.position = start + bytes.size();
  return bytes;
}

void KillFiles(Disk& disk, std::string_view pattern) {
  if (!IsDosPattern(pattern)) throw BasicError(err::kBadFileName, std::string(pattern));
  std::vector<DirEntry> doomed;
  for (DirEntry& e : VisibleEntries(disk))
    if (!e.directory && MatchesDosPattern(pattern, e.name)) doomed.push_back(std::move(e));
  if (doomed.empty()) throw BasicError(err::kFileNotFound, std::string(pattern));
  // All matches are checked before the first is deleted, so one open file stops the whole KILL
  // with nothing removed.
  for (const DirEntry& e : doomed)
    if (IsOpen(disk, e.path)) throw BasicError(err::kFileAlreadyOpen, e.name);
  RequireFolderWritable(disk, pattern);

  // Every file that can go goes; the first refusal is reported afterwards.
  std::optional<BasicError> refused;
  for (const DirEntry& e : doomed) {
    try {
      // The write bit is that of the file a link points to, while unlink below removes the link
      // itself.
      if (!OwnerWritable(e.path))
        throw BasicError(err::kPathFileAccess, fmt::format("{} is read-only", e.name));
      CheckWritable(disk, e.name);
      if (::unlink(e.path.c_str()) != 0) RaiseOsError(errno, e.name);
    } catch (const BasicError& error) {
      if (!refused) refused = error;
    }
  }
  if (refused) throw *refused;
}

// Answers false where FindEntry would raise: for a name that is not 8.3 and for a folder that
// cannot be read. A directory of that name does not count as a file.
bool FileExistsOnDisk(const Disk& disk, std::string_view name) {
  if (!IsDosName(name)) return false;
  try {
    const auto found = FindEntry(disk, name);
    return found && !found->directory;
  } catch (const BasicError&) {
    return false;
  }
}

// Writes the contents to a temporary file and then renames it over the target, so a write that
// fails midway leaves the old file whole. All tests of the target come first, before anything is
// created in the folder.
void WriteWholeFile(Disk& disk, std::string_view name, std::string_view contents) {
  const fs::path target = PathFor(disk, name);
  std::error_code ec;
  const bool exists = fs::exists(target, ec);
  if (exists && fs::is_directory(target, ec))
    throw BasicError(err::kPathFileAccess, std::string(name));
  if (IsOpen(disk, target)) throw BasicError(err::kFileAlreadyOpen, std::string(name));
  if (exists && !OwnerWritable(target))
    throw BasicError(err::kPermissionDenied, fmt::format("{} is read-only", name));
  RequireFolderWritable(disk, name);

  // The temporary name starts with a dot: never an 8.3 name, so the PC never sees it.
  std::string temp = (disk.directory / ".glyforge-XXXXXX").string();
  // Created in the same folder as the target, because rename works only within one file system.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) RaiseOsError(errno, name);
  // Runs on every way out, an exception included: it closes the descriptor if it is still open and
  // removes the temporary file unless the rename has taken place.
  struct Cleanup {
    std::string path;
    int fd;
    bool done = false;
    ~Cleanup() {
      if (fd >= 0) ::close(fd);
      if (!done) ::unlink(path.c_str());
    }
  } cleanup{temp, fd};

  CheckWritable(disk, name);
  for (std::size_t written = 0; written < contents.size();) {
    // write may take fewer bytes than asked, so the loop goes on from the first unwritten one, and
    // a call interrupted by a signal is simply repeated.
    const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseOsError(errno, name);
    }
    written += static_cast<std::size_t>(n);
  }
  // The mask can only be read by setting it, so it is set to 0 and put back at once. mkostemp
  // creates the file for its owner alone; fchmod gives it the rights of an ordinary new file, 0644
  // under a mask of 022.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd, 0666 & ~mask) != 0 || ::fsync(fd) != 0) RaiseOsError(errno, name);
  const int closing = cleanup.fd;
  // Given up before the close, so that Cleanup does not close the same descriptor again when close
  // reports an error.
  cleanup.fd = -1;
  if (::close(closing) != 0) RaiseOsError(errno, name);
  if (::rename(temp.c_str(), target.c_str()) != 0) RaiseOsError(errno, name);
  cleanup.done = true;
}

void AppendToFile(Disk& disk, std::string_view name, std::string_view contents) {
  std::FILE* out = OpenForWriting(disk, PathFor(disk, name), name, true);
  const bool written = std::fwrite(contents.data(), 1, contents.size(), out) == contents.size();
  // Saved before fclose, which must run in any case and may change errno. If both the write and
  // the close fail, the write's error is the one reported.
  const int error = errno;
  if (std::fclose(out) != 0 || !written) RaiseOsError(written ? errno : error, name);
}

// ---- memory images ----

std::string MemoryImage(std::span<const std::uint8_t> bytes, std::uint16_t segment,
                        std::uint16_t offset) {
  if (bytes.size() > kMaxImageBytes)
    throw BasicError(err::kIllegalFunctionCall, fmt::format("BSAVE of {} bytes", bytes.size()));
  // The header has 16 bits for the length, so the size test above must come first.
  const auto length = static_cast<std::uint16_t>(bytes.size());
  std::string image;
  image.reserve(kImageHeaderBytes + bytes.size());
  image += static_cast<char>(kImageMagic);
  // Each word is stored low byte first, whatever the host's own byte order: a length of 16000, hex
  // 3E80, becomes the bytes 80 3E.
  for (std::uint16_t word : {segment, offset, length}) {
    image += static_cast<char>(word & 0xFF);
    image += static_cast<char>(word >> 8);
  }
  image.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return image;
}

namespace {

// The memory image in the first bytes of a file of `fileSize` bytes.
std::optional<BloadResult> ReadImagePrefix(std::string_view head, std::uintmax_t fileSize,
                                           std::span<std::uint8_t> into) {
  if (head.size() < kImageHeaderBytes || static_cast<std::uint8_t>(head[0]) != kImageMagic)
    return std::nullopt;
  BloadResult result;
  // Bytes 1 to 4 hold the segment and offset and are not used here. The length is in bytes 5 and
  // 6, low byte first; without the casts to unsigned, a byte of 0x80 or more could turn negative.
  result.recordedLength = static_cast<std::uint8_t>(head[5]) |
                          static_cast<std::size_t>(static_cast<std::uint8_t>(head[6])) << 8;
  // The size was taken before the bytes were read, so a file that has grown in between may have
  // given more bytes than it says.
  const std::uintmax_t size = std::max<std::uintmax_t>(fileSize, head.size());
  result.dataLength = static_cast<std::size_t>(size - kImageHeaderBytes);
  const std::size_t endMark = kImageHeaderBytes + result.recordedLength;
  // With a recorded length of 100 after the 7-byte header, the mark is looked for at byte 107, and
  // only in a file of exactly 108 bytes. A file with more data keeps its full data length.
  if (size == endMark + 1 && head.size() > endMark && head[endMark] == kTextEnd)
    result.dataLength -= 1;  // an older writer's end mark
  const std::size_t present = head.size() - kImageHeaderBytes;
  // The smallest limit wins: a header that promises 100 bytes in a file holding 80 loads 80, and
  // loads 50 into room for 50. A short file is no error; the caller can compare the lengths in the
  // result.
  result.bytesLoaded =
      std::min({result.recordedLength, result.dataLength, present, into.size()});
  std::copy_n(head.begin() + kImageHeaderBytes, result.bytesLoaded,
              reinterpret_cast<char*>(into.data()));
  return result;
}

}  // namespace

std::optional<BloadResult> ReadMemoryImage(std::string_view file, std::span<std::uint8_t> into) {
  return ReadImagePrefix(file, file.size(), into);
}

BloadResult LoadMemoryImage(const Disk& disk, std::string_view name,
                            std::span<std::uint8_t> into) {
  const auto entry = FindEntry(disk, name);
  if (!entry) throw BasicError(err::kFileNotFound, std::string(name));
  if (entry->directory) throw BasicError(err::kPathFileAccess, std::string(name));
  std::ifstream in(entry->path, std::ios::binary);
  if (!in) RaiseOsError(errno, name);
  // Nothing past the largest image and its end mark can be loaded.
  std::string head(kImageHeaderBytes + kMaxImageBytes + 1, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A file shorter than the buffer makes the read stop early, which is normal here; gcount tells
  // how many bytes came.
  head.resize(static_cast<std::size_t>(in.gcount()));
  // The entry's size goes along because head may hold just the start of a larger file, and
  // dataLength must count all of its data.
  const auto result = ReadImagePrefix(head, entry->size, into);
  if (!result) throw BasicError(err::kBadFileMode, fmt::format("{} is not a memory image", name));
  return *result;
}

}  // namespace services
