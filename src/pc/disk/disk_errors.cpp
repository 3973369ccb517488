// errno values translated to QuickBASIC's error numbers.
#include "pc/disk/private/disk_errors.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "base/basic_error.h"

namespace services {
namespace {

// Maps errno values to BASIC error numbers through a table of pairs and raises them as BasicError,
// working from the value passed in and never from errno itself.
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
    Errno{EIO, err::kDeviceIoError},       Errno{ENOMEM, err::kOutOfMemory},
};

}  // namespace

int ErrorFromErrno(int error) {
  const auto* found = std::find_if(kErrnoTable.begin(), kErrnoTable.end(),
                                   [error](const Errno& e) { return e.error == error; });
  // An errno missing from the table, such as EINVAL or ELOOP, falls back to the path/file access
  // error, so an unmapped failure still raises something.
  return found != kErrnoTable.end() ? found->number : err::kPathFileAccess;
}

// The message joins what failed with strerror's text, which keeps causes apart when several errnos
// share one number.
void RaiseOsError(int error, std::string_view what) {
  throw BasicError(ErrorFromErrno(error), fmt::format("{}: {}", what, std::strerror(error)));
}

}  // namespace services
