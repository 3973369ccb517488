// The page's folder by the programs' own rules, as C functions: whether a name may be a file
// of the folder (a DOS name, the disk's rule, ending in .AGI, and no device's), what is wrong
// with a file as glyforge info says it, a file's BASIC programs as glyforge basic prints them,
// and the folder's image files with their programs as one zip archive for "Download all".
#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "forge/forge.h"
#include "forge/zip_archive.h"
#include "maker/manage/listing.h"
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

// The programs of a sound image file, as `glyforge basic NAME` and `glyforge basic --data
// NAME` print them; none for a file glyforge would refuse.
struct Programs {
  std::string bload, data;
};

std::optional<Programs> ProgramsOf(const forge::LoadedFile& file) {
  if (!file.fault.empty()) return std::nullopt;
  const forge::BasicImages images = forge::ImagesOf(*file.choice, file.body, std::nullopt);
  return Programs{forge::BasicProgram(file.path, *file.choice),
                  forge::BasicProgram(file.path, *file.choice, &images)};
}

// The program files' names beside NAME.AGI: NAME.BAS loads it, NAME-DATA.BAS carries it.
std::string BaseOf(const std::string& name) {
  return name.substr(0, name.size() - kImageExtension.size());
}

}  // namespace

extern "C" {

// Why `name` cannot be a file of the folder, as the error; none when it can.
EMSCRIPTEN_KEEPALIVE PageResult* glyforge_name_fault(const char* name) {
  return Run([name](PageResult& r) { r.error = NameFault(name); });
}

// 1 when the maker's listing keeps a file of this name (in capitals) to analyze and delete,
// 0 when it leaves it out.
EMSCRIPTEN_KEEPALIVE int glyforge_name_listed(const char* name) {
  return maker::NamesImageFile(name) ? 1 : 0;
}

// What is wrong with the file `name` of these bytes, as the error in glyforge info's words
// ("is not an image file (it has no memory-image header)."), none when it is sound; the text
// says what the fault is of: "contents" when the name is one the maker reads and the bytes do
// not hold what it promises, "name" when the name itself is none the maker writes.
EMSCRIPTEN_KEEPALIVE PageResult* glyforge_file_fault(const char* name, const std::uint8_t* bytes,
                                                     int size) {
  return Run([&](PageResult& r) {
    const forge::LoadedFile file = forge::LoadImageBytes(name, Bytes(bytes, size));
    r.error = file.fault;
    if (!file.fault.empty()) r.text = file.layout ? "contents" : "name";
  });
}

// The folder's file `name`'s BASIC program as the bytes, the one with its images in DATA
// lines when `data`; the file's fault as the error when glyforge would refuse it.
EMSCRIPTEN_KEEPALIVE PageResult* glyforge_basic(const char* name, int data) {
  return Run([&](PageResult& r) {
    const forge::LoadedFile file =
        forge::LoadImageBytes(name, FileBytes(fs::path(kFolder) / fs::path(name)));
    const std::optional<Programs> programs = ProgramsOf(file);
    if (!programs) throw forge::Failure(file.fault);
    const std::string& program = data != 0 ? programs->data : programs->bload;
    r.bytes.assign(program.begin(), program.end());  // CP437 text, byte for byte
  });
}

// The names of the program files of the folder's file `name` as the text, "NAME.BAS" and
// "NAME-DATA.BAS" on two lines.
EMSCRIPTEN_KEEPALIVE PageResult* glyforge_basic_names(const char* name) {
  return Run([name](PageResult& r) {
    const std::string base = BaseOf(name);
    r.text = base + ".BAS\n" + base + "-DATA.BAS";
  });
}

// The folder's image files as a zip archive of stored entries, each with its time, and
// beside each sound one its two BASIC programs.
EMSCRIPTEN_KEEPALIVE PageResult* glyforge_folder_zip() {
  return Run([](PageResult& r) {
    std::vector<forge::ZipEntry> entries;
    for (const std::string& name : ImageFiles()) {
      const fs::path path = fs::path(kFolder) / name;
      const std::tm modified = LocalModified(path);
      std::string bytes = FileBytes(path);
      const std::optional<Programs> programs = ProgramsOf(forge::LoadImageBytes(name, bytes));
      entries.push_back({name, std::move(bytes), modified});
      if (!programs) continue;
      const std::string base = BaseOf(name);
      entries.push_back({base + ".BAS", programs->bload, modified});
      entries.push_back({base + "-DATA.BAS", programs->data, modified});
    }
    const std::string zip = forge::ZipArchive(entries);
    r.bytes.assign(zip.begin(), zip.end());
  });
}

}  // extern "C"
