// glyforge make: image files made by the maker's own capture on a headless PC, from their
// names or from a mode, ranges and colours in words. Every choice is checked before anything
// is written; each file is written as the maker writes it (a temporary file, then a rename).
// The cost is that of the files made: each folder's names are read once, and nothing else
// of a folder is looked at.
#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <map>
#include <set>
#include <thread>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "forge/font_file.h"
#include "forge/forge.h"
#include "hosts/headless/headless.h"
#include "imagefile/file_layout.h"
#include "imagefile/ranges.h"
#include "maker/create/create.h"
#include "pc/disk/disk.h"
#include "pc/disk/ending_signals.h"
#include "pc/disk/scratch_files.h"
#include "pc/machine.h"

namespace forge {
namespace {

// One file to make: what it holds and the folder it goes into.
struct Job {
  imagefile::NameContents choice;
  std::filesystem::path folder;
  std::string asked;  // the name as given, when it was given
};

constexpr std::size_t kMostWriters = 8;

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
  std::set<std::pair<std::filesystem::path, std::string>> named;  // a name given twice is made once
  for (const std::string& argument : request.names) {
    const std::filesystem::path path(argument);
    Job job;
    job.choice = ChoiceOfName(path.filename().string());
    job.folder =
        path.has_parent_path() ? request.directory / path.parent_path() : request.directory;
    job.asked = path.filename().string();
    if (named.emplace(job.folder, imagefile::BuildFileName(job.choice)).second)
      jobs.push_back(std::move(job));
  }
  return jobs;
}

std::filesystem::path Folder(const std::filesystem::path& folder) {
  return folder.empty() ? std::filesystem::path(".") : folder;
}

void CheckFolders(const std::vector<Job>& jobs) {
  std::set<std::filesystem::path> checked;
  for (const Job& job : jobs) {
    if (!checked.insert(job.folder).second) continue;
    std::error_code ec;
    if (!std::filesystem::is_directory(Folder(job.folder), ec))
      throw Failure(fmt::format("{}: no such folder", Folder(job.folder).string()));
  }
  // What a run of ours that was killed left in these folders goes first.
  for (const std::filesystem::path& folder : checked) pc::RemoveStaleScratchFiles(Folder(folder));
}

// Where each file goes: the name the maker writes, or the spelling a file of that name
// already has in its folder (DOS names match whatever their case, and the maker replaces
// that file). The names of each folder are read once, none of its files looked at, so the
// cost does not grow with what else the folders hold.
std::vector<std::filesystem::path> TargetsOf(const std::vector<Job>& jobs) {
  std::map<std::filesystem::path, std::map<std::string, std::string>> spellings;
  for (const Job& job : jobs) spellings[job.folder][imagefile::BuildFileName(job.choice)];
  for (auto& [folder, names] : spellings) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(Folder(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::string name = it->path().filename().string();
      const auto wanted = names.find(pc::DosUpper(name));
      if (wanted == names.end()) continue;
      // As the PC's disk finds it: the maker's own spelling first, then the lowest.
      std::string& spelling = wanted->second;
      if (spelling.empty() ||
          (spelling != wanted->first && (name == wanted->first || name < spelling)))
        spelling = name;
    }
  }
  std::vector<std::filesystem::path> targets;
  targets.reserve(jobs.size());
  for (const Job& job : jobs) {
    const std::string name = imagefile::BuildFileName(job.choice);
    const std::string& spelling = spellings[job.folder][name];
    targets.push_back(job.folder / (spelling.empty() ? name : spelling));
  }
  return targets;
}

// The font of the request in the cell size of every mode asked for (one mode per font).
std::optional<LoadedFont> FontOf(const MakeRequest& request, const std::vector<Job>& jobs) {
  if (!request.font) return std::nullopt;
  const imagefile::ModeEntry& mode = *imagefile::FindMode(jobs.front().choice.modeCode);
  for (const Job& job : jobs) {
    const imagefile::ModeEntry& other = *imagefile::FindMode(job.choice.modeCode);
    if (other.BoxWidth() != mode.BoxWidth() || other.BoxHeight() != mode.BoxHeight())
      throw Refusal(fmt::format("one font serves one cell size: {} x {} and {} x {} are asked for",
                                mode.BoxWidth(), mode.BoxHeight(), other.BoxWidth(),
                                other.BoxHeight()));
  }
  return LoadFontFile(*request.font, mode.BoxWidth(), mode.BoxHeight());
}

// The codes as runs: "1-6, 8, 14-27".
std::string CodeRuns(const std::vector<int>& codes) {
  std::string text;
  for (std::size_t i = 0; i < codes.size();) {
    std::size_t j = i;
    while (j + 1 < codes.size() && codes[j + 1] == codes[j] + 1) ++j;
    text += (text.empty() ? "" : ", ") +
            (i == j ? std::to_string(codes[i]) : fmt::format("{}-{}", codes[i], codes[j]));
    i = j + 1;
  }
  return text;
}

// Says which chosen characters the font lacks (they are drawn blank) and which of its glyphs
// reach past the cell (drawn cut), always: a file with such images in it looks like the
// maker's. --strict makes either a failure, before any write.
void ReportLacking(const MakeRequest& request, const std::vector<Job>& jobs, const LoadedFont& font,
                   Streams io) {
  std::array<bool, 256> chosen{};
  for (const Job& job : jobs)
    for (const std::uint8_t value : imagefile::SlotValues(job.choice.ranges)) chosen[value] = true;
  std::vector<int> lacking;
  std::vector<int> cut;
  int drawn = 0;
  for (int code = 0; code < 256; ++code) {
    // Codes that stand as a space, and the blanks of code page 437, need no glyph.
    if (!chosen[static_cast<std::size_t>(code)] || imagefile::IsSubstituted(code) ||
        code == imagefile::kSpaceValue || code == 255)
      continue;
    ++drawn;
    if (font.lacking[static_cast<std::size_t>(code)]) lacking.push_back(code);
    if (font.cut[static_cast<std::size_t>(code)]) cut.push_back(code);
  }
  if (font.widened && io.verbose)
    io.err << fmt::format(
        "glyforge: {}: 8 x 14 glyphs widened to 9 x 14 (the ninth column blank, "
        "repeating the eighth in 192-223)\n",
        Escaped(request.font->string()));
  std::vector<std::string> messages;
  if (!lacking.empty())
    messages.push_back(fmt::format("{}: lacks {} of the {} chosen characters{}: {}",
                                   request.font->string(), lacking.size(), drawn,
                                   request.strict ? "" : ", drawn blank", CodeRuns(lacking)));
  if (!cut.empty())
    messages.push_back(
        fmt::format("{}: has {} of the {} chosen characters reaching past the {} x {} cell{}: {}",
                    request.font->string(), cut.size(), drawn, font.width, font.height,
                    request.strict ? "" : ", drawn cut", CodeRuns(cut)));
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (request.strict && i + 1 == messages.size())
      throw Failure(messages[i] + " (--strict: nothing is made)");
    io.err << "glyforge: " << Escaped(messages[i]) << '\n';
  }
}

// Writes one made file as the maker would: never over a folder, a device or a read-only
// file; a link stays, and the file it names is replaced (through a temporary beside it).
void WriteMadeFile(const std::filesystem::path& target, std::string_view bytes) {
  std::error_code ec;
  const std::filesystem::path file = LinkedFile(target);
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  const auto inTheWay = [&target](std::string_view what) {
    throw Failure(fmt::format("{}: cannot be written: {}", target.string(), what));
  };
  if (std::filesystem::is_directory(status)) inTheWay("a folder of that name is in the way");
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    inTheWay("something that is not a regular file is in the way");
  // DOS's read-only attribute of a file or folder, honoured as the maker honours it (root too).
  const auto readOnly = [](const std::filesystem::file_status& of) {
    return std::filesystem::exists(of) &&
           (of.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
  };
  if (readOnly(status)) inTheWay("it is read-only");
  if (readOnly(std::filesystem::status(Folder(file.parent_path()), ec)))
    inTheWay("its folder is read-only");
  ReplaceFile(target, bytes);
}

// Makes one file on a PC of its own; why it could not be written, if it could not.
std::optional<std::string> MakeOne(const Job& job, const std::filesystem::path& target,
                                   const std::optional<LoadedFont>& font) {
  hosts::headless::HeadlessHost host;
  pc::MachineOptions options;
  options.directory = Folder(job.folder);
  options.program = "glyforge";
  if (font) options.graphicsFont = font->View();
  pc::Machine pc(host, std::move(options));
  try {
    WriteMadeFile(target, ImageFileBytes(maker::CaptureImageBody(pc, job.choice)));
  } catch (const Failure& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

// What became of one file of the command.
struct Outcome {
  bool begun = false;
  std::optional<std::string> failure;  // why it could not be written
};

// Each file is captured and written on a PC of its own, several at once: most of the time of
// a write is the wait until the disk holds it, and those waits overlap. The caller holds
// SIGTERM, SIGHUP and SIGINT back (the writers started here hold them too): once one comes,
// the files under way are finished, and no new one is begun.
std::vector<Outcome> MakeAll(const std::vector<Job>& jobs,
                             const std::vector<std::filesystem::path>& targets,
                             const std::optional<LoadedFont>& font) {
  std::vector<Outcome> outcomes(jobs.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < jobs.size() && !pc::EndingSignalPending(); i = next++) {
      outcomes[i].begun = true;
      outcomes[i].failure = MakeOne(jobs[i], targets[i], font);
    }
  };
  const std::size_t workers = std::min<std::size_t>(
      {jobs.size(), kMostWriters, std::max(1U, std::thread::hardware_concurrency())});
  {
    std::vector<std::jthread> threads;
    for (std::size_t t = 1; t < workers; ++t) threads.emplace_back(work);
    work();
  }
  return outcomes;
}

std::string SignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return fmt::format("signal {}", signal);
  }
}

}  // namespace

int RunMake(const MakeRequest& request, Streams io) {
  const std::vector<Job> jobs = JobsOf(request);
  CheckFolders(jobs);
  const std::optional<LoadedFont> font = FontOf(request, jobs);
  if (font) ReportLacking(request, jobs, *font, io);

  // Held back until every file is accounted for; a signal that came meanwhile then ends the
  // command as it would have (an ignored one is dropped).
  const pc::EndingSignalsHeld held;
  const std::vector<std::filesystem::path> targets = TargetsOf(jobs);
  const std::vector<Outcome> outcomes = MakeAll(jobs, targets, font);
  int status = kDone;
  std::vector<std::string> notBegun;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const std::filesystem::path shown = jobs[i].folder / imagefile::BuildFileName(jobs[i].choice);
    if (!outcomes[i].begun) {
      notBegun.push_back(Escaped(shown.string()));
      status = kFailed;
      continue;
    }
    if (outcomes[i].failure) {
      io.err << "glyforge: " << Escaped(*outcomes[i].failure) << '\n';
      status = kFailed;
      continue;
    }
    if (request.mode) io.out << shown.string() << '\n';
    const std::string name = imagefile::BuildFileName(jobs[i].choice);
    if (io.verbose && !jobs[i].asked.empty() && jobs[i].asked != name)
      io.err << fmt::format("glyforge: {} is written {}, as the maker spells it\n",
                            Escaped(jobs[i].asked), name);
    if (io.verbose)
      io.err << fmt::format("glyforge: wrote {} ({} bytes)\n", Escaped(shown.string()),
                            imagefile::LayoutOf(jobs[i].choice)->FileBytes());
  }
  if (!notBegun.empty()) {
    const std::optional<int> signal = pc::PendingEndingSignal();
    io.err << fmt::format("glyforge: stopped by {} before making {} of {} files: {}\n",
                          signal ? SignalName(*signal) : std::string("a signal"), notBegun.size(),
                          jobs.size(), fmt::join(notBegun, ", "));
    io.err.flush();
  }
  return status;
}

}  // namespace forge
