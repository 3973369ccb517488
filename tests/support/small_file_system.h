// A file system of its own for a test: a small tmpfs that can be filled or made read-only,
// to meet a full or read-only disk for real. Only root can mount one; a test skips without.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/scenario.h"

namespace support {

// A file system of its own on a fresh folder.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const char* options)
      : mounted_(::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options) == 0) {}
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  ~SmallFileSystem() {
    if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  const std::filesystem::path& path() const { return dir_.path(); }

  bool MakeReadOnly() {
    return ::mount(nullptr, path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  // Takes every free block with one file of its own.
  void Fill() {
    const int fd = ::open((path() / "FILLER.BIN").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(512, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  }

 private:
  TempDir dir_;  // made before the mount, removed after it
  bool mounted_;
};

}  // namespace support
