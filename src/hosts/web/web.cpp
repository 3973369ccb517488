// The web host. The frame renderer's picture goes to the canvas at its native size (the page
// scales it to 4:3 with crisp pixels); the text cursor is a blinking mark the page draws over
// it, so that a waiting program is not woken for the blink. A wait hands the thread back to
// the browser until a key arrives or the deadline passes (Asyncify keeps the program's
// stack meanwhile), and a program waiting for nothing but a key sleeps until it comes, so a
// page waiting for a key costs next to nothing: every wake-up unwinds and rewinds the stack.
#include "hosts/web/web.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hosts/web/private/web_keys.h"
#include "hosts/web/private/web_text.h"
#include "pc/display/render.h"
#include "pc/local_clock.h"

// The page's side of the host (web_library.js).
extern "C" {
void glyforge_web_attach(const char* folder);
// Puts rows [firstRow, firstRow + rows) of the picture on the canvas (none: the picture is
// unchanged); a canvas of another size is made anew, all rows then given.
void glyforge_web_draw(const std::uint32_t* pixels, int width, int height, int firstRow, int rows);
void glyforge_web_cursor(int visible, int x, int y, int width, int height, std::uint32_t rgb);
void glyforge_web_wait(int milliseconds);  // returns early when a key arrives
// The next key press: its key value and physical key as text, and the modifiers held
// (1 Shift, 2 Ctrl, 4 Alt); -1 when none is waiting.
int glyforge_web_take_key(char* key, int keySize, char* code, int codeSize);
void glyforge_web_tone(double hz, double seconds);
// Tells the page when the folder's names, sizes or times changed since it last looked.
void glyforge_web_check_folder();
// The name of the next file the page changed in the folder (an upload, another tab's
// change): its length, or -1 when none is left.
int glyforge_web_take_change(char* name, int nameSize);
// The screen's text face (web_text.h) changed: its rows, joined by '\n', the backgrounds
// of its cells and the text cursor's cell (0, 0: none).
void glyforge_web_text(const char* text, const char* backgrounds, int rows, int columns,
                       int cursorRow, int cursorColumn);
// The program found the keyboard empty, every key taken; `drawPending` when the screen it
// shows is not on the canvas yet.
void glyforge_web_looked_empty(int drawPending);
}

namespace hosts::web {
namespace {

constexpr double kFrameIntervalSeconds = 1.0 / 60;  // a changed screen is drawn at most this often
constexpr double kLongestWaitSeconds = 3600;
// After disk work the page looks at the folder at most this often (every look costs), and
// at once when the program ends.
constexpr double kFolderLookIntervalSeconds = 0.5;
// The text face is read again at most this often (on a graphics screen it looks at every
// cell and every placed image), so an animation costs little and a key's answer still
// reaches assistive technology at once.
constexpr double kTextIntervalSeconds = 0.25;

int Milliseconds(double seconds) {
  return static_cast<int>(std::ceil(std::clamp(seconds, 0.0, kLongestWaitSeconds) * 1000));
}

constexpr int kShift = 1, kCtrl = 2, kAlt = 4;
constexpr std::size_t kLongestKeyText = 64;  // key values are names or one character
constexpr std::size_t kLongestName = 256;    // a file name of the folder, as UTF-8

struct CursorMark {
  bool visible = false;
  int x = 0, y = 0, width = 0, height = 0;
  std::uint32_t rgb = 0;
  bool operator==(const CursorMark&) const = default;
};

// The VGA text cursor, in its cell's colour.
CursorMark CursorOf(const pc::Display& d) {
  if (d.Graphics() || !d.cursorVisible || d.text.empty() || d.cursorRow < 1 ||
      d.cursorRow > d.rows || d.cursorColumn < 1 || d.cursorColumn > d.columns) {
    return {};
  }
  return CursorMark{true,
                    (d.cursorColumn - 1) * d.cellWidth,
                    (d.cursorRow - 1) * d.cellHeight + pc::kCursorFirstLine,
                    d.cellWidth,
                    pc::kCursorLastLine - pc::kCursorFirstLine + 1,
                    d.rgb[d.At(d.cursorRow, d.cursorColumn).fg & 15U]};
}

struct RowSpan {
  int first = 0, count = 0;
};

// The rows from the first to the last in which the frame differs from the one before; all
// of them when its size changed.
RowSpan ChangedRows(const pc::Frame& now, const pc::Frame& before) {
  if (now.width != before.width || now.height != before.height) return {0, now.height};
  const auto width = static_cast<std::size_t>(now.width);
  const auto rowDiffers = [&](int y) {
    const auto at = static_cast<std::size_t>(y) * width;
    return !std::equal(now.pixels.begin() + static_cast<std::ptrdiff_t>(at),
                       now.pixels.begin() + static_cast<std::ptrdiff_t>(at + width),
                       before.pixels.begin() + static_cast<std::ptrdiff_t>(at));
  };
  int first = 0, last = now.height;
  while (first < last && !rowDiffers(first)) ++first;
  while (last > first && !rowDiffers(last - 1)) --last;
  return {first, last - first};
}

class WebHost : public pc::Host {
 public:
  explicit WebHost(WebHostOptions options) : options_(std::move(options)) {
    glyforge_web_attach(options_.folder.c_str());
  }

  void Present(const pc::Display& display) override {
    if (display.version == shown_.version && !shown_.text.empty()) return;
    shown_ = display;
    dirty_ = true;
    DrawIfDue(pc::Monotonic());
  }

  std::optional<pc::Key> Poll(double maxWait) override {
    const double deadline = pc::Monotonic() + std::max(0.0, maxWait);
    const bool skip = maxWait <= 0 || options_.skipPauses;
    for (bool first = true;; first = false) {
      const double now = pc::Monotonic();
      DrawIfDue(now);
      if (auto key = TakeKey()) return key;
      if (skip) {
        // A busy program still lets the browser show the screen and deliver keys.
        skipped_ += std::max(0.0, maxWait);
        if (now - lastYield_ < kFrameIntervalSeconds) return std::nullopt;
        if (options_.skipPauses) {
          LookAtFolderIfDue(now);
          TellTextIfDue(now);
        }
        Wait(0);
        return TakeKey();
      }
      LookAtFolderIfDue(now);
      TellTextIfDue(now);
      if (!first && now >= deadline) return std::nullopt;
      double wakeAt = deadline;
      if (dirty_) wakeAt = std::min(wakeAt, lastDraw_ + kFrameIntervalSeconds);
      if (textDue_) wakeAt = std::min(wakeAt, lastText_ + kTextIntervalSeconds);
      if (folderTouched_) wakeAt = std::min(wakeAt, lastFolderLook_ + kFolderLookIntervalSeconds);
      Wait(wakeAt - now);
    }
  }

  // A program waiting for nothing but a key sleeps until it comes. With pauses skipped the
  // clock jumps over every wait instead, so there it keeps to the spinning poll's short steps.
  double KeyWaitLimit() const override { return options_.skipPauses ? 0 : kLongestWaitSeconds; }

  void FolderMayChange() override { folderTouched_ = true; }

  std::vector<std::string> TakeOutsideChanges() override {
    std::vector<std::string> names;
    std::array<char, kLongestName> name{};
    for (;;) {
      const int length = glyforge_web_take_change(name.data(), static_cast<int>(name.size()));
      if (length < 0) return names;
      names.emplace_back(name.data(), static_cast<std::size_t>(length));
    }
  }

  void LookedAtEmptyKeyboard() override { glyforge_web_looked_empty(dirty_ ? 1 : 0); }

  double Now() override { return std::fmod(pc::SecondsSinceLocalMidnight() + skipped_, 86400.0); }

  void Tone(double hz, double seconds) override {
    if (seconds > 0) glyforge_web_tone(hz, seconds);
  }

  void Suspend() override {}
  void Resume() override {}

  void Restore() override {
    glyforge_web_cursor(0, 0, 0, 0, 0, 0);
    glyforge_web_check_folder();
  }

 private:
  WebHostOptions options_;
  double skipped_ = 0;  // seconds of pauses the clock jumped over
  pc::Display shown_;
  pc::Frame frame_;
  pc::Frame drawn_;  // the picture on the canvas
  bool dirty_ = false;
  double lastDraw_ = -1;
  double lastYield_ = 0;
  CursorMark cursor_;
  // Disk work since the page last looked at the folder; the page filled it before the start.
  bool folderTouched_ = true;
  double lastFolderLook_ = -kFolderLookIntervalSeconds;
  TextFace text_;         // the text face the page has
  bool textDue_ = false;  // drawn since it was read
  double lastText_ = -kTextIntervalSeconds;

  // The next key press that means something to the PC.
  static std::optional<pc::Key> TakeKey() {
    std::array<char, kLongestKeyText> key{}, code{};
    for (;;) {
      const int mods = glyforge_web_take_key(key.data(), static_cast<int>(key.size()), code.data(),
                                             static_cast<int>(code.size()));
      if (mods < 0) return std::nullopt;
      const pc::KeyMods held{(mods & kShift) != 0, (mods & kCtrl) != 0, (mods & kAlt) != 0};
      if (auto pc = PcKeyForBrowserKey(key.data(), code.data(), held)) return pc;
    }
  }

  void Wait(double seconds) {
    glyforge_web_wait(Milliseconds(seconds));
    lastYield_ = pc::Monotonic();
  }

  void LookAtFolderIfDue(double now) {
    if (!folderTouched_ || now - lastFolderLook_ < kFolderLookIntervalSeconds) return;
    glyforge_web_check_folder();
    folderTouched_ = false;
    lastFolderLook_ = now;
  }

  void TellTextIfDue(double now) {
    if (!textDue_ || now - lastText_ < kTextIntervalSeconds) return;
    textDue_ = false;
    lastText_ = now;
    TextFace face = TextFaceOf(shown_);
    if (face == text_) return;
    text_ = std::move(face);
    glyforge_web_text(text_.text.c_str(), text_.backgrounds.c_str(), text_.rows, text_.columns,
                      text_.cursorRow, text_.cursorColumn);
  }

  void DrawIfDue(double now) {
    if (!dirty_ || now - lastDraw_ < kFrameIntervalSeconds || shown_.text.empty()) return;
    pc::RenderFrame(shown_, frame_, /*cursorOn=*/false);
    // Only the rows that changed go to the canvas: the page converts fewer pixels and the
    // browser composes a smaller part of it anew.
    const RowSpan changed = ChangedRows(frame_, drawn_);
    glyforge_web_draw(frame_.pixels.data(), frame_.width, frame_.height, changed.first,
                      changed.count);
    std::swap(frame_, drawn_);
    dirty_ = false;
    lastDraw_ = now;
    textDue_ = true;
    TellTextIfDue(now);
    const CursorMark cursor = CursorOf(shown_);
    if (cursor == cursor_) return;
    cursor_ = cursor;
    glyforge_web_cursor(cursor.visible ? 1 : 0, cursor.x, cursor.y, cursor.width, cursor.height,
                        cursor.rgb);
  }
};

}  // namespace

std::unique_ptr<pc::Host> MakeWebHost(WebHostOptions options) {
  return std::make_unique<WebHost>(std::move(options));
}

}  // namespace hosts::web
