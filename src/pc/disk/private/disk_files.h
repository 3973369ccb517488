// Open files of the emulated PC: OPEN, CLOSE, EOF, INPUT #, LINE INPUT #, PRINT # and GET #
// on file numbers 1-255, and BLOAD's reading of a memory image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "base/memory_image.h"
#include "pc/disk/file_handles.h"

namespace pc {

struct Disk;

// OPEN modes.
enum class FileMode { Input, Output, Append, Binary, Random };

struct OpenFile {
  std::filesystem::path path;
  FileMode mode = FileMode::Input;
  std::string data;  // input, binary and random files are read whole
  std::size_t position = 0;
  StreamHandle out;        // output and append files
  int recordLength = 128;  // random files
};

// The most files open at once, as a DOS configured with FILES=20 leaves a program.
inline constexpr std::size_t kMaxOpenFiles = 15;

// Opens a file of the folder with `flags` (open(2)'s) and makes sure it is a regular file
// (regular_file.h): 75 for anything else, which is never waited on; the errno's error when
// the open fails. Runs the disk's beforeOpen seam first.
FileDescriptor OpenFolderFile(const Disk& disk, const std::filesystem::path& path, int flags,
                              std::string_view name);
// The whole of a regular file of the folder; 7 (Out of memory) past 64 MiB.
std::string ReadFolderFile(const Disk& disk, const std::filesystem::path& path,
                           std::string_view name);
// BLOAD into `into` from its first byte: 53 missing, 54 not a memory image. Copies no more
// than the recorded length, the bytes present and the buffer allow.
base::BloadResult LoadMemoryImage(const Disk& disk, std::string_view name,
                                  std::span<std::uint8_t> into);

int LowestFreeFile(const Disk& disk);
void OpenDiskFile(Disk& disk, std::string_view name, FileMode mode, int number, int recordLength);
void CloseDiskFile(Disk& disk, int number);
void CloseAllFiles(Disk& disk);
// True when the file at `path` is open under some number.
bool IsOpenFile(const Disk& disk, const std::filesystem::path& path);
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

}  // namespace pc
