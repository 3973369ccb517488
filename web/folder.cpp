// The page's folder by the programs' own rules, as C functions: whether a name may be a file
// of the folder (a DOS name, the disk's rule, ending in .AGI, and no device's), and the
// folder's image files as one zip archive for "Download all".
#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "forge/zip_archive.h"
#include "pc/disk/disk.h"
#include "pc/disk/file_handles.h"
#include "result.h"

namespace {

namespace fs = std::filesystem;

// The page's folder, as main.cpp gives it to the programs.
constexpr std::string_view kFolder = "/disk";
constexpr std::string_view kImageExtension = ".AGI";

bool IsImageFileName(std::string_view name) {
  return name.size() > kImageExtension.size() &&
         pc::DosUpper(name.substr(name.size() - kImageExtension.size())) == kImageExtension;
}

// Why `name` cannot be a file of the folder; empty when it can.
std::string NameFault(std::string_view name) {
  if (!pc::IsDosName(name) || !IsImageFileName(name)) {
    return fmt::format("the name must be a DOS name (up to {} letters, digits or {}) ending in {}",
                       pc::kDosBaseLength, pc::kDosNamePunctuation, kImageExtension);
  }
  if (pc::IsDeviceName(name)) return "DOS keeps that name for a device";
  return {};
}

// The file's bytes, by C stdio (the C++ library's streams would bring their whole library
// into the module); throws when it cannot be read.
std::string FileBytes(const fs::path& path) {
  const pc::StreamHandle in{std::fopen(path.c_str(), "rb")};
  std::string bytes;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while (in && (n = std::fread(buffer.data(), 1, buffer.size(), in.get())) > 0)
    bytes.append(buffer.data(), n);
  if (!in || std::ferror(in.get()) != 0)
    throw std::runtime_error(fmt::format("{} could not be read", path.filename().string()));
  return bytes;
}

std::tm LocalModified(const fs::path& path) {
  struct stat info {};
  std::tm local{};
  if (::stat(path.c_str(), &info) == 0) localtime_r(&info.st_mtime, &local);
  return local;
}

// The folder's image files, by name.
std::vector<std::string> ImageFiles() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::path(kFolder), ec)) {
    const std::string name = entry.path().filename().string();
    if (IsImageFileName(name) && entry.is_regular_file(ec)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

extern "C" {

// Why `name` cannot be a file of the folder, as the error; none when it can.
EMSCRIPTEN_KEEPALIVE PageResult* glyforge_name_fault(const char* name) {
  return Run([name](PageResult& r) { r.error = NameFault(name); });
}

// The folder's image files as a zip archive of stored entries, each with its time.
EMSCRIPTEN_KEEPALIVE PageResult* glyforge_folder_zip() {
  return Run([](PageResult& r) {
    std::vector<forge::ZipEntry> entries;
    for (const std::string& name : ImageFiles()) {
      const fs::path path = fs::path(kFolder) / name;
      entries.push_back({name, FileBytes(path), LocalModified(path)});
    }
    const std::string zip = forge::ZipArchive(entries);
    r.bytes.assign(zip.begin(), zip.end());
  });
}

}  // extern "C"
