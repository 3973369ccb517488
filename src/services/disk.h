// DOS files in the current directory: 8.3 names matched without regard to case.
//
// The emulated PC sees one folder, Disk::directory, and nothing else: a name with a drive, a
// path separator or "..", or anything else that is not a DOS 8.3 name, is refused with error
// 64 (Bad file name) before it comes near the file system, so no name a program is given can
// reach outside the folder. Files of the folder whose Linux names are not 8.3 names are
// invisible to the PC. A new file gets its name as the program spells it; an existing one is
// found whatever the case of its Linux name. Files are read through symbolic links but never
// written through them (error 75).
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace services {

enum class FileMode;    // OPEN modes, defined with the Machine's statements
struct BloadResult;     // what BLOAD found, defined with the Machine's statements

struct OpenFile {
  std::filesystem::path path;
  int mode = 0;                      // a FileMode, as int
  std::string data;                  // input, binary and random files are read whole
  std::size_t position = 0;
  std::FILE* out = nullptr;          // output and append files
  int recordLength = 128;            // random files
};

struct Disk {
  std::filesystem::path directory;
  std::map<int, OpenFile> files;     // by file number 1-255
  std::optional<int> failWrites;     // a test seam: every create, write, rename and delete
                                     // raises this error number
};

// The most files open at once, as a DOS configured with FILES=20 leaves a program.
inline constexpr std::size_t kMaxOpenFiles = 15;

// ---- names ----

// True for a DOS 8.3 file name: 1-8 name characters, optionally a dot and 0-3 more.
bool IsDosName(std::string_view name);
// The same, with the wildcards ? and * allowed.
bool IsDosPattern(std::string_view pattern);
// DOS wildcard matching on the blank-padded 8 + 3 form: ? matches any character or the
// padding (so QB??????.AGI matches QB12.AGI), * fills the rest of its field with ?.
// Case does not matter. A pattern without a dot matches names without an extension.
bool MatchesDosPattern(std::string_view pattern, std::string_view name);
// The name as DIR shows it and as names are compared: upper case (ASCII letters only).
std::string DosUpper(std::string_view name);

// One entry of the folder that the PC can see.
struct DirEntry {
  std::string name;                  // the Linux name (a DOS 8.3 name, any case)
  std::filesystem::path path;
  bool directory = false;
  std::uintmax_t size = 0;
  std::time_t modified = 0;
};

// Every visible entry, one per name compared without case (the exact upper-case spelling
// wins, then the first in byte order), sorted by upper-case name.
std::vector<DirEntry> VisibleEntries(const Disk& disk);
// The visible entry of that name, if any; error 64 when `name` is not an 8.3 name.
std::optional<DirEntry> FindEntry(const Disk& disk, std::string_view name);
// Where a file of that name lives: the existing entry, or a new one spelled as given.
// Error 64 when `name` is not an 8.3 name.
std::filesystem::path PathFor(const Disk& disk, std::string_view name);

// ---- errors ----

// The QuickBASIC error number of an errno value (EACCES: 70, ENOSPC: 61, EISDIR: 75 ...).
int ErrorFromErrno(int error);
// Raises BasicError for an errno value, naming what failed.
[[noreturn]] void RaiseOsError(int error, std::string_view what);
// Flags for opening a file to write it: created when missing, never through a link.
int WriteOpenFlags(bool append);
// Raises the test seam's error when it is set: called before every create, write, rename
// and delete.
void CheckWritable(const Disk& disk, std::string_view what);

// ---- open files ----

int LowestFreeFile(const Disk& disk);
void OpenDiskFile(Disk& disk, std::string_view name, FileMode mode, int number,
                  int recordLength);
void CloseDiskFile(Disk& disk, int number);
void CloseAllFiles(Disk& disk);
// EOF(n): no more to read (an input file also ends at its first byte 0x1A).
bool AtEndOfFile(const Disk& disk, int number);
// INPUT #n for a text item: leading blanks and line ends skipped; the item ends at a comma
// or the end of the line (which are taken); a quoted item runs to its closing quote; an
// unquoted one loses its trailing blanks. Error 62 when nothing is left.
std::string ReadItem(Disk& disk, int number);
// LINE INPUT #n: up to the line end (CR, LF or CR LF, taken). Error 62 at the end.
std::string ReadLine(Disk& disk, int number);
// PRINT #n, text; written through at once, so that a full disk is reported here.
void WriteText(Disk& disk, int number, std::string_view text);
// GET #n of a fixed-length string: up to `count` bytes (fewer at the end of the file).
std::string ReadBytes(Disk& disk, int number, std::size_t count);

// KILL pattern: every visible file that matches. 53 when none does, 55 when one is open.
void KillFiles(Disk& disk, std::string_view pattern);
// True when a visible regular file of that name exists; false for a name that is not 8.3.
bool FileExistsOnDisk(const Disk& disk, std::string_view name);

// Writes `contents` as the file `name`: into a temporary file of the folder first, renamed
// over the target only once complete, so that a failure leaves an existing file as it was.
void WriteWholeFile(Disk& disk, std::string_view name, std::string_view contents);
// Adds `contents` to the end of the file `name`, creating it when it is missing.
void AppendToFile(Disk& disk, std::string_view name, std::string_view contents);

// ---- memory images (BSAVE, BLOAD) ----

inline constexpr std::uint8_t kImageMagic = 0xFD;
inline constexpr std::size_t kImageHeaderBytes = 7;
inline constexpr std::size_t kMaxImageBytes = 0xFFFF;

// The bytes of a memory-image file: 0xFD, segment, offset and length (little-endian 16-bit
// words), then the data. Error 5 for more than 65535 bytes.
std::string MemoryImage(std::span<const std::uint8_t> bytes, std::uint16_t segment,
                        std::uint16_t offset);
// BLOAD into `into` from its first byte: 53 missing, 54 not a memory image. Copies no more
// than the recorded length, the bytes present and the buffer allow.
BloadResult LoadMemoryImage(const Disk& disk, std::string_view name,
                            std::span<std::uint8_t> into);
// How a file's bytes read as a memory image; nullopt when they are not one.
std::optional<BloadResult> ReadMemoryImage(std::string_view file, std::span<std::uint8_t> into);

}  // namespace services
