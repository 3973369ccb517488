// The hidden files the programs keep in a user's folder while they work (a file under way,
// the listing's probe and list), each named for the process that made it: never a name a
// user's file may have, and one that a process left behind when it was killed can be told
// from every other file and removed at the next start.
//
// A name is ".glyforge-H-P-S-T": H this machine's name as 8 hexadecimal digits, P the
// process's id, S the time it started (the kernel's clock ticks since boot; 0 where that is
// not known), T a few letters that keep the files of one process apart.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pc {

// This process's part of its scratch names: ".glyforge-H-P-S-".
std::string ScratchFilePrefix();
// A scratch name of this process for `folder` that nothing there has yet (nothing is made).
std::filesystem::path NewScratchPath(const std::filesystem::path& folder);
// True when `name` is a scratch name of any process, this machine's or another's.
bool IsScratchFileName(std::string_view name);
// Removes from `folder` the scratch files that processes of this machine left when they
// ended: never one of a process that still runs, nor another machine's (a shared folder),
// nor anything that is not a regular file. Returns how many went.
int RemoveStaleScratchFiles(const std::filesystem::path& folder);

}  // namespace pc
