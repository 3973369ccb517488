// Snapshots: the screen as a PNG at the mode's native size and as JSON a test can read.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "pc/display/display.h"
#include "pc/display/render.h"
#include "pc/machine.h"

namespace snapshot {

// The JSON form: program, screen, rows, columns, time, cursor {row, column, visible}, text
// (one UTF-8 string per row), foreground and background (one hex digit per cell, a string
// per row) and palette (16 "#rrggbb").
std::string SnapshotJson(const pc::Display& display, const pc::SnapshotInfo& info);

// A frame as the bytes of an 8-bit RGB PNG. Throws std::runtime_error when libpng cannot.
std::string EncodePng(const pc::Frame& frame);

// Write a frame as an 8-bit RGB PNG. Throws std::runtime_error naming the file on failure.
void WritePng(const pc::Frame& frame, const std::filesystem::path& file);

// Makes `folder` and its missing parents. Each folder made here is readable, writable and
// searchable by its owner whatever the umask (0277 would make it read-only, and then no
// snapshot could go into it); folders that exist are left as they are.
std::error_code MakeOwnFolder(const std::filesystem::path& folder);

// NAME.png and NAME.json into the folder (created when missing). Throws std::runtime_error
// with a message naming the file when it cannot be written.
void WriteSnapshot(const std::filesystem::path& folder, std::string_view name,
                   const pc::Display& display, const pc::SnapshotInfo& info);

// The Machine's snapshot writer for a folder: every snapshot becomes NAME.png and NAME.json.
pc::SnapshotWriter SnapshotsInto(const std::filesystem::path& folder);

}  // namespace snapshot
