// The terminal host. Text mode goes to the terminal as cells through the cell writer;
// graphics modes at most 30 pictures a second: sixel or iTerm2 inline images (after the first,
// only the cells that changed), kitty images, or block symbols with the printed text and the
// placed character images kept as text. Keys come through the key decoder.
// The terminal is in raw mode in the alternate screen while the program runs, and put back
// on every way out: Restore, the destructor, a child program, exit, and ending signals.
// SIGTERM, SIGHUP and SIGINT, and Ctrl+C typed, end the program as closing a window does: it
// unwinds at its next look at the keyboard or its next disk statement, its scratch files
// removed.
#include "hosts/terminal/terminal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "base/basic_error.h"
#include "hosts/terminal/private/terminal_cells.h"
#include "hosts/terminal/private/terminal_keys.h"
#include "hosts/terminal/private/terminal_picture.h"
#include "hosts/terminal/private/terminal_signals.h"
#include "hosts/terminal/private/terminal_symbol_text.h"
#include "hosts/terminal/private/terminal_terminfo.h"
#include "pc/display/render.h"
#include "pc/display/screen_text.h"
#include "pc/local_clock.h"

namespace hosts::terminal {
namespace {

constexpr int kPcRows = 25;
constexpr int kPcColumns = 80;
constexpr double kPictureIntervalSeconds = 1.0 / 30;  // graphics pictures at most this often
constexpr double kBellIntervalSeconds = 0.5;          // tones ring the bell at most this often
constexpr double kProbeTimeoutSeconds = 0.3;          // how long the terminal may take to answer
constexpr int kDefaultCellWidth = 8;  // pixels of a cell when the terminal won't say
constexpr int kDefaultCellHeight = 16;
// The most pixels across or down that an answered cell size may make of the terminal: more
// than any screen has, so an answer beyond it is garbled (a picture of that size could not
// even be made).
constexpr int kLargestRoom = 16384;

// The alternate screen, no line wrap, the pen reset, the cursor hidden.
constexpr std::string_view kEnter = "\x1B[?1049h\x1B[?7l\x1B[0m\x1B[?25l\x1B[2J";
// The underline cursor of the PC, where the terminal can set its shape.
constexpr std::string_view kUnderlineCursor = "\x1B[3 q";
constexpr std::string_view kDefaultCursor = "\x1B[0 q";
// The screen is cleared first: a terminal without an alternate screen (GNU screen as it comes)
// would keep the program's last picture under the shell.
constexpr std::string_view kLeave = "\x1B[0m\x1B[2J\x1B[H\x1B[?7h\x1B[?25h\x1B[?1049l";
constexpr std::string_view kDeleteKittyImages = "\x1B_Ga=d\x1B\\";
// The questions whose answers say what the terminal can show: a kitty image query, the
// cell size in pixels, the terminal's name and version (XTVERSION), the largest sixel image
// and the number of colour registers (XTSMGRAPHICS), and the device attributes (the answer
// always comes, and comes last).
constexpr std::string_view kKittyQuery = "\x1B_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1B\\";
constexpr std::string_view kCellSizeQuery = "\x1B[16t";
constexpr std::string_view kSixelLimitsQuery = "\x1B[?2;1S\x1B[?1;1S";
// Where the environment does not say the terminal has 24-bit colour: a direct colour set,
// then asked back (DECRQSS; a terminal without them answers another colour or nothing), and
// whether colour 1 of the palette can be read (OSC 4), which says it can be set too.
constexpr std::string_view kColourQuery = "\x1B[38;2;1;2;3m\x1BP$qm\x1B\\\x1B[0m\x1B]4;1;?\x1B\\";
// What XTSMGRAPHICS answers may say and still be taken: fewer pixels or registers than this
// is no terminal's (a garbled answer).
constexpr int kFewestSixelPixels = 16;
constexpr int kFewestRegisters = 2;
constexpr std::string_view kVersionQuery = "\x1B[>0q";
constexpr std::string_view kAttributesQuery = "\x1B[c";
// The terminals whose XTVERSION answer begins so show iTerm2's inline images.
constexpr std::array<std::string_view, 3> kInlineImageTerminals = {"iTerm2", "WezTerm", "mintty"};

// The lines asking for a larger terminal: the screen's size ({0} x {1}), then the terminal's.
// The screen behind the notice gets no keys: a question nobody can read takes no answer.
constexpr std::array<std::string_view, 4> kTooSmall = {
    "This program shows an {0} x {1} screen.",
    "Please make the terminal at least {0} columns by {1} rows.",
    "(It is now {2} x {3}.)",
    "Keys typed until then are ignored.",
};

// Ctrl+C as the terminal sends it in raw mode.
constexpr pc::Key kCtrlC = pc::Key::Char(3);

// `text` in lines of at most `width` columns, broken at blanks (a word longer than a line
// is cut).
std::vector<std::string> Wrap(std::string_view text, int width) {
  const auto limit = static_cast<std::size_t>(std::max(1, width));
  std::vector<std::string> lines;
  std::string line;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    std::string_view word = text.substr(0, blank);
    text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
    while (word.size() > limit) {
      if (!line.empty()) lines.push_back(std::exchange(line, std::string()));
      lines.emplace_back(word.substr(0, limit));
      word.remove_prefix(limit);
    }
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() > limit) {
      lines.push_back(std::exchange(line, std::string()));
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

bool LinuxConsole() { return Env("TERM") == "linux"; }

// Whether the kitty question may be asked. It is an APC string, which most terminals pass
// over in silence; the Linux console prints it, and screen and tmux make it the window's
// title (neither passes kitty images through anyway).
bool KittyQuestionLeavesNoTrace() {
  const std::string_view term = Env("TERM");
  const bool multiplexer = !Env("TMUX").empty() || !Env("STY").empty() ||
                           term.starts_with("screen") || term.starts_with("tmux");
  return !multiplexer && !LinuxConsole();
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd out{fd, POLLOUT, 0};
      ::poll(&out, 1, 100);
    } else {
      return;  // the terminal is gone; nothing more can be shown
    }
  }
}

// What the terminal answered to the probe, and the bytes that were typed meanwhile.
struct ProbeAnswer {
  bool sixel = false;
  bool kitty = false;
  bool inlineImages = false;  // iTerm2's protocol
  int cellWidth = 0;
  int cellHeight = 0;
  SixelLimits sixelLimits;    // the defaults where the terminal did not answer
  bool directColour = false;  // the direct colour set came back
  bool palette = false;       // the palette's colour 1 was read
  std::string typed;
};

// The SGR state DECRQSS answered ("0;38:2::1:2:3", or with semicolons) holds the direct
// colour 1, 2, 3 asked.
bool HoldsDirectColour(std::string_view sgr) {
  for (const std::string_view colour : {"38:2::1:2:3", "38:2:1:2:3", "38;2;1;2;3"}) {
    if (sgr.find(colour) != std::string_view::npos) return true;
  }
  return false;
}

// An XTSMGRAPHICS answer, "?Pi;Ps;Pv...": item 1 the colour registers, item 2 the largest
// sixel geometry; status 0 is success.
void TakeSixelLimits(std::string_view body, SixelLimits& limits) {
  int item = 0;
  int status = -1;
  int first = 0;
  int second = 0;
  // At most five digits each: a longer number is no limit (and would overflow).
  const int got =
      std::sscanf(std::string(body).c_str(), "?%1d;%1d;%5d;%5d", &item, &status, &first, &second);
  if (got < 3 || status != 0) return;
  if (item == 1 && first >= kFewestRegisters) limits.registers = first;
  if (item == 2 && got == 4 && first >= kFewestSixelPixels && second >= kFewestSixelPixels) {
    limits.width = first;
    limits.height = second;
  }
}

// Take the answers out of what was read; returns true once the attributes have come.
bool TakeAnswers(std::string& bytes, ProbeAnswer& answer) {
  bool done = false;
  for (std::size_t at = bytes.find('\x1B'); at != std::string::npos; at = bytes.find('\x1B', at)) {
    const std::string_view rest = std::string_view(bytes).substr(at);
    std::size_t length = 0;
    if (rest.starts_with("\x1B_G")) {
      const std::size_t end = rest.find("\x1B\\");
      if (end == std::string_view::npos) break;
      answer.kitty = answer.kitty || rest.substr(0, end).find(";OK") != std::string_view::npos;
      length = end + 2;
    } else if (rest.starts_with("\x1BP1$r") || rest.starts_with("\x1BP0$r")) {  // DECRQSS
      const std::size_t end = rest.find("\x1B\\");
      if (end == std::string_view::npos) break;
      answer.directColour =
          answer.directColour || (rest[2] == '1' && HoldsDirectColour(rest.substr(0, end)));
      length = end + 2;
    } else if (rest.starts_with("\x1B]4;")) {  // a palette colour, ended by ST or BEL
      const std::size_t end = rest.find_first_of("\a\\");
      if (end == std::string_view::npos) break;
      answer.palette = true;
      length = end + 1;
    } else if (rest.starts_with("\x1BP>|")) {  // XTVERSION: "ESC P >| name version ESC \"
      const std::size_t end = rest.find("\x1B\\");
      if (end == std::string_view::npos) break;
      const std::string_view name = rest.substr(4, end - 4);
      for (const std::string_view known : kInlineImageTerminals) {
        answer.inlineImages = answer.inlineImages || name.starts_with(known);
      }
      length = end + 2;
    } else if (rest.starts_with("\x1B[?") || rest.starts_with("\x1B[6;")) {
      // A control sequence: parameters, then a final character.
      std::size_t end = 2;
      while (end < rest.size() && (rest[end] < '@' || rest[end] > '~')) ++end;
      if (end == rest.size()) break;  // the rest is still to come
      const std::string_view body = rest.substr(2, end - 2);
      if (rest[end] == 'S' && body.starts_with('?')) {
        TakeSixelLimits(body, answer.sixelLimits);
      } else if (rest[end] == 'c' && body.starts_with('?')) {
        // Device attributes: "?62;4;22": attribute 4 is sixel graphics.
        for (std::size_t p = 1; p < body.size();) {
          const std::size_t q = std::min(body.find(';', p), body.size());
          if (body.substr(p, q - p) == "4") answer.sixel = true;
          p = q + 1;
        }
        done = true;
      } else if (rest[end] == 't') {
        int height = 0;
        int width = 0;
        // At most five digits each: a longer number is no cell size (and would overflow).
        if (std::sscanf(std::string(body).c_str(), "6;%5d;%5d", &height, &width) == 2) {
          answer.cellWidth = width;
          answer.cellHeight = height;
        }
      } else {
        ++at;  // no answer: typed keys
        continue;
      }
      length = end + 1;
    } else {
      ++at;
      continue;
    }
    bytes.erase(at, length);
  }
  return done;
}

ProbeAnswer ProbeTerminal(int in, int out, bool askColours) {
  ProbeAnswer answer;
  std::string query;
  if (askColours) query += kColourQuery;
  if (KittyQuestionLeavesNoTrace()) query += kKittyQuery;
  query += kCellSizeQuery;
  if (!LinuxConsole()) query += kVersionQuery;
  query += kSixelLimitsQuery;
  query += kAttributesQuery;
  WriteAll(out, query);
  std::string bytes;
  const double deadline = pc::Monotonic() + kProbeTimeoutSeconds;
  for (double now = pc::Monotonic(); now < deadline; now = pc::Monotonic()) {
    pollfd fd{in, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(std::ceil((deadline - now) * 1000))) <= 0) continue;
    std::array<char, 512> buffer{};
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n <= 0) break;
    bytes.append(buffer.data(), static_cast<std::size_t>(n));
    if (TakeAnswers(bytes, answer)) break;
  }
  answer.typed = std::move(bytes);
  return answer;
}

termios RawModes(termios modes) {
  modes.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // No signals from the keyboard either: Ctrl+Z and Ctrl+\ are the PC's keys 26 and 28, and
  // Ctrl+C comes as character 3, which the host takes as an end asked.
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  modes.c_cflag |= CS8;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

// What the terminal shows now.
enum class Showing { Nothing, Text, Symbols, Image, TooSmall };

class TerminalHost : public pc::Host {
 public:
  TerminalHost(int in, int out, const termios& saved) : in_(in), out_(out), saved_(saved) {
    const ColourDepth named = ChooseColourDepth(Env("COLORTERM"), Env("TERM"));
    screen_.depth = named;
    decoder_.sequences = TerminfoKeys(Env("TERM"));
    cursorShape_ = !LinuxConsole();
    leave_ = std::string(kLeave);
    if (cursorShape_) leave_.insert(0, kDefaultCursor);
    wakeFd_ = InstallTerminalSignals(in_, out_, saved_, leave_);
    EnterRawMode();
    // The Linux console reads ESC P and ESC ] as palette commands of its own: not asked.
    const ProbeAnswer answer =
        ProbeTerminal(in_, out_, named != ColourDepth::TrueColour && !LinuxConsole());
    // 24-bit colour where the terminal showed it has it; else the PC's colours in the
    // terminal's 16 where it lets its palette be set, put back at every ending.
    if (answer.directColour) {
      screen_.depth = ColourDepth::TrueColour;
    } else if (answer.palette && named != ColourDepth::TrueColour) {
      screen_.depth = ColourDepth::Sixteen;
      palette_ = PcPaletteSequences();
      leave_.insert(0, kTerminalPaletteBack);
      WriteAll(out_, palette_);
    }
    // Kitty's images, then iTerm2's inline images where the terminal names itself as one
    // that shows them (a PNG: exact pixels, whatever its sixel support), then sixels.
    pixelMode_ = answer.kitty          ? PixelMode::Kitty
                 : answer.inlineImages ? PixelMode::Iterm2
                 : answer.sixel        ? PixelMode::Sixel
                                       : PixelMode::Symbols;
    probedCellWidth_ = answer.cellWidth;
    probedCellHeight_ = answer.cellHeight;
    painter_.SetSixelLimits(answer.sixelLimits);
    if (!answer.typed.empty()) Decode(answer.typed);
    if (pixelMode_ == PixelMode::Kitty) leave_.insert(0, kDeleteKittyImages);
    SetTerminalLeave(leave_);
    MeasureTerminal();
  }

  ~TerminalHost() override { Restore(); }

  void Present(const pc::Display& display) override {
    if (!raw_) return;
    if (display.version == shown_.version && !shown_.text.empty()) return;  // nothing new
    shown_ = display;
    dirty_ = true;
    DrawIfDue();
  }

  void PresentNow(const pc::Display& display) override {
    Present(display);
    DrawIfDue(/*atOnce=*/true);
  }

  std::optional<pc::Key> Poll(double maxWait) override {
    if (!raw_) return std::nullopt;
    const double deadline = pc::Monotonic() + std::max(0.0, maxWait);
    for (bool first = true;; first = false) {
      EndIfAsked();
      const double now = pc::Monotonic();
      for (const pc::Key& key : ExpireKeys(decoder_, now)) keys_.push_back(key);
      if (Hidden()) keys_.clear();  // typed at the notice, not at the screen behind it
      if (!keys_.empty()) return TakeKey();
      DrawIfDue();
      if (!first && now >= deadline) return std::nullopt;
      WaitForInput(WaitUntil(deadline) - now);
    }
  }

  void EndIfAsked() override {
    if (endTaken_) return;
    if (!ctrlCTyped_ && (wakeFd_ < 0 || !TerminalEndAsked())) return;
    endTaken_ = true;  // once: the program's way out goes on undisturbed
    throw base::HostClosed{};
  }

  double Now() override { return pc::SecondsSinceLocalMidnight(); }

  void Tone(double hz, double) override {
    if (!raw_ || hz <= 0) return;
    const double now = pc::Monotonic();
    if (now - lastBell_ < kBellIntervalSeconds) return;
    lastBell_ = now;
    WriteAll(out_, "\a");
  }

  void Suspend() override {
    if (!raw_) return;
    LeaveRawMode();
  }

  void Resume() override {
    if (raw_ || restored_) return;
    EnterRawMode();
    ::tcflush(in_, TCIFLUSH);  // what was typed for the child program is not ours
    MeasureTerminal();
  }

  void Restore() override {
    if (restored_) return;
    if (raw_) LeaveRawMode();
    if (wakeFd_ >= 0) RemoveTerminalSignals();  // only the host that installed them
    restored_ = true;
  }

 private:
  int in_;
  int out_;
  termios saved_;
  bool raw_ = false;
  bool restored_ = false;
  bool endTaken_ = false;
  bool ctrlCTyped_ = false;  // Ctrl+C, where no signal handler records the end
  bool cursorShape_ = true;
  std::string leave_;
  std::string palette_;  // sets the terminal's palette to the PC's colours, where it can
  int wakeFd_ = -1;

  KeyDecoder decoder_;
  std::deque<pc::Key> keys_;

  TermScreen screen_;
  Showing showing_ = Showing::Nothing;
  std::pair<int, int> tooSmallFor_;  // the size the notice shown asks for
  PixelMode pixelMode_ = PixelMode::Symbols;
  int probedCellWidth_ = 0;
  int probedCellHeight_ = 0;
  int cellWidth_ = kDefaultCellWidth;
  int cellHeight_ = kDefaultCellHeight;
  PictureArea pictureArea_;
  PicturePainter painter_;
  pc::Display shown_;
  bool dirty_ = false;
  double lastPicture_ = -1;
  pc::Frame frame_;
  CellGrid grid_;
  std::string outBuffer_;
  double lastBell_ = -1;

  // ---- the terminal's modes ----

  void EnterRawMode() {
    const termios raw = RawModes(saved_);
    ::tcsetattr(in_, TCSAFLUSH, &raw);
    std::string enter(kEnter);
    if (cursorShape_) enter += kUnderlineCursor;
    enter += palette_;  // again after a child program, which had the terminal's own
    WriteAll(out_, enter);
    raw_ = true;
    if (wakeFd_ >= 0) SetTerminalSignalsActive(true);
  }

  void LeaveRawMode() {
    if (wakeFd_ >= 0) SetTerminalSignalsActive(false);
    WriteAll(out_, leave_);
    ::tcsetattr(in_, TCSAFLUSH, &saved_);
    raw_ = false;
  }

  // The terminal's size (after a start, a resize or a child program): everything redrawn.
  void MeasureTerminal() {
    winsize size{};
    int rows = 24;
    int columns = 80;
    if (::ioctl(out_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      rows = size.ws_row;
      columns = size.ws_col;
    }
    cellWidth_ = kDefaultCellWidth;
    cellHeight_ = kDefaultCellHeight;
    if (size.ws_xpixel > 0 && size.ws_ypixel > 0) {
      cellWidth_ = size.ws_xpixel / columns;
      cellHeight_ = size.ws_ypixel / rows;
    } else if (probedCellWidth_ > 0 && probedCellHeight_ > 0 &&
               probedCellWidth_ <= kLargestRoom / columns &&
               probedCellHeight_ <= kLargestRoom / rows) {
      cellWidth_ = probedCellWidth_;
      cellHeight_ = probedCellHeight_;
    }
    ResetScreen(screen_, rows, columns);
    showing_ = Showing::Nothing;
    dirty_ = true;
    DrawIfDue();
  }

  // ---- keys ----

  // Ctrl+C is no key of the programs' screens: it ends the program as SIGINT does, and the
  // keys typed around it go with it (the program's way out takes none).
  void Decode(std::string_view bytes) {
    for (const pc::Key& key : DecodeKeys(decoder_, bytes, pc::Monotonic())) {
      if (key != kCtrlC) {
        keys_.push_back(key);
        continue;
      }
      keys_.clear();
      if (wakeFd_ >= 0) {
        AskTerminalEnd();
      } else {
        ctrlCTyped_ = true;
      }
      return;
    }
  }

  pc::Key TakeKey() {
    const pc::Key key = keys_.front();
    keys_.pop_front();
    return key;
  }

  // The wait ends at the deadline, or sooner when a held Esc or a picture falls due.
  double WaitUntil(double deadline) const {
    double until = deadline;
    if (const auto escape = PendingDeadline(decoder_)) until = std::min(until, *escape);
    if (dirty_) until = std::min(until, lastPicture_ + kPictureIntervalSeconds);
    return until;
  }

  void WaitForInput(double seconds) {
    std::array<pollfd, 2> fds{{{in_, POLLIN, 0}, {wakeFd_, POLLIN, 0}}};
    const int count = wakeFd_ >= 0 ? 2 : 1;
    const int timeout = static_cast<int>(std::ceil(std::max(0.0, seconds) * 1000));
    if (::poll(fds.data(), static_cast<nfds_t>(count), timeout) <= 0) return;
    if (fds[1].revents & POLLIN) TakeWakes();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) ReadInput();
  }

  void ReadInput() {
    std::array<char, 4096> buffer{};
    const ssize_t n = ::read(in_, buffer.data(), buffer.size());
    if (n > 0) {
      Decode(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      throw base::HostClosed{};  // the terminal hung up: nobody is left to type
    }
  }

  void TakeWakes() {
    std::array<char, 64> wakes{};
    const ssize_t n = ::read(wakeFd_, wakes.data(), wakes.size());
    bool resized = false;
    bool continued = false;
    for (ssize_t i = 0; i < n; ++i) {
      resized =
          resized || wakes[static_cast<std::size_t>(i)] == static_cast<char>(TerminalWake::Resized);
      continued = continued ||
                  wakes[static_cast<std::size_t>(i)] == static_cast<char>(TerminalWake::Continued);
    }
    if (continued && raw_) EnterRawMode();
    if ((resized || continued) && raw_) MeasureTerminal();
  }

  // ---- the screen ----

  // The terminal size the screen shown needs: 80 x 25 at least, and one cell for each cell
  // of a text grid drawn as cells (text, or graphics in symbols); a pixel image scales.
  std::pair<int, int> Needed() const {
    if (shown_.Graphics() && pixelMode_ != PixelMode::Symbols) return {kPcColumns, kPcRows};
    const int rows = shown_.Graphics() ? pc::CharacterGridRows(shown_) : shown_.rows;
    return {std::max(kPcColumns, shown_.columns), std::max(kPcRows, rows)};
  }

  bool Fits() const {
    const auto [columns, rows] = Needed();
    return screen_.rows >= rows && screen_.columns >= columns;
  }

  // The screen presented last is behind the notice asking for a larger terminal.
  bool Hidden() const { return !shown_.text.empty() && !Fits(); }

  // A changed screen is drawn at once, a graphics picture once its interval has passed (or
  // at once when asked).
  void DrawIfDue(bool atOnce = false) {
    if (!dirty_ || !raw_) return;
    if (shown_.text.empty()) return;  // nothing presented yet
    const double now = pc::Monotonic();
    if (!atOnce && shown_.Graphics() && showing_ != Showing::TooSmall &&
        now - lastPicture_ < kPictureIntervalSeconds) {
      return;  // the next picture waits its turn
    }
    dirty_ = false;
    outBuffer_.clear();
    if (!Fits()) {
      DrawTooSmall();
    } else if (!shown_.Graphics()) {
      DrawText();
    } else {
      lastPicture_ = now;
      DrawPicture();
    }
    WriteAll(out_, outBuffer_);
  }

  void Show(Showing what) {
    if (showing_ == what) return;
    if (showing_ == Showing::Image && pixelMode_ == PixelMode::Kitty)
      outBuffer_ += kDeleteKittyImages;
    ClearTerminal(screen_, outBuffer_);
    showing_ = what;
  }

  // The notice, centred and wrapped to the terminal's width; drawn again when the size the
  // screen needs changes.
  void DrawTooSmall() {
    const std::pair<int, int> needed = Needed();
    if (showing_ == Showing::TooSmall && needed == tooSmallFor_) return;
    if (showing_ == Showing::TooSmall) showing_ = Showing::Nothing;  // another size: anew
    Show(Showing::TooSmall);
    tooSmallFor_ = needed;
    PlaceCursor(screen_, std::nullopt, outBuffer_);
    std::vector<std::string> lines;
    for (const std::string_view text : kTooSmall) {
      for (std::string& line : Wrap(fmt::format(fmt::runtime(text), needed.first, needed.second,
                                                screen_.columns, screen_.rows),
                                    screen_.columns)) {
        lines.push_back(std::move(line));
      }
    }
    const int top = std::max(0, (screen_.rows - static_cast<int>(lines.size())) / 2);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int row = top + static_cast<int>(i);
      if (row >= screen_.rows) break;
      const int column = std::max(0, (screen_.columns - static_cast<int>(lines[i].size())) / 2);
      outBuffer_ += fmt::format("\x1B[{};{}H", row + 1, column + 1);
      outBuffer_ += lines[i];
    }
    screen_.cursorRow = screen_.cursorColumn = -1;
  }

  void DrawText() {
    Show(Showing::Text);
    const int top = (screen_.rows - shown_.rows) / 2;
    const int left = (screen_.columns - shown_.columns) / 2;
    TextModeCells(shown_, grid_);
    WriteCells(screen_, grid_, top, left, outBuffer_);
    std::optional<std::pair<int, int>> cursor;
    if (shown_.cursorVisible) cursor = {top + shown_.cursorRow - 1, left + shown_.cursorColumn - 1};
    PlaceCursor(screen_, cursor, outBuffer_);
  }

  void DrawPicture() {
    pc::RenderFrame(shown_, frame_, false);
    if (pixelMode_ == PixelMode::Symbols) {
      const PictureArea area = SymbolArea(screen_.rows, screen_.columns, shown_);
      if (area != pictureArea_) showing_ = Showing::Nothing;  // a new size: clear first
      Show(Showing::Symbols);
      pictureArea_ = area;
      const std::vector<pc::PlacedCharacter> characters =
          pc::PlacedCharacters(shown_, area.rows, area.columns);
      EraseCharacters(shown_, characters, frame_);
      painter_.Symbols(frame_, area.rows, area.columns, grid_);
      OverlayPrintedText(shown_, grid_, characters);
      WriteCells(screen_, grid_, area.top, area.left, outBuffer_);
      PlaceCursor(screen_, std::nullopt, outBuffer_);
      return;
    }
    const PictureArea area = FitPicture(screen_.rows, screen_.columns, cellWidth_, cellHeight_,
                                        pixelMode_, frame_.width, frame_.height);
    if (showing_ != Showing::Image || area != pictureArea_) painter_.Forget();  // cleared first
    Show(Showing::Image);
    PlaceCursor(screen_, std::nullopt, outBuffer_);
    const std::vector<ImagePiece> pieces =
        painter_.ImageUpdate(frame_, area, cellWidth_, cellHeight_, pixelMode_);
    if (pixelMode_ == PixelMode::Kitty && !pieces.empty()) outBuffer_ += kDeleteKittyImages;
    if (screen_.penUnderline.value_or(false)) outBuffer_ += "\x1B[24m";  // not into the image
    for (const ImagePiece& piece : pieces) {
      outBuffer_ += fmt::format("\x1B[{};{}H", piece.row + 1, piece.column + 1);
      outBuffer_ += piece.bytes;
    }
    pictureArea_ = area;
    screen_.cursorRow = screen_.cursorColumn = -1;  // wherever the image left it
    screen_.penFg.reset();
    screen_.penBg.reset();
    screen_.penUnderline = false;
  }
};

}  // namespace

pc::OpenedHost MakeTerminalHost() { return MakeTerminalHost(STDIN_FILENO, STDOUT_FILENO); }

std::optional<std::string> WhyNotATerminal(int input, int output) {
  if (!::isatty(input)) return "standard input is not a terminal";
  if (!::isatty(output)) return "standard output is not a terminal";
  return std::nullopt;
}

pc::OpenedHost MakeTerminalHost(int input, int output) {
  if (auto why = WhyNotATerminal(input, output)) return {nullptr, std::move(*why)};
  termios saved{};
  if (::tcgetattr(input, &saved) != 0) {
    return {nullptr, fmt::format("cannot read the terminal's modes: {}", std::strerror(errno))};
  }
  return {std::make_unique<TerminalHost>(input, output, saved), {}};
}

}  // namespace hosts::terminal
