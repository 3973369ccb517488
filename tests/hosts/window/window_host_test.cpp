// The window host on SDL's offscreen video driver: keys pressed in the window reach the
// program as PC keys, closing the window ends it, and waiting returns at its deadline.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <SDL2/SDL.h>

#include "base/basic_error.h"
#include "hosts/window/window.h"
#include "pc/display/display.h"

namespace hosts::window {
namespace {

class WindowHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    host_ = std::move(MakeWindowHost("test").host);
    if (!host_) GTEST_SKIP() << "SDL cannot open an offscreen window here";
    pc::InitDisplay(display_, pc::Adapter::All);
    host_->Present(display_);
  }
  void TearDown() override {
    if (host_) host_->Restore();
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("SDL_AUDIODRIVER");
  }

  static void Push(const SDL_Event& event) {
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
  }
  static void PressKey(SDL_Keycode sym, std::uint16_t mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    Push(event);
  }
  static void TypeText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
    Push(event);
  }

  std::unique_ptr<pc::Host> host_;
  pc::Display display_;
};

TEST_F(WindowHostTest, KeysArriveInOrderAsPcKeys) {
  PressKey(SDLK_DOWN);
  PressKey(SDLK_a);  // a letter arrives as its text, not twice
  TypeText("a");
  PressKey(SDLK_x, KMOD_LALT);
  TypeText("x");  // the text of a key taken with Alt is not typed
  PressKey(SDLK_RETURN);
  std::vector<pc::Key> keys;
  while (auto key = host_->Poll(0.05)) keys.push_back(*key);
  EXPECT_EQ(keys, (std::vector<pc::Key>{pc::Key::Extended(80), pc::Key::Char('a'),
                                        pc::Key::Extended(45), pc::Key::Char(13)}));
}

TEST_F(WindowHostTest, ClosingTheWindowEndsTheProgram) {
  SDL_Event event{};
  event.type = SDL_QUIT;
  Push(event);
  EXPECT_THROW(host_->Poll(0.05), base::HostClosed);
}

// A program busy on the disk looks for a close before each piece of disk work; the close is
// taken once, and keys pressed before it still wait for the next poll.
TEST_F(WindowHostTest, AWindowClosedDuringDiskWorkEndsTheProgramOnce) {
  EXPECT_NO_THROW(host_->EndIfAsked());
  PressKey(SDLK_DOWN);
  SDL_Event event{};
  event.type = SDL_QUIT;
  Push(event);
  EXPECT_THROW(host_->EndIfAsked(), base::HostClosed);
  EXPECT_NO_THROW(host_->EndIfAsked());
  EXPECT_EQ(host_->Poll(0.05), pc::Key::Extended(80));
}

TEST_F(WindowHostTest, AltEnterIsNotAKey) {
  PressKey(SDLK_RETURN, KMOD_LALT);
  EXPECT_FALSE(host_->Poll(0.02).has_value());
}

TEST_F(WindowHostTest, WaitWithoutKeysReturnsNothing) {
  EXPECT_FALSE(host_->Poll(0.05).has_value());
}

TEST_F(WindowHostTest, TonesAreTakenAndTheClockIsSecondsSinceMidnight) {
  host_->Tone(440, 5.0);
  host_->Tone(0, 1.0);
  const double now = host_->Now();
  EXPECT_GE(now, 0.0);
  EXPECT_LT(now, 86400.0);
}

// The pixel at the middle of the window's first text cell, read back from the window itself.
std::uint32_t FirstCellPixel() {
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 16 && window == nullptr; ++id) window = SDL_GetWindowFromID(id);
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr) return 0xFFFFFFFF;
  SDL_LockSurface(surface);
  // the first cell of an 80 x 25 screen, wherever the 4:3 picture sits in the window
  const int x = surface->w / 2 - (surface->w / 2) * 79 / 80;
  const int y = surface->h / 2 - (surface->h / 2) * 24 / 25;
  Uint32 raw = 0;
  std::memcpy(&raw,
              static_cast<const std::uint8_t*>(surface->pixels) +
                  static_cast<std::ptrdiff_t>(y) * surface->pitch +
                  static_cast<std::ptrdiff_t>(x) * surface->format->BytesPerPixel,
              surface->format->BytesPerPixel);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(raw, surface->format, &r, &g, &b);
  SDL_UnlockSurface(surface);
  return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
}

// Within a frame of the last drawing a change waits for the next frame, unless it is to be
// shown at once because the program is about to be busy.
TEST_F(WindowHostTest, AScreenToShowAtOnceIsDrawnInsideTheFrameInterval) {
  host_->Poll(0.05);  // the first screen drawn
  ASSERT_EQ(FirstCellPixel(), 0x000000U);
  const auto fill = [this](int bg) {
    pc::SetColor(display_, 7, bg);
    pc::ClearScreen(display_);
  };
  fill(4);
  host_->PresentNow(display_);
  EXPECT_EQ(FirstCellPixel(), 0xAA0000U);
  fill(2);
  host_->Present(display_);
  host_->PresentNow(display_);
  EXPECT_EQ(FirstCellPixel(), 0x00AA00U);
}

}  // namespace
}  // namespace hosts::window
