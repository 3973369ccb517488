// Open files of the emulated PC: OPEN, CLOSE, EOF, INPUT #, LINE INPUT #, PRINT # and GET #
// on file numbers 1-255.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace services {

struct Disk;

// OPEN modes.
enum class FileMode { Input, Output, Append, Binary, Random };

// A C stream closed when its owner goes; an explicit close that must report its error
// releases it first.
struct StreamCloser {
  void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using StreamHandle = std::unique_ptr<std::FILE, StreamCloser>;

struct OpenFile {
  std::filesystem::path path;
  FileMode mode = FileMode::Input;
  std::string data;                  // input, binary and random files are read whole
  std::size_t position = 0;
  StreamHandle out;                  // output and append files
  int recordLength = 128;            // random files
};

// The most files open at once, as a DOS configured with FILES=20 leaves a program.
inline constexpr std::size_t kMaxOpenFiles = 15;

int LowestFreeFile(const Disk& disk);
void OpenDiskFile(Disk& disk, std::string_view name, FileMode mode, int number,
                  int recordLength);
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

}  // namespace services
