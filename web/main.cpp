// The browser build's entry: one of the two programs, chosen by the page, on the web host,
// in the page's folder of files. The page passes: the program's name, then optionally
// `--keys SCRIPT`, `--skip-pauses` and `--display ADAPTER`.
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>

#include "app/run.h"
#include "hosts/web/web.h"
#include "maker/maker.h"
#include "pc/disk/file_handles.h"
#include "pc/display/adapters.h"
#include "pc/keyboard/keyscript.h"
#include "viewer/viewer.h"

extern "C" void glyforge_web_ended(int status, const char* message);

namespace {

namespace fs = std::filesystem;

// The page's file system: the shipped files, and the folder kept between visits.
constexpr std::string_view kShipped = "/demo";
constexpr std::string_view kFolder = "/disk";

struct WebProgram {
  pc::ProgramInfo info;
  std::function<void(pc::Machine&)> run;
};

std::optional<WebProgram> FindProgram(std::string_view name) {
  const std::array<WebProgram, 2> programs{{
      {maker::MakerInfo(), [](pc::Machine& pc) { maker::RunMaker(pc); }},
      {viewer::ViewerInfo(), [](pc::Machine& pc) { viewer::RunViewer(pc); }},
  }};
  for (const WebProgram& program : programs) {
    if (program.info.name == name) return program;
  }
  return std::nullopt;
}

// A shipped file copied into the folder with C stdio (the C++ library's copy_file would
// bring its whole stream library into the module); nothing is said when it fails, the
// program then finds the file missing and says so itself.
void CopyShipped(const fs::path& from, const fs::path& to) {
  const pc::StreamHandle in{std::fopen(from.c_str(), "rb")};
  const pc::StreamHandle out{in ? std::fopen(to.c_str(), "wb") : nullptr};
  if (!out) return;
  std::array<char, 4096> buffer{};
  for (std::size_t n = 0; (n = std::fread(buffer.data(), 1, buffer.size(), in.get())) > 0;) {
    if (std::fwrite(buffer.data(), 1, n, out.get()) != n) return;
  }
}

// The program's own files (logo, documents) are always the shipped ones; a demonstration
// image file comes back only when the folder lacks it, so a file the user made of that
// name stays.
void PutShippedFiles() {
  std::error_code ec;
  fs::create_directories(fs::path(kFolder), ec);
  for (const auto& entry : fs::directory_iterator(fs::path(kShipped), ec)) {
    const fs::path target = fs::path(kFolder) / entry.path().filename();
    const bool imageFile = entry.path().extension() == ".AGI";
    if (imageFile && fs::exists(target, ec)) continue;
    CopyShipped(entry.path(), target);
  }
}

int Ended(int status, const std::string& message) {
  if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
  glyforge_web_ended(status, message.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // The browser's C library starts with a umask that takes every permission away; files
  // are made as on a Linux desktop instead, readable by all, writable by their owner.
  ::umask(022);
  const auto program = argc > 1 ? FindProgram(argv[1]) : std::nullopt;
  if (!program) return Ended(app::kBadCommandLine, "no such program");
  pc::MachineOptions options;
  options.program = program->info.name;
  options.directory = fs::path(kFolder);
  hosts::web::WebHostOptions hostOptions{fs::path(kFolder), false};
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--skip-pauses") {
      hostOptions.skipPauses = true;
    } else if (arg == "--display" && i + 1 < argc) {
      const auto adapter = pc::AdapterNamed(argv[++i]);
      if (!adapter) return Ended(app::kBadCommandLine, std::string("no adapter ") + argv[i]);
      options.adapter = *adapter;
    } else if (arg == "--keys" && i + 1 < argc) {
      try {
        options.keys = pc::ParseKeyScript(argv[++i]);
      } catch (const pc::KeyScriptError& e) {
        return Ended(app::kBadCommandLine, std::string("keys: ") + e.what());
      }
    } else {
      return Ended(app::kBadCommandLine, std::string("unknown setting ") + argv[i]);
    }
  }
  PutShippedFiles();
  const auto host = hosts::web::MakeWebHost(hostOptions);
  const app::Outcome outcome =
      app::RunOnHost(*host, std::move(options), program->info, program->run);
  host->Restore();
  return Ended(outcome.status, outcome.message);
}
