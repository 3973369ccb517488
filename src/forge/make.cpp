// glyforge make: image files made by the maker's own capture on a headless PC, from their
// names or from a mode, ranges and colours in words. Every choice is checked before anything
// is written; each file is written as the maker writes it (a temporary file, then a rename).
#include <sys/statvfs.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <thread>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "forge/font_file.h"
#include "forge/forge.h"
#include "hosts/headless/headless.h"
#include "imagefile/file_layout.h"
#include "imagefile/ranges.h"
#include "maker/create/create.h"
#include "pc/disk/ending_signals.h"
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
  for (const std::string& argument : request.names) {
    const std::filesystem::path path(argument);
    Job job;
    job.choice = ChoiceOfName(path.filename().string());
    job.folder =
        path.has_parent_path() ? request.directory / path.parent_path() : request.directory;
    job.asked = path.filename().string();
    const std::string name = imagefile::BuildFileName(job.choice);
    const bool again = std::any_of(jobs.begin(), jobs.end(), [&](const Job& other) {
      return other.folder == job.folder && imagefile::BuildFileName(other.choice) == name;
    });
    if (!again) jobs.push_back(job);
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

// Makes one file on a PC of its own; the reason it could not be written, if it could not.
std::optional<std::string> MakeOne(const Job& job, const std::optional<LoadedFont>& font) {
  hosts::headless::HeadlessHost host;
  pc::MachineOptions options;
  options.directory = std::filesystem::absolute(Folder(job.folder));
  options.program = "glyforge";
  if (font) options.graphicsFont = font->View();
  pc::Machine pc(host, std::move(options));
  try {
    maker::MakeImageFile(pc, job.choice);
  } catch (const base::BasicError& e) {
    return std::string(base::ErrorMessage(e.number()));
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
std::vector<Outcome> MakeAll(const std::vector<Job>& jobs, const std::optional<LoadedFont>& font) {
  std::vector<Outcome> outcomes(jobs.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < jobs.size() && !pc::EndingSignalPending(); i = next++) {
      outcomes[i].begun = true;
      outcomes[i].failure = MakeOne(jobs[i], font);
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

// What stands where the file should go, when that is why it could not be written: the
// maker's error text alone ("Path/File access error") does not say.
std::optional<std::string> InTheWay(const std::filesystem::path& target) {
  // A read-only file system refuses every write with "Permission denied"; say what it is.
  struct statvfs fs {};
  if (::statvfs(Folder(target.parent_path()).c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0)
    return "the file system is read-only";
  std::error_code ec;
  switch (std::filesystem::symlink_status(target, ec).type()) {
    case std::filesystem::file_type::directory: return "a folder of that name is in the way";
    case std::filesystem::file_type::symlink:
      return "a symbolic link of that name is in the way (links are not followed)";
    case std::filesystem::file_type::not_found:
    case std::filesystem::file_type::regular:
    case std::filesystem::file_type::none: return std::nullopt;
    default: return "something that is not a regular file is in the way";
  }
}

}  // namespace

int RunMake(const MakeRequest& request, Streams io) {
  const std::vector<Job> jobs = JobsOf(request);
  for (const Job& job : jobs) CheckFolder(job.folder);
  const std::optional<LoadedFont> font = FontOf(request, jobs);
  if (font) ReportLacking(request, jobs, *font, io);

  // Held back until every file is accounted for; a signal that came meanwhile then ends the
  // command as it would have (an ignored one is dropped).
  const pc::EndingSignalsHeld held;
  const std::vector<Outcome> outcomes = MakeAll(jobs, font);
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
      io.err << fmt::format("glyforge: {}: cannot be written: {}\n", Escaped(shown.string()),
                            InTheWay(shown).value_or(*outcomes[i].failure));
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
