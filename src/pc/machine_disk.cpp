// The Machine's DOS file statements, BSAVE and BLOAD, and SHELL.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
#include <thread>

#include "pc/disk/disk.h"
#include "pc/disk/private/disk_entries.h"
#include "pc/disk/private/disk_names.h"
#include "pc/disk/scratch_files.h"
#include "pc/dos/private/dir_listing.h"
#include "pc/dos/private/interpreter.h"
#include "pc/machine.h"

namespace pc {

// Before a statement that may keep the program from the keyboard for a while (a slow disk, a
// child program), the host shows any change of the screen at once: a notice such as "One
// moment, please." is seen while the work goes on, not after it. The host also learns that
// the folder's files may change.
void Machine::BeginDiskWork() {
  host_.FolderMayChange();
  if (display_.version != shownNowVersion_) {
    shownNowVersion_ = presentedVersion_ = display_.version;
    host_.PresentNow(display_);
  }
  if (disk_.delaySeconds > 0) {
    std::this_thread::sleep_for(std::chrono::duration<double>(disk_.delaySeconds));
  }
}

// A statement that starts a piece of work (OPEN, BSAVE, BLOAD, SHELL) first takes an end the
// user asked meanwhile. CLOSE, KILL and the reads and writes of an open file never do: the
// way out removes its scratch files with them, and no file is cut off in the middle of its
// reading or writing.
void Machine::BeginNewDiskWork() {
  host_.EndIfAsked();
  BeginDiskWork();
}

int Machine::FreeFile() const { return LowestFreeFile(disk_); }

void Machine::Open(std::string_view name, FileMode mode, int number, int recordLength) {
  BeginNewDiskWork();
  OpenDiskFile(disk_, name, mode, number, recordLength);
}

void Machine::Close(int number) {
  BeginDiskWork();
  CloseDiskFile(disk_, number);
}

void Machine::CloseAll() {
  host_.FolderMayChange();
  CloseAllFiles(disk_);
}

bool Machine::Eof(int number) {
  BeginDiskWork();
  return AtEndOfFile(disk_, number);
}

std::string Machine::InputItem(int number) {
  BeginDiskWork();
  return ReadItem(disk_, number);
}

std::string Machine::LineInput(int number) {
  BeginDiskWork();
  return ReadLine(disk_, number);
}

void Machine::PrintFile(int number, std::string_view text) {
  BeginDiskWork();
  WriteText(disk_, number, text);
}

std::string Machine::GetBytes(int number, std::size_t count) {
  BeginDiskWork();
  return ReadBytes(disk_, number, count);
}

void Machine::Kill(std::string_view pattern) {
  BeginDiskWork();
  KillFiles(disk_, pattern);
}

bool Machine::FileExists(std::string_view name) const { return FileExistsOnDisk(disk_, name); }

std::string Machine::ScratchName(std::string_view preferred) {
  std::string name = FreeScratchName(disk_, preferred);
  disk_.scratch[DosUpper(name)] = NewScratchPath(disk_.directory);
  return name;
}

void Machine::ForgetScratch(std::string_view name) { disk_.scratch.erase(DosUpper(name)); }

std::optional<std::string> Machine::DirEntryOf(std::string_view pattern,
                                               std::string_view name) const {
  if (!IsDosName(name) || !IsDosPattern(pattern) || !MatchesDosPattern(pattern, name))
    return std::nullopt;
  std::optional<DirEntry> entry;
  try {
    entry = FindEntry(disk_, name);
  } catch (const base::BasicError&) {
    return std::nullopt;
  }
  if (!entry || entry->directory) return std::nullopt;
  return DirEntryLine(*entry);
}

// On a PC whose clock is set to another date (--date), the files it writes carry that clock's
// date and time, so a listing shows them as the session recorded them. Otherwise a file keeps
// the time the host gives it.
std::optional<std::time_t> Machine::FileTime() {
  const double now = Now();
  std::optional<std::tm> local = EmulatedDay(now);
  if (!local) return std::nullopt;
  local->tm_hour = 0;
  local->tm_sec = static_cast<int>(std::fmod(now, 86400.0));
  local->tm_isdst = -1;
  const std::time_t stamp = std::mktime(&*local);
  if (stamp == static_cast<std::time_t>(-1)) return std::nullopt;
  return stamp;
}

void Machine::Bsave(std::string_view name, std::span<const std::uint8_t> bytes,
                    std::uint16_t segment, std::uint16_t offset) {
  const std::string image = base::MemoryImage(bytes, segment, offset);
  BeginNewDiskWork();
  WriteWholeFile(disk_, name, image, FileTime());
}

void Machine::Bsave(std::string_view name, std::span<const std::int16_t> words,
                    std::size_t byteLength, std::uint16_t segment, std::uint16_t offset) {
  if (byteLength > words.size() * 2)
    throw base::BasicError(base::err::kIllegalFunctionCall, "BSAVE past the end of the array");
  std::vector<std::uint8_t> bytes(byteLength);
  for (std::size_t i = 0; i < byteLength; ++i) {
    const auto word = static_cast<std::uint16_t>(words[i / 2]);
    bytes[i] = static_cast<std::uint8_t>(i % 2 == 0 ? word & 0xFF : word >> 8);
  }
  Bsave(name, bytes, segment, offset);
}

base::BloadResult Machine::Bload(std::string_view name, std::span<std::uint8_t> into) {
  BeginNewDiskWork();
  return LoadMemoryImage(disk_, name, into);
}

base::BloadResult Machine::Bload(std::string_view name, std::span<std::int16_t> into) {
  std::vector<std::uint8_t> bytes(into.size() * 2);
  BeginNewDiskWork();
  const base::BloadResult result = LoadMemoryImage(disk_, name, bytes);
  // Only the bytes loaded change: an odd count leaves the last word's high byte alone.
  for (std::size_t i = 0; i < result.bytesLoaded; ++i) {
    auto word = static_cast<std::uint16_t>(into[i / 2]);
    word = i % 2 == 0 ? static_cast<std::uint16_t>((word & 0xFF00) | bytes[i])
                      : static_cast<std::uint16_t>((word & 0x00FF) | (bytes[i] << 8));
    into[i / 2] = static_cast<std::int16_t>(word);
  }
  return result;
}

void Machine::Shell(std::string_view commandLine, ShellStart start) {
  BeginNewDiskWork();
  RunCommandLine(*this, commandLine, start);
}

}  // namespace pc
