// errno values translated to QuickBASIC's error numbers.
#include "pc/disk/private/disk_errors.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "base/basic_error.h"

namespace pc {
namespace {

// One row of the table: the host's errno value on the left, the BASIC error number it turns into
// on the right.
struct Errno {
  int error;
  int number;
};

// The file system's failures as the errors a DOS program meets.
constexpr std::array kErrnoTable{
    Errno{EACCES, base::err::kPermissionDenied}, Errno{EPERM, base::err::kPermissionDenied},
    Errno{EROFS, base::err::kPermissionDenied},  Errno{ENOSPC, base::err::kDiskFull},
    Errno{EDQUOT, base::err::kDiskFull},         Errno{EFBIG, base::err::kDiskFull},
    Errno{EISDIR, base::err::kPathFileAccess},   Errno{ENOENT, base::err::kFileNotFound},
    Errno{ENOTDIR, base::err::kPathNotFound},    Errno{EMFILE, base::err::kTooManyFiles},
    Errno{ENFILE, base::err::kTooManyFiles},     Errno{ENAMETOOLONG, base::err::kBadFileName},
    Errno{EIO, base::err::kDeviceIoError},       Errno{ENOMEM, base::err::kOutOfMemory},
};

}  // namespace

// The table is searched from the front. A value it does not list becomes a path/file access error,
// so a new errno needs a row only when that answer is wrong for it. ELOOP, for one, which
// O_NOFOLLOW gives for a symbolic link, ends up there.
int ErrorFromErrno(int error) {
  const auto* found = std::find_if(kErrnoTable.begin(), kErrnoTable.end(),
                                   [error](const Errno& e) { return e.error == error; });
  return found != kErrnoTable.end() ? found->number : base::err::kPathFileAccess;
}

// Never returns. Callers pass errno at once, or a saved copy, since any later library call may
// change it.
void RaiseOsError(int error, std::string_view what) {
  throw base::BasicError(ErrorFromErrno(error), fmt::format("{}: {}", what, std::strerror(error)));
}

}  // namespace pc
