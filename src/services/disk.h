// DOS files in the current directory: 8.3 names matched without regard to case.
#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace services {

struct OpenFile {
  std::filesystem::path path;
  int mode = 0;                      // a FileMode, as int
  std::string data;                  // input and binary files are read whole
  std::size_t position = 0;
  std::FILE* out = nullptr;          // output and append files
};

struct Disk {
  std::filesystem::path directory;
  std::map<int, OpenFile> files;     // by file number 1-255
  std::optional<int> failWrites;     // a test seam: every write raises this error number
};

}  // namespace services
