// glyforge: make, check, preview and use the maker's image files from the command line.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "forge/forge.h"

int main(int argc, char** argv) {
  const bool terminal = ::isatty(STDOUT_FILENO) == 1;
  const int status =
      forge::RunCommandLine(argc, argv, forge::Streams{std::cout, std::cerr, false, terminal});
  // Standard output is flushed by now; a file system that reports a failed write only when
  // the file is closed (NFS, a full quota) reports it here. A standard output that was never
  // open has nothing to lose.
  if (std::fflush(stdout) != 0 || (::close(STDOUT_FILENO) != 0 && errno != EBADF)) {
    if (status != forge::kDone) return status;
    std::cerr << "glyforge: standard output: cannot be written: " << std::strerror(errno) << '\n';
    return forge::kFailed;
  }
  return status;
}
