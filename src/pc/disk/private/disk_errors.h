// The file system's failures as the error numbers a DOS program meets.
#pragma once

#include <string_view>

namespace pc {

// The QuickBASIC error number of an errno value (EACCES: 70, ENOSPC: 61, EISDIR: 75 ...).
int ErrorFromErrno(int error);
// Raises BasicError for an errno value, naming what failed.
[[noreturn]] void RaiseOsError(int error, std::string_view what);

}  // namespace pc
