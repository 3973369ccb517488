// The window host. The frame renderer's picture goes into a streaming texture, drawn into
// the largest 4:3 rectangle of the window with nearest-neighbour scaling, like a monitor.
// A changed screen is drawn within a frame, an unchanged one never again; waiting sleeps in
// SDL_WaitEventTimeout until a key, the cursor's blink or the caller's deadline.
#include "services/hosts/window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <vector>

#include <SDL2/SDL.h>

#include "services/basic_error.h"
#include "services/hosts/local_clock.h"
#include "services/hosts/window_keys.h"
#include "services/render.h"

namespace services {
namespace {

// Shows the PC's screen in an SDL window, collects its keys and plays its tones. Present copies
// the display and marks it dirty; DrawIfDue renders it into the texture once the frame interval
// allows, and shows that texture again when the window needs repainting. Poll is the loop that
// keeps the window alive: it handles events, blinks the cursor, draws what is due and sleeps until
// the next of these. Key events pass through a queue that Poll empties one key at a time, while
// closing the window leaves Poll as a HostClosed exception. After Restore, closed_ turns the other
// calls that touch SDL into no-ops.
constexpr int kInitialWidth = 960;    // 4:3, twice a 480-line screen at 1:1
constexpr int kInitialHeight = 720;
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;
constexpr double kFrameInterval = 1.0 / 60;  // a changed screen is drawn at most this often
constexpr double kBlinkInterval = 0.27;      // the text cursor's half period
constexpr int kSampleRate = 44100;
constexpr std::int16_t kToneLevel = 6000;    // a square wave well below full scale

double Monotonic() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Rounds up, so that a wait of 0.2 ms sleeps for 1 ms instead of becoming a zero timeout that
// spins. The cap of an hour keeps an endless wait within int; Poll simply loops again.
int Milliseconds(double seconds) {
  return static_cast<int>(std::ceil(std::clamp(seconds, 0.0, 3600.0) * 1000));
}

struct SdlDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

// The largest 4:3 rectangle of an output of width x height, centred.
SDL_Rect MonitorRect(int width, int height) {
  // Tries the full width first. At 1920x1080 the height would be 1440, so it falls back to 1080
  // high and 1440 wide, with bars of 240 on the left and right.
  int w = width;
  int h = width * 3 / 4;
  if (h > height) {
    h = height;
    w = height * 4 / 3;
  }
  return SDL_Rect{(width - w) / 2, (height - h) / 2, w, h};
}

// The speaker: square waves queued on the audio device, one tone after another.
struct Speaker {
  SDL_AudioDeviceID device = 0;
  bool tried = false;
  // Carrying the phase lets a tone go on from the point in the wave where the last one stopped,
  // without a jump at the join.
  double phase = 0;        // in periods, carried from tone to tone
  double sampleDebt = 0;   // the fraction of a sample owed by the tones so far
  std::vector<std::int16_t> samples;
};

// Opens the device at the first tone and tries only once; later calls repeat the outcome, so a
// machine without sound does not pay for a new attempt at each tone.
bool OpenSpeaker(Speaker& speaker) {
  if (speaker.tried) return speaker.device != 0;
  speaker.tried = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  SDL_AudioSpec have{};
  // With no callback set, the device takes its samples from SDL_QueueAudio. Allowing no changes
  // makes SDL convert from this format if the hardware differs.
  speaker.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (speaker.device == 0) return false;
  // SDL opens audio devices paused.
  SDL_PauseAudioDevice(speaker.device, 0);
  return true;
}

void QueueSquareWave(Speaker& speaker, double hz, double seconds) {
  const double exact = seconds * kSampleRate + speaker.sampleDebt;
  // Only whole samples can be queued. A tone of 0.0125 s is 551.25 samples: 551 go out and 0.25 is
  // added to the next tone, so a long tune does not drift.
  const auto count = static_cast<std::size_t>(std::max(0.0, std::floor(exact)));
  speaker.sampleDebt = exact - static_cast<double>(count);
  speaker.samples.resize(count);
  const double step = hz > 0 ? hz / kSampleRate : 0;
  for (std::int16_t& sample : speaker.samples) {
    // High for the first half of the period, low for the second. A frequency of 0 or less queues
    // silence of the same length, which serves as a rest.
    sample = hz > 0 ? (speaker.phase < 0.5 ? kToneLevel : static_cast<std::int16_t>(-kToneLevel)) : 0;
    speaker.phase += step;
    speaker.phase -= std::floor(speaker.phase);
  }
  if (count > 0) {
    // SDL copies the samples, so the buffer can be reused at once, and the call does not wait for
    // the sound to play.
    SDL_QueueAudio(speaker.device, speaker.samples.data(),
                   static_cast<Uint32>(count * sizeof(std::int16_t)));
  }
}

class WindowHost : public Host {
 public:
  // Takes ownership of both handles. Text input must be on for SDL to send the SDL_TEXTINPUT
  // events that Handle turns into keys.
  WindowHost(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {
    SDL_StartTextInput();
  }
  ~WindowHost() override { Restore(); }

  void Present(const Display& display) override {
    if (closed_) return;
    // A changed screen starts with the cursor showing; presenting the same version again keeps its
    // current state.
    if (display.version != shown_.version || shown_.text.empty()) blinkOn_ = true;
    shown_ = display;
    dirty_ = true;
    nextBlink_ = Monotonic() + kBlinkInterval;
    DrawIfDue();
  }

  std::optional<Key> Poll(double maxWait) override {
    if (closed_) return std::nullopt;
    const double deadline = Monotonic() + std::max(0.0, maxWait);
    // The first pass never gives up on the deadline, so even a maxWait of 0 looks for events
    // before returning nothing.
    for (bool first = true;; first = false) {
      SDL_Event event;
      while (SDL_PollEvent(&event) != 0) Handle(event);
      // Comes before the deadline test, so a key that arrives just in time is not lost. A frame
      // still held back stays dirty for a later call.
      if (!keys_.empty()) return TakeKey();
      const double now = Monotonic();
      Blink(now);
      DrawIfDue();
      if (!first && now >= deadline) return std::nullopt;
      const double wait = WakeAt(deadline) - now;
      // A blink or a held frame came due since `now` was read; go round to deal with it instead of
      // sleeping.
      if (wait <= 0 && !first) continue;
      if (SDL_WaitEventTimeout(&event, Milliseconds(wait)) != 0) Handle(event);
    }
  }

  double Now() override { return SecondsSinceLocalMidnight(); }

  void Tone(double hz, double seconds) override {
    if (closed_ || seconds <= 0 || !OpenSpeaker(speaker_)) return;
    QueueSquareWave(speaker_, hz, seconds);
  }

  void Suspend() override {}

  void Resume() override {
    if (closed_) return;
    // Keys pressed in the window while the child program ran were not meant for us.
    SDL_PumpEvents();
    // The range runs over SDL's keyboard and text events only, so a request to close the window
    // survives. Pumping first brings the waiting input into the queue where it can be flushed.
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    keys_.clear();
    dirty_ = true;
    DrawIfDue();
  }

  void Restore() override {
    if (closed_) return;
    // Set first, so that the destructor's call after an explicit Restore does nothing. The texture
    // goes before its renderer, the renderer before its window, and all of them before SDL_Quit.
    closed_ = true;
    if (speaker_.device != 0) SDL_CloseAudioDevice(speaker_.device);
    texture_.reset();
    renderer_.reset();
    window_.reset();
    SDL_Quit();
  }

 private:
  std::unique_ptr<SDL_Window, SdlDeleter> window_;
  std::unique_ptr<SDL_Renderer, SdlDeleter> renderer_;
  std::unique_ptr<SDL_Texture, SdlDeleter> texture_;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  bool closed_ = false;
  bool fullScreen_ = false;

  Display shown_;
  Frame frame_;
  bool dirty_ = false;        // the screen changed since it was last drawn
  bool exposed_ = false;      // the window needs the last picture again
  // Lies more than a frame interval before any clock reading from zero up, so the first frame is
  // not held back.
  double lastDraw_ = -1;
  bool blinkOn_ = true;
  double nextBlink_ = 0;

  std::deque<Key> keys_;
  bool textTaken_ = false;    // the last key press was delivered; its text is not wanted
  Speaker speaker_;

  // The queue must not be empty.
  Key TakeKey() {
    const Key key = keys_.front();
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
    // A screen that changes 5 ms after the last draw wakes the loop about 11.7 ms later, when
    // DrawIfDue will accept it.
    if (dirty_) at = std::min(at, lastDraw_ + kFrameInterval);
    return at;
  }

  void Blink(double now) {
    if (!CursorBlinks() || now < nextBlink_) return;
    blinkOn_ = !blinkOn_;
    // Counted from now and not from the missed time, so a late call toggles once instead of
    // catching up in a burst.
    nextBlink_ = now + kBlinkInterval;
    dirty_ = true;
  }

  // ---- events ----

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        throw HostClosed{};
      case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window);
        break;
      case SDL_KEYDOWN:
        HandleKeyDown(event.key.keysym);
        break;
      case SDL_TEXTINPUT:
        // SDL sends the key press before its text. If the press already gave a key, the text would
        // deliver it twice.
        if (textTaken_) {
          textTaken_ = false;
        } else {
          for (const Key& key : PcKeysForText(event.text.text)) keys_.push_back(key);
        }
        break;
      default:
        break;
    }
  }

  void HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
      case SDL_WINDOWEVENT_CLOSE:
        throw HostClosed{};
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        exposed_ = true;
        break;
      default:
        break;
    }
  }

  void HandleKeyDown(const SDL_Keysym& keysym) {
    const bool alt = (keysym.mod & KMOD_ALT) != 0;
    if (alt && (keysym.sym == SDLK_RETURN || keysym.sym == SDLK_KP_ENTER)) {
      // Alt+Enter belongs to the window: the program gets neither the key nor any text that
      // follows it.
      textTaken_ = true;
      ToggleFullScreen();
      return;
    }
    const auto key = PcKeyForKeyDown(keysym.sym, keysym.mod);
    // Set on each press, so a flag left over from a key that produced no text cannot swallow the
    // text of the next one.
    textTaken_ = key.has_value();
    if (key) keys_.push_back(*key);
  }

  void ToggleFullScreen() {
    fullScreen_ = !fullScreen_;
    // The desktop kind of full screen keeps the display's resolution; MonitorRect fits the picture
    // to the new size.
    SDL_SetWindowFullscreen(window_.get(), fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    exposed_ = true;
  }

  // ---- drawing ----

  void DrawIfDue() {
    const double now = Monotonic();
    if (dirty_ && now - lastDraw_ >= kFrameInterval && !shown_.text.empty()) {
      RenderFrame(shown_, frame_, blinkOn_);
      Upload();
      dirty_ = false;
      lastDraw_ = now;
      exposed_ = true;
    }
    if (exposed_ && texture_) {
      exposed_ = false;
      PresentTexture();
    }
  }

  void Upload() {
    // The texture is remade only when the frame's size changes. If creation failed, the null
    // texture makes the next frame try again.
    if (!texture_ || textureWidth_ != frame_.width || textureHeight_ != frame_.height) {
      texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888,
                                       SDL_TEXTUREACCESS_STREAMING, frame_.width, frame_.height));
      textureWidth_ = frame_.width;
      textureHeight_ = frame_.height;
    }
    if (texture_) {
      SDL_UpdateTexture(texture_.get(), nullptr, frame_.pixels.data(),
                        frame_.width * static_cast<int>(sizeof(std::uint32_t)));
    }
  }

  void PresentTexture() {
    int width = 0;
    int height = 0;
    // Asks for pixels and not the window's size, as the two differ on high-DPI displays.
    SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
    const SDL_Rect monitor = MonitorRect(width, height);
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    // Blackens the bars beside the picture, and is needed each time because SDL does not keep the
    // back buffer's contents after a present.
    SDL_RenderClear(renderer_.get());
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &monitor);
    SDL_RenderPresent(renderer_.get());
  }
};

}  // namespace

std::unique_ptr<Host> MakeWindowHost(const std::string& title) {
  // Hints come before what they affect: this one is read when a texture is created, the next when
  // the window is.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");            // nearest neighbour
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, kInitialWidth, kInitialHeight,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) {
    SDL_Quit();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, kMinimumWidth, kMinimumHeight);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  // Falls back to software drawing where no accelerated renderer is available. Each failure below
  // undoes the earlier steps, so nullptr leaves SDL shut down.
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  return std::make_unique<WindowHost>(window, renderer);
}

}  // namespace services
