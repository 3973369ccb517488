// glyforge make: image files made by the maker's own capture on a headless PC, from their
// names or from a mode, ranges and colours in words. Every choice is checked before anything
// is written; each file is written as the maker writes it (a temporary file, then a rename).
#include <fmt/format.h>

#include "forge/font_file.h"
#include "forge/forge.h"
#include "imagefile/file_layout.h"
#include "maker/create/create.h"
#include "services/hosts/headless.h"
#include "services/machine.h"

namespace forge {
namespace {

// One file to make: what it holds and the folder it goes into.
struct Job {
  imagefile::NameContents choice;
  std::filesystem::path folder;
};

std::vector<Job> JobsOf(const MakeRequest& request) {
  std::vector<Job> jobs;
  const bool byWords = request.mode || request.ranges || request.colours;
  if (byWords) {
    if (!request.names.empty())
      throw Refusal("give either file names or --mode and --ranges, not both");
    if (!request.mode || !request.ranges)
      throw Refusal("--mode and --ranges are both needed (and --colours for modes 9, P, C, S)");
    Job job;
    job.choice.modeCode = ParseMode(*request.mode).code;
    job.choice.ranges = ParseRanges(*request.ranges);
    if (request.colours) job.choice.colours = ParseColours(*request.colours);
    CheckChoice(job.choice);
    job.folder = request.directory;
    jobs.push_back(job);
    return jobs;
  }
  if (request.names.empty()) throw Refusal("no file to make: give NAME.AGI or --mode and --ranges");
  for (const std::string& argument : request.names) {
    const std::filesystem::path path(argument);
    Job job;
    job.choice = ChoiceOfName(path.filename().string());
    job.folder = path.has_parent_path() ? request.directory / path.parent_path() : request.directory;
    jobs.push_back(job);
  }
  return jobs;
}

std::filesystem::path Folder(const std::filesystem::path& folder) {
  return folder.empty() ? std::filesystem::path(".") : folder;
}

void CheckFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(Folder(folder), ec))
    throw Failure(fmt::format("{}: no such folder", Folder(folder).string()));
}

// The font of the request in the cell size of every mode asked for (one mode per font).
std::optional<LoadedFont> FontOf(const MakeRequest& request, const std::vector<Job>& jobs) {
  if (!request.font) return std::nullopt;
  const imagefile::ModeEntry& mode = *imagefile::FindMode(jobs.front().choice.modeCode);
  for (const Job& job : jobs) {
    const imagefile::ModeEntry& other = *imagefile::FindMode(job.choice.modeCode);
    if (other.BoxWidth() != mode.BoxWidth() || other.BoxHeight() != mode.BoxHeight())
      throw Refusal(fmt::format("one font serves one cell size: {} x {} and {} x {} are asked for",
                                mode.BoxWidth(), mode.BoxHeight(), other.BoxWidth(), other.BoxHeight()));
  }
  return LoadFontFile(*request.font, mode.BoxWidth(), mode.BoxHeight());
}

}  // namespace

int RunMake(const MakeRequest& request, Streams io) {
  const std::vector<Job> jobs = JobsOf(request);
  for (const Job& job : jobs) CheckFolder(job.folder);
  const std::optional<LoadedFont> font = FontOf(request, jobs);

  services::HeadlessHost host;
  std::optional<services::Machine> pc;
  std::filesystem::path machineFolder;
  for (const Job& job : jobs) {
    if (!pc || machineFolder != job.folder) {
      services::MachineOptions options;
      options.directory = std::filesystem::absolute(Folder(job.folder));
      options.program = "glyforge";
      if (font) options.graphicsFont = font->View();
      pc.reset();
      pc.emplace(host, std::move(options));
      machineFolder = job.folder;
    }
    const std::string name = imagefile::BuildFileName(job.choice);
    const std::filesystem::path shown = job.folder / name;
    try {
      maker::MakeImageFile(*pc, job.choice);
    } catch (const services::BasicError& e) {
      throw Failure(fmt::format("{}: cannot be written: {}", shown.string(),
                                services::ErrorMessage(e.number())));
    }
    if (request.mode) io.out << shown.string() << '\n';
    if (io.verbose)
      io.err << fmt::format("glyforge: wrote {} ({} bytes)\n", shown.string(),
                            imagefile::LayoutOf(job.choice)->FileBytes());
  }
  return kDone;
}

}  // namespace forge
