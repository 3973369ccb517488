// The window host. The frame renderer's picture is scaled, nearest neighbour, into a 4:3
// rectangle of the window's surface, like a monitor (see window_geometry.h). The cursor is drawn
// over it, so that a blink redraws and sends only the cursor's cell. A changed screen is drawn
// within a frame, an unchanged one never again; waiting sleeps in SDL_WaitEventTimeout until a key,
// the cursor's blink or the caller's deadline.
#include "hosts/window/window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unistd.h>

#include "base/basic_error.h"
#include "hosts/window/private/window_endings.h"
#include "hosts/window/private/window_geometry.h"
#include "hosts/window/private/window_keys.h"
#include "pc/display/render.h"
#include "pc/local_clock.h"

namespace hosts::window {
namespace {

constexpr double kFrameIntervalSeconds = 1.0 / 60;  // a changed screen is drawn at most this often
constexpr double kBlinkIntervalSeconds = 0.27;      // the text cursor's half period
constexpr int kSampleRate = 44100;
constexpr std::int16_t kToneLevel = 6000;  // a square wave well below full scale

int Milliseconds(double seconds) {
  return static_cast<int>(std::ceil(std::clamp(seconds, 0.0, 3600.0) * 1000));
}

struct SdlDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// The part of the desktop a window may take (a large screen when SDL cannot say).
WindowArea Desktop(int display) {
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    return WindowArea{0, 0, 1920, 1080};
  }
  return WindowArea{usable.x, usable.y, usable.w, usable.h};
}

SDL_Rect ToSdl(const WindowArea& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

// The speaker: square waves queued on the audio device, one tone after another.
struct Speaker {
  SDL_AudioDeviceID device = 0;
  bool tried = false;
  double phase = 0;       // in periods, carried from tone to tone
  double sampleDebt = 0;  // the fraction of a sample owed by the tones so far
  std::vector<std::int16_t> samples;
};

// Standard error sent to /dev/null for a while: the sound libraries under SDL print their
// own complaints when a machine has no sound device, where no sound is all that follows.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(::dup(STDERR_FILENO)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

bool OpenSpeaker(Speaker& speaker) {
  if (speaker.tried) return speaker.device != 0;
  speaker.tried = true;
  const QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  SDL_AudioSpec have{};
  speaker.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (speaker.device == 0) return false;
  SDL_PauseAudioDevice(speaker.device, 0);
  return true;
}

void QueueSquareWave(Speaker& speaker, double hz, double seconds) {
  const double exact = seconds * kSampleRate + speaker.sampleDebt;
  const auto count = static_cast<std::size_t>(std::max(0.0, std::floor(exact)));
  speaker.sampleDebt = exact - static_cast<double>(count);
  speaker.samples.resize(count);
  const double step = hz > 0 ? hz / kSampleRate : 0;
  for (std::int16_t& sample : speaker.samples) {
    sample = hz > 0 ? (speaker.phase < 0.5 ? kToneLevel : static_cast<std::int16_t>(-kToneLevel))
                    : std::int16_t{0};
    speaker.phase += step;
    speaker.phase -= std::floor(speaker.phase);
  }
  if (count > 0) {
    SDL_QueueAudio(speaker.device, speaker.samples.data(),
                   static_cast<Uint32>(count * sizeof(std::int16_t)));
  }
}

// SDL's video drivers that show nobody anything. SDL falls back to one of them when no
// display answers; only a user who names one in SDL_VIDEODRIVER gets it.
constexpr std::array<std::string_view, 3> kInvisibleDrivers = {"offscreen", "dummy", "evdev"};

bool Invisible(std::string_view driver) {
  return std::find(kInvisibleDrivers.begin(), kInvisibleDrivers.end(), driver) !=
         kInvisibleDrivers.end();
}

bool DriverAsked() {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked != nullptr && *asked != '\0';
}

// Where a window was looked for: the display variables that are set.
std::string DisplaysNamed() {
  std::string named;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    named += fmt::format("{}{}={}", named.empty() ? "" : " ", variable, value);
  }
  return named.empty() ? "neither DISPLAY nor WAYLAND_DISPLAY is set" : named;
}

// SDL's reason for each driver that could show a window and does not start.
std::string WhyNoVisibleDriver() {
  std::vector<std::string> reasons;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (driver == nullptr || Invisible(driver)) continue;
    if (SDL_VideoInit(driver) != 0) {
      reasons.emplace_back(SDL_GetError());
    } else {
      SDL_VideoQuit();
    }
  }
  return fmt::format("{}", fmt::join(reasons, ", "));
}

// SDL's video on a display somebody can see; why not when it cannot start.
std::optional<std::string> StartVideo() {
  const QuietStandardError quiet;  // the drivers SDL tries print their own complaints
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::string why =
        fmt::format("SDL cannot start its video ({}): {}", DisplaysNamed(), SDL_GetError());
    SDL_Quit();
    return why;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (DriverAsked() || driver == nullptr || !Invisible(driver)) return std::nullopt;
  SDL_Quit();
  std::string why =
      fmt::format("no display to show a window on ({}): {}", DisplaysNamed(), WhyNoVisibleDriver());
  SDL_Quit();
  return why;
}

class WindowHost : public pc::Host {
 public:
  explicit WindowHost(SDL_Window* window)
      : endings_(std::make_unique<WindowEndings>()), window_(window) {
    SDL_StartTextInput();
  }
  ~WindowHost() override { Restore(); }

  void Present(const pc::Display& display) override {
    if (closed_) return;
    if (display.version == shown_.version && !shown_.text.empty()) return;  // nothing new
    blinkOn_ = true;  // a changed screen shows the cursor at once, as a blink restarts
    shown_ = display;
    dirty_ = true;
    nextBlink_ = pc::Monotonic() + kBlinkIntervalSeconds;
    DrawIfDue();
  }

  void PresentNow(const pc::Display& display) override {
    Present(display);
    if (!closed_) DrawIfDue(/*atOnce=*/true);
  }

  std::optional<pc::Key> Poll(double maxWait) override {
    if (closed_) return std::nullopt;
    const double deadline = pc::Monotonic() + std::max(0.0, maxWait);
    for (bool first = true;; first = false) {
      SDL_Event event;
      while (SDL_PollEvent(&event) != 0) Handle(event);
      if (!keys_.empty()) return TakeKey();
      const double now = pc::Monotonic();
      Blink(now);
      DrawIfDue();
      if (!first && now >= deadline) return std::nullopt;
      const double wait = WakeAt(deadline) - now;
      if (wait <= 0 && !first) continue;
      if (SDL_WaitEventTimeout(&event, Milliseconds(wait)) != 0) Handle(event);
    }
  }

  // A window closed while the program is busy on the disk ends it at its next disk
  // statement, as it would at its next look at the keyboard. Closing the only window also
  // sends SDL_QUIT, so that is the one event looked for; other events wait for the next poll.
  void EndIfAsked() override {
    if (closed_) return;
    SDL_PumpEvents();
    SDL_Event event;
    if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) throw base::HostClosed{};
  }

  double Now() override { return pc::SecondsSinceLocalMidnight(); }

  void Tone(double hz, double seconds) override {
    if (closed_ || seconds <= 0 || !OpenSpeaker(speaker_)) return;
    QueueSquareWave(speaker_, hz, seconds);
  }

  void Suspend() override {}

  void Resume() override {
    if (closed_) return;
    // Keys pressed in the window while the child program ran were not meant for us.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    keys_.clear();
    dirty_ = true;
    DrawIfDue();
  }

  void Restore() override {
    if (closed_) return;
    closed_ = true;
    if (speaker_.device != 0) SDL_CloseAudioDevice(speaker_.device);
    picture_.reset();
    window_.reset();
    endings_.reset();  // before SDL lets go of its signal handlers and of libX11
    SDL_Quit();
  }

 private:
  std::unique_ptr<WindowEndings> endings_;
  std::unique_ptr<SDL_Window, SdlDeleter> window_;
  std::unique_ptr<SDL_Surface, SdlDeleter> picture_;  // the last frame, at its own size
  bool cursorOnly_ = false;  // what the window needs is the cursor's cell only
  bool closed_ = false;
  bool fullScreen_ = false;
  SDL_Rect windowed_{};              // where the window was before full screen
  bool movedForFullScreen_ = false;  // moved over the display by us, not a window manager

  pc::Display shown_;
  pc::Frame frame_;
  bool dirty_ = false;    // the screen changed since it was last drawn
  bool exposed_ = false;  // the window needs the last picture again
  double lastDraw_ = -1;
  bool blinkOn_ = true;
  double nextBlink_ = 0;

  std::deque<pc::Key> keys_;
  bool textTaken_ = false;  // the last key press was delivered; its text is not wanted
  Speaker speaker_;

  pc::Key TakeKey() {
    const pc::Key key = keys_.front();
    keys_.pop_front();
    return key;
  }

  bool CursorBlinks() const {
    return !shown_.text.empty() && !shown_.Graphics() && shown_.cursorVisible;
  }

  // When the wait must end: the deadline, the cursor's next blink, a frame held back.
  double WakeAt(double deadline) const {
    double at = deadline;
    if (CursorBlinks()) at = std::min(at, nextBlink_);
    if (dirty_) at = std::min(at, lastDraw_ + kFrameIntervalSeconds);
    return at;
  }

  // The cursor is drawn over the picture, so a blink costs a present, not a new frame.
  void Blink(double now) {
    if (!CursorBlinks() || now < nextBlink_) return;
    blinkOn_ = !blinkOn_;
    nextBlink_ = now + kBlinkIntervalSeconds;
    exposed_ = true;
  }

  // ---- events ----

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT: throw base::HostClosed{};
      case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
      case SDL_KEYDOWN: HandleKeyDown(event.key.keysym); break;
      case SDL_TEXTINPUT:
        if (textTaken_) {
          textTaken_ = false;
        } else {
          for (const pc::Key& key : PcKeysForText(event.text.text)) keys_.push_back(key);
        }
        break;
      default: break;
    }
  }

  void HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
      case SDL_WINDOWEVENT_CLOSE: throw base::HostClosed{};
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        exposed_ = true;
        cursorOnly_ = false;
        break;
      default: break;
    }
  }

  void HandleKeyDown(const SDL_Keysym& keysym) {
    const bool alt = (keysym.mod & KMOD_ALT) != 0;
    if (alt && (keysym.sym == SDLK_RETURN || keysym.sym == SDLK_KP_ENTER)) {
      textTaken_ = true;
      ToggleFullScreen();
      return;
    }
    const auto key = PcKeyForKeyDown(keysym.sym, keysym.mod);
    textTaken_ = key.has_value();
    if (key) keys_.push_back(*key);
  }

  // Full screen on the window's display. Without a window manager (no frame around the
  // window) nobody moves the window over the whole display, and the picture, drawn for the
  // full screen, was cut off at the window's old edges: the window is moved there itself,
  // and put back on leaving. A window manager does both on its own.
  void ToggleFullScreen() {
    SDL_Window* window = window_.get();
    fullScreen_ = !fullScreen_;
    if (fullScreen_) {
      int top = 0, left = 0, bottom = 0, right = 0;
      const bool framed = SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
                          (top | left | bottom | right) != 0;
      SDL_Rect screen{};
      movedForFullScreen_ =
          !framed &&
          SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &screen) == 0;
      if (movedForFullScreen_) {
        SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
        SDL_SetWindowPosition(window, screen.x, screen.y);
        SDL_SetWindowSize(window, screen.w, screen.h);
      }
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      SDL_SetWindowFullscreen(window, 0);
      if (movedForFullScreen_) {
        SDL_SetWindowSize(window, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
      }
    }
    exposed_ = true;
    cursorOnly_ = false;
  }

  // ---- drawing ----

  // A changed screen is drawn once its frame interval has passed, or at once when asked.
  void DrawIfDue(bool atOnce = false) {
    const double now = pc::Monotonic();
    if (dirty_ && (atOnce || now - lastDraw_ >= kFrameIntervalSeconds) && !shown_.text.empty()) {
      pc::RenderFrame(shown_, frame_, false);
      CopyFrame();
      dirty_ = false;
      lastDraw_ = now;
      exposed_ = true;
      cursorOnly_ = false;
    }
    if (exposed_ && picture_) {
      exposed_ = false;
      if (cursorOnly_) {
        DrawCursorCell();
      } else {
        DrawWindow();
      }
      cursorOnly_ = true;  // until the screen changes or the window needs drawing again
    }
  }

  void CopyFrame() {
    if (!picture_ || picture_->w != frame_.width || picture_->h != frame_.height) {
      picture_.reset(SDL_CreateRGBSurfaceWithFormat(0, frame_.width, frame_.height, 32,
                                                    SDL_PIXELFORMAT_RGB888));
    }
    if (!picture_) return;
    const auto rowBytes = static_cast<std::size_t>(frame_.width) * sizeof(std::uint32_t);
    auto* target = static_cast<std::uint8_t*>(picture_->pixels);
    for (int y = 0; y < frame_.height; ++y) {
      std::memcpy(target + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture_->pitch),
                  frame_.pixels.data() +
                      static_cast<std::size_t>(y) * static_cast<std::size_t>(frame_.width),
                  rowBytes);
    }
  }

  // Where a rectangle of the picture lands in the window.
  SDL_Rect Scaled(const SDL_Rect& monitor, int x, int y, int w, int h) const {
    const auto sx = [&](int v) { return monitor.x + v * monitor.w / picture_->w; };
    const auto sy = [&](int v) { return monitor.y + v * monitor.h / picture_->h; };
    return SDL_Rect{sx(x), sy(y), sx(x + w) - sx(x), sy(y + h) - sy(y)};
  }

  void DrawWindow() {
    SDL_Surface* window = SDL_GetWindowSurface(window_.get());
    if (window == nullptr) return;
    SDL_Rect monitor = ToSdl(PictureRect(window->w, window->h, picture_->w));
    SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
    SDL_BlitScaled(picture_.get(), nullptr, window, &monitor);
    DrawCursor(window, ToSdl(PictureRect(window->w, window->h, picture_->w)));
    SDL_UpdateWindowSurface(window_.get());
  }

  // A blink: only the cursor's cell is drawn and sent to the display.
  void DrawCursorCell() {
    SDL_Surface* window = SDL_GetWindowSurface(window_.get());
    const auto cell = CursorCell();
    if (window == nullptr || !cell) return;
    const SDL_Rect monitor = ToSdl(PictureRect(window->w, window->h, picture_->w));
    SDL_Rect source = *cell;
    SDL_Rect target = Scaled(monitor, cell->x, cell->y, cell->w, cell->h);
    SDL_Rect update = target;
    SDL_BlitScaled(picture_.get(), &source, window, &target);
    DrawCursor(window, monitor);
    SDL_UpdateWindowSurfaceRects(window_.get(), &update, 1);
  }

  // The cursor's cell in the picture, when the cursor is on the screen.
  std::optional<SDL_Rect> CursorCell() const {
    const pc::Display& d = shown_;
    if (!CursorBlinks() || d.cursorRow < 1 || d.cursorRow > d.rows || d.cursorColumn < 1 ||
        d.cursorColumn > d.columns) {
      return std::nullopt;
    }
    return SDL_Rect{(d.cursorColumn - 1) * d.cellWidth, (d.cursorRow - 1) * d.cellHeight,
                    d.cellWidth, d.cellHeight};
  }

  // The VGA text cursor, in the cell's colour.
  void DrawCursor(SDL_Surface* window, const SDL_Rect& monitor) {
    const auto cell = CursorCell();
    if (!cell || !blinkOn_) return;
    const std::uint32_t rgb =
        shown_.rgb[pc::LookOf(shown_, shown_.At(shown_.cursorRow, shown_.cursorColumn)).fg];
    const SDL_Rect cursor = Scaled(monitor, cell->x, cell->y + pc::kCursorFirstLine, cell->w,
                                   pc::kCursorLastLine - pc::kCursorFirstLine + 1);
    SDL_FillRect(window, &cursor,
                 SDL_MapRGB(window->format, static_cast<Uint8>(rgb >> 16),
                            static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb)));
  }
};

}  // namespace

pc::OpenedHost MakeWindowHost(const std::string& title) {
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The window's own framebuffer (shared memory on X11): a blink sends one cell, where a
  // GPU-backed surface would redraw the whole window.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (const auto why = StartVideo()) return {nullptr, *why};
  const WindowArea desktop = Desktop(0);
  const WindowArea initial = InitialSize(desktop);
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, initial.w,
                       initial.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) {
    std::string why = fmt::format("SDL cannot open a window: {}", SDL_GetError());
    SDL_Quit();
    return {nullptr, std::move(why)};
  }
  const WindowArea least = LeastSize(desktop);
  SDL_SetWindowMinimumSize(window, least.w, least.h);
  return {std::make_unique<WindowHost>(window), {}};
}

}  // namespace hosts::window
