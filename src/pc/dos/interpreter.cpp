// SHELL: the command interpreter of the emulated PC.
#include "pc/dos/private/interpreter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include <fmt/format.h>

#include "base/control_codes.h"
#include "pc/disk/regular_file.h"
#include "pc/dos/private/dir_listing.h"
#include "pc/dos/private/document.h"
#include "pc/dos/private/pager.h"
#include "pc/machine.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

// Runs one command line: it is parsed, then handled as the built-in DIR or looked up as a program
// in the disk's folder. A program found there is classified by its first bytes and its
// owner-execute bit, and then shown in the pager, run as a child process, or answered with a
// notice on row 25. Notices, the host's suspension and the signal settings are each held by an
// object whose destructor puts the former state back, so leaving by an exception restores them
// too.
constexpr std::string_view kBadCommand = "Bad command or file name";
constexpr std::string_view kDirCommand = "DIR";
constexpr std::array<std::string_view, 3> kProgramExtensions = {"COM", "EXE", "BAT"};
constexpr std::string_view kElfMagic =
    "\x7F"
    "ELF";
constexpr std::string_view kScriptMagic = "#!";
constexpr std::size_t kHeadBytes = 4096;
constexpr std::size_t kMaxDocumentBytes = 4u << 20;
constexpr int kNoticeRow = 25;
constexpr double kBadCommandSeconds = 2;
constexpr double kSecondsPerDay = 86400;

// Redirection and pipe signs end a word even without a blank before them, so DIR>OUT parses as DIR
// with output to OUT.
bool EndsWord(char c) { return c == ' ' || c == '\t' || c == '>' || c == '<' || c == '|'; }

struct ProgramFile {
  std::string bytes;  // the first kHeadBytes; a document's whole text
  bool ownerExecutable = false;
};

// A program file read through one opened descriptor, so that what is shown is what was
// classified. A file that cannot be opened as a regular file reads as empty.
ProgramFile ReadProgramFile(const Disk& disk, const DirEntry& entry) {
  ProgramFile file;
  FileDescriptor fd;
  try {
    fd = OpenFolderFile(disk, entry.path, O_RDONLY, entry.name);
  } catch (const base::BasicError&) {
    return file;
  }
  struct stat st {};
  file.ownerExecutable = ::fstat(fd.get(), &st) == 0 && (st.st_mode & S_IXUSR) != 0;
  ReadOpened(fd, kHeadBytes, file.bytes);
  // A head shorter than 4096 bytes is already the whole file, so only a full one needs a second
  // read. That read is limited to what remains of the 4 MB, head included, which bounds the memory
  // a huge file can take.
  if (file.bytes.size() == kHeadBytes && IsDocumentText(file.bytes)) {
    std::string rest;
    ReadOpened(fd, kMaxDocumentBytes - kHeadBytes, rest);
    file.bytes += rest;
  }
  return file;
}

// ---- notices on row 25 ----

// A one-line notice over row 25, put back as it was afterwards (in text mode; a graphics
// screen gets a blank row, its caller redraws), with the cursor and colours.
class RowNotice {
 public:
  // The cursor and colours are taken in the initialisers, before anything below moves or prints
  // over them. The members must stay declared in this order, since that is the order they are
  // initialised in.
  RowNotice(Machine& pc, std::string_view text)
      : pc_(pc), row_(pc.Csrlin()), column_(pc.Pos()), fg_(pc.display().fg), bg_(pc.display().bg) {
    const Display& d = pc.display();
    for (int c = 1; c <= d.columns; ++c) saved_.push_back(d.At(kNoticeRow, c));
    pc.Locate(kNoticeRow, 1);
    pc.Print(std::string(static_cast<std::size_t>(d.columns), ' '));
    // Centres on an 80-column row: a text of 30 characters starts at column 25. The lower bound of
    // 1 keeps a long text from starting left of the screen.
    pc.Locate(kNoticeRow, std::max(1, 40 - static_cast<int>(text.size()) / 2));
    pc.Print(text.substr(0, static_cast<std::size_t>(d.columns)));
  }
  RowNotice(const RowNotice&) = delete;
  RowNotice& operator=(const RowNotice&) = delete;
  ~RowNotice() {
    // An exception leaving a destructor would end the whole program, so a BASIC error raised while
    // restoring stops here.
    try {
      Restore();
    } catch (const base::BasicError&) {
      // the screen changed under the notice; the caller redraws it
    }
  }

 private:
  void Restore() {
    // The mode is asked again now, not remembered from the constructor, because it decides whether
    // the saved cells can be printed back as characters with their own colours.
    const bool text = !pc_.display().Graphics();
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      const Cell& cell = saved_[i];
      pc_.Locate(kNoticeRow, static_cast<int>(i) + 1);
      if (text) pc_.Color(cell.fg, cell.bg);
      pc_.Print(std::string(1, text ? base::ShownAs(static_cast<char>(cell.ch)) : ' '));
    }
    if (text) pc_.Color(fg_, bg_);
    // The cursor goes back last, as each Print above moves it.
    pc_.Locate(row_, column_);
  }

  Machine& pc_;
  int row_, column_, fg_, bg_;
  std::vector<Cell> saved_;
};

// The notice lives until this function returns, so the row is put back only after the key has
// come.
void NoticeWithKey(Machine& pc, std::string_view text) {
  RowNotice notice(pc, text);
  pc.Drain();
  pc.WaitKey();
}

// Holds the notice for the given time by the machine's own clock. The time is measured again after
// each Idle, so one that returns early does not shorten the notice.
void NoticeForAMoment(Machine& pc, std::string_view text, double seconds) {
  RowNotice notice(pc, text);
  const double start = pc.Timer();
  for (;;) {
    double elapsed = pc.Timer() - start;
    // The timer starts again from 0 at midnight: from 86399 to 1 is -86398, and adding a day gives
    // the 2 seconds that really passed.
    if (elapsed < 0) elapsed += kSecondsPerDay;  // past midnight
    if (elapsed >= seconds) break;
    pc.Idle(seconds - elapsed);
  }
}

// ---- the commands ----

void RunDir(Machine& pc, const CommandLine& command) {
  // The first argument that is not a switch is the pattern, and later ones are ignored. With none
  // the pattern stays empty, which ListDirectory takes as *.*.
  std::string pattern;
  for (const std::string& a : command.arguments) {
    if (a.starts_with("/")) continue;  // switches change nothing here
    pattern = a;
    break;
  }
  Disk& disk = pc.disk();
  const std::string listing = ListDirectory(disk, pattern);
  if (command.output) {
    if (command.append)
      AppendToFile(disk, *command.output, listing);
    else
      WriteWholeFile(disk, *command.output, listing);
    return;
  }
  // PrintLine ends each line itself, so the CR LF is cut off and skipped. The listing ends in CR
  // LF, and stopping at its size avoids an extra empty line.
  for (std::size_t start = 0; start < listing.size();) {
    const auto end = listing.find("\r\n", start);
    pc.PrintLine(std::string_view(listing).substr(start, end - start));
    start = end == std::string::npos ? listing.size() : end + 2;
  }
}

// The host gives the terminal or window back to the child and takes it again afterwards,
// whatever happens in between.
class Suspended {
 public:
  explicit Suspended(Host& host) : host_(host) { host_.Suspend(); }
  Suspended(const Suspended&) = delete;
  Suspended& operator=(const Suspended&) = delete;
  ~Suspended() { host_.Resume(); }

 private:
  Host& host_;
};

// Interrupt and quit keys go to the child alone while it runs, as system() arranges.
class ChildSignals {
 public:
  // The former actions are saved as the new ones are set, so the destructor restores whatever the
  // process had before, not simply the defaults.
  ChildSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &interrupt_);
    ::sigaction(SIGQUIT, &ignore, &quit_);
  }
  ChildSignals(const ChildSignals&) = delete;
  ChildSignals& operator=(const ChildSignals&) = delete;
  ~ChildSignals() {
    ::sigaction(SIGINT, &interrupt_, nullptr);
    ::sigaction(SIGQUIT, &quit_, nullptr);
  }

 private:
  struct sigaction interrupt_ {};
  struct sigaction quit_ {};
};

// Opened in the parent before the fork, so a bad or unwritable output file is raised as a BASIC
// error and no child starts. Without redirection the descriptor is empty and the child keeps the
// parent's standard output.
FileDescriptor OpenChildOutput(Disk& disk, const CommandLine& command) {
  if (!command.output) return {};
  const fs::path path = PathFor(disk, *command.output);
  CheckWritable(disk, *command.output);
  return OpenFolderFile(disk, path, WriteOpenFlags(command.append), *command.output);
}

// Runs the program as a child and waits for it; false when it could not be started (the
// child reports a failed exec through a pipe that a successful exec closes).
bool RunNative(Machine& pc, const DirEntry& entry, const CommandLine& command) {
  Disk& disk = pc.disk();
  const FileDescriptor output = OpenChildOutput(disk, command);
  const int outFd = output.get();

  // Everything the child needs is made before the fork: after it only exec-safe calls.
  const std::string program = entry.path.string();
  const std::string folder = disk.directory.string();
  std::vector<std::string> words{program};
  words.insert(words.end(), command.arguments.begin(), command.arguments.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  // argv points into the strings of words, so words must not change from here until the exec.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  std::array<int, 2> report{-1, -1};
  // Close-on-exec is what makes the report work: a successful exec closes the write end and the
  // parent reads end of file, while a failed one leaves it open for the errno.
  if (::pipe2(report.data(), O_CLOEXEC) != 0) RaiseOsError(errno, entry.name);
  const FileDescriptor reportRead{report[0]};
  FileDescriptor reportWrite{report[1]};

  // The host is suspended before the signals are changed. Destruction runs in reverse, so the
  // signal actions are back before the host resumes.
  Suspended suspended(pc.host());
  ChildSignals signals;
  // Flushes pending stdio output first, so that it comes before the child's and is not left as a
  // second copy in the child.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) throw base::BasicError(base::err::kOutOfMemory, "cannot start " + entry.name);
  if (child == 0) {
    // An ignored signal stays ignored across exec, so the child must set both back to the default
    // or the program could not be interrupted.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(SIGINT, &standard, nullptr);
    ::sigaction(SIGQUIT, &standard, nullptr);
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    // dup2 leaves close-on-exec off on the new descriptor, so the redirected output survives the
    // exec.
    if (outFd >= 0 && ::dup2(outFd, STDOUT_FILENO) < 0) ::_exit(127);
    ::execv(program.c_str(), argv.data());
    const int error = errno;
    [[maybe_unused]] const auto written = ::write(report[1], &error, sizeof error);
    ::_exit(127);
  }
  reportWrite = FileDescriptor();  // the child's copy alone keeps the pipe open
  int error = 0;
  ssize_t got = 0;
  // A signal can interrupt the read before any data arrives, so it is repeated on EINTR.
  do {
    got = ::read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  int status = 0;
  // The child is waited for even when the exec failed, so that no zombie process remains. Its exit
  // status is not passed on.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return got <= 0;
}

}  // namespace

// Splits a line into program, arguments and output file. DIR/W *.BAS >>OUT.TXT gives DIR, the
// arguments /W and *.BAS, and appending to OUT.TXT. Input redirection, pipes and a > without a
// file name give nullopt. With several redirections the last one counts.
std::optional<CommandLine> ParseCommandLine(std::string_view line) {
  CommandLine command;
  std::size_t i = 0;
  const auto skipBlanks = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  };
  const auto word = [&](bool first) {
    const std::size_t start = i;
    while (i < line.size() && !EndsWord(line[i]) && !(first && i > start && line[i] == '/')) ++i;
    return std::string(line.substr(start, i - start));
  };
  for (skipBlanks(); i < line.size(); skipBlanks()) {
    const char c = line[i];
    if (c == '<' || c == '|') return std::nullopt;
    if (c == '>') {
      ++i;
      command.append = i < line.size() && line[i] == '>';
      if (command.append) ++i;
      skipBlanks();
      std::string file = word(false);
      if (file.empty()) return std::nullopt;
      command.output = std::move(file);
    } else if (command.program.empty()) {
      command.program = word(true);
    } else {
      command.arguments.push_back(word(false));
    }
  }
  return command;
}

// The native test comes first and needs both the execute bit and a known opening. A script without
// the bit falls through to the other kinds.
ProgramKind ClassifyProgram(std::string_view head, bool ownerExecutable) {
  if (ownerExecutable && (head.starts_with(kElfMagic) || head.starts_with(kScriptMagic)))
    return ProgramKind::Native;
  if (IsDocumentText(head)) return ProgramKind::Document;
  return ProgramKind::Dos;
}

std::optional<FoundProgram> FindProgram(const Disk& disk, std::string_view name) {
  if (!IsDosName(name)) return std::nullopt;
  std::vector<std::string> candidates;
  const auto dot = name.find('.');
  // Without an extension COM, EXE and BAT are tried in that order and the first file found wins.
  // With one, only these three are accepted, so README.TXT yields no candidate.
  if (dot == std::string_view::npos) {
    for (std::string_view ext : kProgramExtensions)
      candidates.push_back(fmt::format("{}.{}", name, ext));
  } else {
    const std::string ext = DosUpper(name.substr(dot + 1));
    for (std::string_view known : kProgramExtensions)
      if (ext == known) candidates.emplace_back(name);
  }
  for (const std::string& candidate : candidates) {
    auto entry = FindEntry(disk, candidate);
    if (!entry || entry->directory) continue;
    ProgramFile file = ReadProgramFile(disk, *entry);
    const ProgramKind kind = ClassifyProgram(file.bytes, file.ownerExecutable);
    // The kind is settled before the bytes are moved out, and the same bytes go to the pager.
    return FoundProgram{std::move(*entry), kind, std::move(file.bytes)};
  }
  return std::nullopt;
}

void RunCommandLine(Machine& pc, std::string_view line, ShellStart start) {
  const auto command = ParseCommandLine(line);
  if (!command) {
    NoticeForAMoment(pc, kBadCommand, kBadCommandSeconds);
    return;
  }
  if (command->program.empty()) return;  // no interactive interpreter to start here
  if (command->output && !IsDosName(*command->output))
    throw base::BasicError(base::err::kBadFileName, *command->output);

  // DIR in any case is taken before the lookup, so a DIR.COM in the folder runs only when its
  // extension is typed.
  if (DosUpper(command->program) == kDirCommand) {
    RunDir(pc, *command);
    return;
  }
  const auto found = FindProgram(pc.disk(), command->program);
  if (!found) {
    NoticeForAMoment(pc, kBadCommand, kBadCommandSeconds);
    return;
  }
  switch (found->kind) {
    case ProgramKind::Document: ShowDocument(pc, ParseDocument(found->bytes)); break;
    case ProgramKind::Native:
      if (start == ShellStart::Automatic) break;  // never run unasked
      if (!pc.options().nativePrograms)
        NoticeWithKey(pc, fmt::format("{} is a program, not a document.  Press any key.",
                                      DosUpper(found->entry.name)));
      else if (!RunNative(pc, found->entry, *command))
        NoticeWithKey(
            pc, fmt::format("{} cannot be started.  Press any key.", DosUpper(found->entry.name)));
      break;
    case ProgramKind::Dos:
      NoticeWithKey(pc, fmt::format("{} is a DOS program and cannot run here.  Press any key.",
                                    DosUpper(found->entry.name)));
      break;
  }
}

}  // namespace pc
