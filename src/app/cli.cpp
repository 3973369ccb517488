// The command line shared by both programs: options, the host, the Machine and the exit status.
#include "app/cli.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>

#include "app/private/host_choice.h"
#include "base/options.h"
#include "hosts/headless/headless.h"
#include "hosts/terminal/terminal.h"
#include "hosts/window/window.h"
#include "pc/disk/scratch_files.h"
#include "pc/display/adapters.h"
#include "snapshot/snapshot.h"

namespace app {
namespace {

// Turns a program's arguments into one run of the emulated PC and its exit status. RunProgram
// drives the rest in a fixed order: the whole line is parsed into a CommandLine, help and version
// return early, output places are prepared, a host is chosen, and the program runs on it. Parsing
// creates nothing on disk, so a refused line leaves no folder or log behind. A UsageError from
// parsing or preparing ends as kBadCommandLine, while a failure to get a host ends as kFailed. The
// machine options gathered here are moved into the run at the end.
struct CommandLine {
  // Automatic also stands for "no host option seen yet"; TakeHostOption relies on that to tell a
  // first choice from a conflicting one.
  HostChoice host = HostChoice::Automatic;
  pc::MachineOptions machine;
  std::optional<std::filesystem::path> snapshots;  // checked once the whole line is accepted
  // Seconds since midnight: 12 * 3600 = 43200 is noon. Only the headless hosts made in MakeHost
  // are given it.
  double startTime = 12 * 3600.0;
  bool help = false;
  bool version = false;
};

// A command line we cannot run: exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// 1 << 20 is 1,048,576 bytes. A file of exactly that size is accepted and one byte more is
// refused.
constexpr std::size_t kLongestKeysFile = 1 << 20;

// The values count up from 0 because ParseCommandLine uses them as positions in a bitset with one
// bit per row of kOptions. Keep them without gaps: an id at or past the table's size would make
// the bitset's test and set throw std::out_of_range.
enum OptionId {
  kWindow,
  kTerminal,
  kHeadless,
  kDisplay,
  kKeys,
  kKeysFile,
  kSnapshots,
  kSoundLog,
  kStartTime,
  kDate,
  kHelp,
  kVersion,
  kAllowNativePrograms
};

constexpr auto kValue = base::OptionValue::Required;
// A new option needs an OptionId, a row here, a larger array count, a case in the switch of
// ParseCommandLine and its text in Usage. Rows marked kValue are also the ones that may be given
// only once.
constexpr std::array<base::OptionEntry, 13> kOptions{{
    {"window", kWindow},
    {"terminal", kTerminal},
    {"headless", kHeadless},
    {"display", kDisplay, kValue},
    {"keys", kKeys, kValue},
    {"keys-file", kKeysFile, kValue},
    {"snapshots", kSnapshots, kValue},
    {"sound-log", kSoundLog, kValue},
    {"start-time", kStartTime, kValue},
    {"date", kDate, kValue},
    {"help", kHelp, base::OptionValue::None, 'h'},
    {"version", kVersion},
    {"allow-native-programs", kAllowNativePrograms},
}};

// {pad} is as many blanks as the program's name has characters, so the continued usage lines start
// their options under the first one. For an eight-letter name that is column 17: seven for "usage:
// ", eight for the name and one blank.
std::string Usage(const pc::ProgramInfo& info) {
  return fmt::format(
      "{title}\n"
      "usage: {name} [--window | --terminal | --headless] "
      "[--display all|vga|ega|cga|hercules|mda]\n"
      "       {pad} [--keys SCRIPT | --keys-file FILE] [--snapshots DIR] [--sound-log FILE]\n"
      "       {pad} [--start-time HH:MM:SS] [--date YYYY-MM-DD] [--allow-native-programs]\n"
      "       {pad} [-h | --help] [--version]\n"
      "\n"
      "  --window            show the PC in a window (the default with a graphical display)\n"
      "  --terminal          show the PC in this terminal\n"
      "  --headless          no screen: keys from the script, a simulated clock\n"
      "  --display ADAPTER   the display adapter fitted (default all)\n"
      "  --keys SCRIPT       keys to type: Enter Esc Space Tab Backspace Up Down Left Right\n"
      "                      Home End PgUp PgDn Ins Del F1..F12 \"text\" chr:N scan:N wait:S\n"
      "                      snap:NAME, separated by blanks\n"
      "  --keys-file FILE    the key script from a file\n"
      "  --snapshots DIR     where snap:NAME writes NAME.png and NAME.json\n"
      "  --sound-log FILE    write every tone played as a line: clock seconds, hz, seconds\n"
      "  --start-time TIME   the headless clock's start (default 12:00:00)\n"
      "  --date DATE         the date the PC shows (default today)\n"
      "  --allow-native-programs\n"
      "                      let a document or companion program (GLYFINFO.COM, GLYTOUR.COM\n"
      "                      ...) that is a native Linux executable run when you ask for it\n"
      "                      from the menu; without this it is refused, and it never runs at\n"
      "                      start-up\n"
      "\n"
      "In a terminal Ctrl+C ends the program as SIGINT, SIGTERM and SIGHUP do: scratch files\n"
      "removed, the terminal put back, exit status 0 (no screen reads Ctrl+C as a key of its\n"
      "own; a companion program started from a menu gets it while it runs).\n"
      "Headless, the same signals end the run the same way, with exit status 128 + the\n"
      "signal's number (143 SIGTERM, 130 SIGINT, 129 SIGHUP): the script did not run out.\n"
      "\n"
      "exit status: 0 ended, 1 an error stopped it, 2 bad command line, "
      "3 the key script ran out, 128 + N headless run ended by signal N\n",
      fmt::arg("title", info.title), fmt::arg("name", info.name),
      fmt::arg("pad", std::string(info.name.size(), ' ')));
}

pc::Adapter ParseAdapter(std::string_view text) {
  // The same module supplies the lookup and the list of names in the error, so the message follows
  // the adapters it knows; the list in Usage is written by hand.
  if (const std::optional<pc::Adapter> adapter = pc::AdapterNamed(text)) return *adapter;
  throw UsageError(fmt::format("--display {}: the adapter is one of {}", text, pc::AdapterNames()));
}

// Two digits from `text` at `at`, when they are digits.
std::optional<int> TwoDigits(std::string_view text, std::size_t at) {
  // Text that is too short gives nullopt instead of a read past its end, so callers may ask for
  // every field before they check the length. For "12:3" at 3, 5 > 4 and there is no value.
  if (at + 2 > text.size()) return std::nullopt;
  const char a = text[at], b = text[at + 1];
  // Both characters must be plain digits, which refuses signs and blanks such as "+5" or " 5".
  if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
  return (a - '0') * 10 + (b - '0');
}

double ParseStartTime(std::string_view text) {
  const auto h = TwoDigits(text, 0), m = TwoDigits(text, 3), s = TwoDigits(text, 6);
  // The length is tested first, which keeps text[2] and text[5] in range, and each field is tested
  // for a value before it is dereferenced. Keep that order. The limits allow 00:00:00 to 23:59:59.
  if (text.size() != 8 || text[2] != ':' || text[5] != ':' || !h || !m || !s || *h > 23 ||
      *m > 59 || *s > 59) {
    throw UsageError(fmt::format("--start-time {}: give the time as HH:MM:SS", text));
  }
  // "13:30:15" gives 46800 + 1800 + 15 = 48615 seconds.
  return *h * 3600.0 + *m * 60.0 + *s;
}

// DOS keeps dates from 1980 to 2099.
std::string ParseDate(std::string_view text) {
  // The year is read as two pairs of digits and joined below: "2024" gives 20 and 24, then 20 *
  // 100 + 24.
  const auto century = TwoDigits(text, 0), year = TwoDigits(text, 2);
  const auto month = TwoDigits(text, 5), day = TwoDigits(text, 8);
  // This settles only the shape. The size test comes before the indexing, and the fields are
  // dereferenced below only when all four have values.
  bool valid =
      text.size() == 10 && text[4] == '-' && text[7] == '-' && century && year && month && day;
  if (valid) {
    const int y = *century * 100 + *year;
    const std::chrono::year_month_day date{std::chrono::year{y},
                                           std::chrono::month{static_cast<unsigned>(*month)},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    // ok() checks the day against its month and leap years, so 2024-02-29 passes while 2023-02-29,
    // month 13 and day 00 fail.
    valid = date.ok() && y >= 1980 && y <= 2099;
  }
  if (!valid) {
    throw UsageError(
        fmt::format("--date {}: give a date from 1980-01-01 to 2099-12-31 as "
                    "YYYY-MM-DD",
                    text));
  }
  return std::string(text);
}

pc::KeyScript ParseScript(std::string_view script, std::string_view source) {
  try {
    // A script error becomes a UsageError, so it ends with the bad command line status; `source`
    // tells the user which option the script came from.
    return pc::ParseKeyScript(script);
  } catch (const pc::KeyScriptError& e) {
    throw UsageError(fmt::format("{}: {}", source, e.what()));
  }
}

std::string ReadKeysFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw UsageError(fmt::format("--keys-file {}: cannot read the file", file));
  std::string text;
  std::array<char, 4096> chunk{};
  // The last, partial read fails but still delivers bytes, so gcount() is tested as well. A
  // 5000-byte file gives 4096, then 904 from a failed read, then 0, which ends the loop. Without
  // the second test the tail would be lost.
  while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
    text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    // Checked after each chunk, not at the end, so a file that never ends is refused after at most
    // one chunk beyond the limit.
    if (text.size() > kLongestKeysFile) {
      throw UsageError(fmt::format("--keys-file {}: a key script is at most 1 MiB", file));
    }
  }
  // The loop ends alike at the end of the file and on a read error; bad() tells the error apart,
  // so a half-read script is not run.
  if (in.bad()) throw UsageError(fmt::format("--keys-file {}: cannot read the file", file));
  return text;
}

// The snapshots folder must exist (it is made when missing) and take new files.
void CheckSnapshotsFolder(const std::string& folder) {
  std::error_code ec = snapshot::MakeOwnFolder(folder);
  if (ec) {
    throw UsageError(
        fmt::format("--snapshots {}: cannot make the folder: {}", folder, ec.message()));
  }
  // Passing ec selects the overload that does not throw; if the path cannot be examined the answer
  // is false and the folder is refused.
  if (!std::filesystem::is_directory(folder, ec)) {
    throw UsageError(fmt::format("--snapshots {}: not a folder", folder));
  }
  // Creating a file in a folder takes both write and search permission on it.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    throw UsageError(fmt::format("--snapshots {}: the folder is not writable", folder));
  }
}

// What the options name is made only once the whole command line is accepted: the
// snapshots folder, and the sound log (created or emptied, a regular file of its own name).
void PrepareOutputs(CommandLine& line) {
  // Call this only after help and version are dealt with, as it changes the disk. The snapshot
  // writer is set here and not while parsing, so machine.snapshots stays unset unless the folder
  // passed its checks.
  if (line.snapshots) {
    CheckSnapshotsFolder(line.snapshots->string());
    line.machine.snapshots = snapshot::SnapshotsInto(*line.snapshots);
  }
  if (line.machine.soundLog) {
    try {
      pc::OpenSoundLog(*line.machine.soundLog);
    } catch (const std::runtime_error& e) {
      // Rethrown as a UsageError so that a log that cannot be opened ends with status 2, like the
      // snapshots folder.
      throw UsageError(fmt::format("--sound-log: {}", e.what()));
    }
  }
}

// True for the options marked kValue in the table. Plain switches give false and may be repeated
// without an error.
bool TakesValue(int id) {
  return std::any_of(kOptions.begin(), kOptions.end(), [id](const base::OptionEntry& entry) {
    return entry.id == id && entry.value == kValue;
  });
}

void TakeHostOption(CommandLine& line, HostChoice choice) {
  // Repeating the same host option is harmless; naming a second, different one is refused,
  // whatever the order.
  if (line.host != HostChoice::Automatic && line.host != choice) {
    throw UsageError("choose one of --window, --terminal and --headless");
  }
  line.host = choice;
}

CommandLine ParseCommandLine(int argc, char** argv, const pc::ProgramInfo& info) {
  CommandLine line;
  line.machine.program = info.name;
  std::optional<std::string> keys, keysFile;
  std::bitset<kOptions.size()> valueGiven;  // a second value would silently replace the first
  const base::OptionsRead read = base::ReadOptions(std::span(argv, static_cast<std::size_t>(argc)),
                                                   kOptions, base::OptionOrder::BeforeOperands);
  for (const base::OptionRead& option : read.options) {
    // Options are taken in the order written, so the first bad one is the one reported. These two
    // kinds are ruled out before the id is used to pick a case.
    if (option.kind == base::OptionRead::Kind::MissingValue)
      throw UsageError(fmt::format("{} needs a value", option.written));
    if (option.kind == base::OptionRead::Kind::Unknown)
      throw UsageError(fmt::format("unknown option {}", option.written));
    // Which of two values was meant is not for us to guess (--keys A --keys B).
    if (TakesValue(option.id)) {
      const auto id = static_cast<std::size_t>(option.id);
      // TakesValue has just found the id in the table, so it is a valid bit position. A repeat is
      // refused even when both values are equal.
      if (valueGiven.test(id))
        throw UsageError(fmt::format("--{} is given twice: give it once",
                                     base::OptionName(kOptions, option.id)));
      valueGiven.set(id);
    }
    const std::string& arg = option.value;
    switch (option.id) {
      case kWindow: TakeHostOption(line, HostChoice::Window); break;
      case kTerminal: TakeHostOption(line, HostChoice::Terminal); break;
      case kHeadless: TakeHostOption(line, HostChoice::Headless); break;
      case kDisplay: line.machine.adapter = ParseAdapter(arg); break;
      // Scripts are only stored here and parsed after the loop, so giving both --keys and
      // --keys-file is refused before a file is opened.
      case kKeys: keys = arg; break;
      case kKeysFile: keysFile = arg; break;
      case kSnapshots: line.snapshots = arg; break;
      case kSoundLog: line.machine.soundLog = arg; break;
      case kStartTime: line.startTime = ParseStartTime(arg); break;
      case kDate: line.machine.date = ParseDate(arg); break;
      case kHelp: line.help = true; break;
      case kVersion: line.version = true; break;
      case kAllowNativePrograms: line.machine.nativePrograms = true; break;
      default: break;
    }
  }
  if (!read.operands.empty()) {
    throw UsageError(fmt::format("unexpected argument {}: {} takes only options",
                                 read.operands.front(), info.name));
  }
  // Must stay ahead of the two parses below; otherwise the second script would silently replace
  // the first.
  if (keys && keysFile) throw UsageError("give --keys or --keys-file, not both");
  if (keys) line.machine.keys = ParseScript(*keys, "--keys");
  if (keysFile) line.machine.keys = ParseScript(ReadKeysFile(*keysFile), "--keys-file");
  return line;
}

bool HasSnapTokens(const pc::KeyScript& keys) {
  return std::any_of(keys.begin(), keys.end(),
                     [](const pc::KeyToken& t) { return t.kind == pc::KeyToken::Kind::Snap; });
}

// What to tell a user who started the program where no host can show it.
std::string NoHostMessage(const pc::ProgramInfo& info, const std::vector<std::string>& reasons) {
  std::string text = "nothing to show the PC on:\n";
  for (const std::string& reason : reasons) text += fmt::format("  {}\n", reason);
  text += fmt::format(
      "Start it in a terminal or on a graphical desktop, or run it without a screen with\n"
      "--headless and a key script (--keys SCRIPT or --keys-file FILE); '{} --help' lists\n"
      "the keys a script may type.",
      info.name);
  return text;
}

// A host named on the command line that cannot serve stops the run: exit status 1.
std::unique_ptr<pc::Host> Required(pc::OpenedHost opened, std::string_view what) {
  // Thrown as a plain runtime_error, not a UsageError: the line was well formed, so RunProgram
  // reports kFailed without the hint to try --help.
  if (!opened.host) throw std::runtime_error(fmt::format("cannot {}: {}", what, opened.reason));
  // The move is needed: a member of a parameter is not moved implicitly, and a unique_ptr cannot
  // be copied.
  return std::move(opened.host);
}

// An explicit choice is final and has no fallback. Only Automatic leaves the switch to try the
// window, then the terminal, then a headless run if there is a key script. A script alone
// therefore does not make a run headless where a window opens.
std::unique_ptr<pc::Host> MakeHost(const CommandLine& line, const pc::ProgramInfo& info) {
  switch (line.host) {
    case HostChoice::Headless:
      return std::make_unique<hosts::headless::HeadlessHost>(line.startTime, true);
    case HostChoice::Window:
      return Required(hosts::window::MakeWindowHost(info.title), "open a window");
    case HostChoice::Terminal:
      return Required(hosts::terminal::MakeTerminalHost(), "use the terminal");
    case HostChoice::Automatic: break;
  }
  const auto candidates = StandardCandidates(info.title);
  // Called when a candidate was tried and failed and another is about to be tried, so the user
  // learns why the window gave way to the terminal.
  ChosenHost chosen = ChooseHost(candidates, [&](const std::string& note) {
    fmt::print(stderr, "{}: {}\n", info.name, note);
  });
  if (chosen.host) return std::move(chosen.host);
  // A key script says the run is automated: it runs headless, as it would have been asked.
  if (!line.machine.keys.empty())
    return std::make_unique<hosts::headless::HeadlessHost>(line.startTime, true);
  throw std::runtime_error(NoHostMessage(info, chosen.reasons));
}

}  // namespace

int RunProgram(int argc, char** argv, const pc::ProgramInfo& info,
               const std::function<void(pc::Machine&)>& program) {
  // Shared by the two try blocks below, since a bad command line can show up while parsing or
  // while preparing outputs.
  const auto badLine = [&info](const UsageError& e) {
    fmt::print(stderr, "{}: {}\nTry '{} --help'.\n", info.name, e.what(), info.name);
    return kBadCommandLine;
  };
  CommandLine line;
  try {
    line = ParseCommandLine(argc, argv, info);
  } catch (const UsageError& e) {
    return badLine(e);
  }
  // Reached only when the entire line parsed, so "--help --date x" still ends with status 2. With
  // both --help and --version, help wins. Returning here, before PrepareOutputs, means no folder
  // is made and no log is emptied.
  if (line.help) {
    fmt::print("{}", Usage(info));
    return kEnded;
  }
  if (line.version) {
    fmt::print("{} {} - {}\n", info.name, info.version, info.title);
    return kEnded;
  }
  try {
    PrepareOutputs(line);
  } catch (const UsageError& e) {
    return badLine(e);
  }
  // Only a warning: the run goes on and its snap tokens have no effect. The test works because
  // PrepareOutputs has already set the writer if a folder was given.
  if (HasSnapTokens(line.machine.keys) && !line.machine.snapshots) {
    fmt::print(stderr, "{}: snap: tokens write nothing without --snapshots\n", info.name);
  }

  std::unique_ptr<pc::Host> host;
  try {
    // Comes after PrepareOutputs, so a bad output option is reported before a window opens or the
    // terminal is taken over.
    host = MakeHost(line, info);
  } catch (const std::exception& e) {
    fmt::print(stderr, "{}: {}\n", info.name, e.what());
    return kFailed;
  }
  // What a run of ours that was killed left in the folder goes before this one starts.
  pc::RemoveStaleScratchFiles(line.machine.directory.empty() ? std::filesystem::current_path()
                                                             : line.machine.directory);
  // line.machine is moved from here on, so whatever needs its keys or directory has to come
  // earlier, as the checks above do. RunOnHost turns the program's exceptions into an Outcome,
  // which lets Restore run after a failure too.
  const Outcome outcome = RunOnHost(*host, std::move(line.machine), info, program);
  host->Restore();  // before anything is written to the terminal
  if (!outcome.message.empty()) fmt::print(stderr, "{}\n", outcome.message);
  // A headless run is a script's: one that a signal cut short did not do all it was asked,
  // and says so as a shell does for a process the signal ended (128 + its number).
  if (const auto* headless = dynamic_cast<const hosts::headless::HeadlessHost*>(host.get()))
    if (const std::optional<int> signal = headless->EndedBySignal())
      return kSignalledBase + *signal;
  // Used when no signal ended a headless run. Otherwise the signal's status has already replaced
  // this one: SIGTERM gives 128 + 15 = 143, whatever the outcome said.
  return outcome.status;
}

}  // namespace app
