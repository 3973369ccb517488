// The window's geometry: the picture 4:3 and letterboxed, crisp whole multiples near them,
// and a window never smaller than the screen's own size unless the desktop is.
#include <gtest/gtest.h>

#include <string>

#include "hosts/window/private/window_geometry.h"

namespace hosts::window {
namespace {

struct PictureCase {
  const char* name;
  int width, height, pictureWidth;
  WindowArea rect;
};

class PictureInWindow : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureInWindow, FourByThreeLetterboxed) {
  const PictureCase& c = GetParam();
  EXPECT_EQ(PictureRect(c.width, c.height, c.pictureWidth), c.rect);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PictureInWindow,
    ::testing::Values(
        // The text screen at its own size, a little room around it: exactly 720 x 540.
        PictureCase{"NearOneStep", 760, 580, 720, {20, 20, 720, 540}},
        PictureCase{"NearTwoSteps", 1400, 1000, 640, {60, 20, 1280, 960}},
        // Well past a whole step the window is filled, 4:3.
        PictureCase{"Filled", 1000, 760, 720, {0, 5, 1000, 750}},
        // A full screen of another shape: letterboxed, the picture whole.
        PictureCase{"WideFullScreen", 1600, 1000, 720, {133, 0, 1333, 1000}},
        // Smaller than the picture (a small desktop): fitted.
        PictureCase{"Small", 400, 300, 720, {0, 0, 400, 300}}),
    [](const auto& info) { return std::string(info.param.name); });

struct DesktopCase {
  const char* name;
  WindowArea desktop;
  WindowArea least, initial;
};

class WindowSizes : public ::testing::TestWithParam<DesktopCase> {};

TEST_P(WindowSizes, AtLeastTheScreensOwnSizeInWholeSteps) {
  const DesktopCase& c = GetParam();
  EXPECT_EQ(LeastSize(c.desktop), c.least);
  EXPECT_EQ(InitialSize(c.desktop), c.initial);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, WindowSizes,
    ::testing::Values(
        DesktopCase{"FullHd", {0, 0, 1920, 1050}, {0, 0, 720, 540}, {0, 0, 720, 540}},
        DesktopCase{"Large", {0, 0, 2560, 1400}, {0, 0, 720, 540}, {0, 0, 1440, 1080}},
        DesktopCase{"FourK", {0, 0, 3840, 2100}, {0, 0, 720, 540}, {0, 0, 2160, 1620}},
        // A desktop smaller than the screen: as much as it holds, 4:3.
        DesktopCase{"Tiny", {0, 0, 800, 600}, {0, 0, 714, 536}, {0, 0, 714, 536}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hosts::window
