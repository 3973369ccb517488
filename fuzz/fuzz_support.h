// What the fuzz targets share: a scratch folder for the files they write, and a headless PC
// that runs one routine of a program on that folder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "base/basic_error.h"
#include "hosts/headless/headless.h"
#include "pc/keyboard/keyscript.h"
#include "pc/keyboard/private/keyboard.h"
#include "pc/machine.h"

namespace fuzzing {

// A fuzz input as the bytes of a file.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A folder of the process's own, removed when the process ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "glyforge-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline const std::filesystem::path& Scratch() {
  static const ScratchFolder folder;
  return folder.path();
}

// Empties the scratch folder.
inline void ClearScratch() {
  for (const auto& entry : std::filesystem::directory_iterator(Scratch()))
    std::filesystem::remove_all(entry.path());
}

// Writes one file into the scratch folder.
inline void WriteScratchFile(std::string_view name, std::string_view bytes) {
  std::ofstream out(Scratch() / std::string(name), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

// Empties the scratch folder and writes one file into it.
inline void PutFile(std::string_view name, std::string_view bytes) {
  ClearScratch();
  WriteScratchFile(name, bytes);
}

// Stops the run so that libFuzzer records the input: a broken promise of the code under test.
[[noreturn]] inline void Fault(std::string_view what) {
  std::fprintf(stderr, "FAULT: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

// Runs `routine` on a headless PC in the scratch folder, fed `keys`, until it returns or
// waits for a key the script does not hold. A BasicError escaping the routine is what would
// stop the program with exit status 1: a fault.
inline void RunOnPc(std::string_view keys, std::string_view program,
                    const std::function<void(pc::Machine&)>& routine) {
  hosts::headless::HeadlessHost host;
  pc::MachineOptions options;
  options.directory = Scratch();
  options.program = std::string(program);
  options.keys = pc::ParseKeyScript(keys);
  options.date = "2026-12-22";
  pc::Machine pc(host, std::move(options));
  try {
    routine(pc);
  } catch (const base::ScriptExhausted&) {
    // waiting for a key: where every run ends sooner or later
  } catch (const base::BasicError& e) {
    Fault(std::string("a BasicError escaped: ") + e.what());
  }
}

}  // namespace fuzzing
