// The built maker started without a terminal (standard input from /dev/null): where there is
// no display, a display nobody can see, or a host asked for that cannot serve, it exits with
// every reason; a key script runs headless.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;

struct StartCase {
  const char* name;
  std::string environment;  // assignments before the program
  std::string arguments;
  int status;
  std::vector<std::string> said;  // on standard error
  std::vector<std::string> notSaid;
};

class StartWithoutTerminal : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartWithoutTerminal, ExitsWithTheReasons) {
  const StartCase& c = GetParam();
  support::TempDir dir;
  const fs::path err = dir.path() / "stderr.txt";
  const std::string line = "cd '" + dir.path().string() +
                           "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                           "SDL_AUDIODRIVER=dummy " + c.environment + " '" +
                           (fs::path(GLYFORGE_BINARY_DIR) / "glystart").string() + "' " +
                           c.arguments + " </dev/null >/dev/null 2>'" + err.string() + "'";
  const int status = std::system(line.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), c.status);
  const std::string said = support::ReadFile(err);
  for (const std::string& text : c.said)
    EXPECT_NE(said.find(text), std::string::npos) << text << "\n" << said;
  for (const std::string& text : c.notSaid)
    EXPECT_EQ(said.find(text), std::string::npos) << text << "\n" << said;
}

const std::string kQuit = "--keys 'Esc \"q\" \"y\"'";

INSTANTIATE_TEST_SUITE_P(
    Cases, StartWithoutTerminal,
    ::testing::Values(
        StartCase{"NoDisplayNoTerminal",
                  "",
                  "",
                  1,
                  {"glystart: nothing to show the PC on:",
                   "window: no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set)",
                   "terminal: standard input is not a terminal", "--headless", "--keys"},
                  {}},
        // A display named but no X server behind it: SDL would fall back to its offscreen
        // driver, and a window nobody sees is no window.
        StartCase{"StaleDisplayNoTerminal",
                  "DISPLAY=:99",
                  "",
                  1,
                  {"window: no display to show a window on (DISPLAY=:99)",
                   "terminal: standard input is not a terminal", "--headless"},
                  {"no window:"}},
        StartCase{
            "WindowAskedWithoutDisplay",
            "",
            "--window",
            1,
            {"glystart: cannot open a window: no display to show a window on", "not available"},
            {}},
        StartCase{"WindowAskedOnAStaleDisplay",
                  "DISPLAY=:99",
                  "--window",
                  1,
                  {"cannot open a window: no display to show a window on (DISPLAY=:99)"},
                  {}},
        // Asked for by name, the offscreen driver is what the user wants.
        StartCase{"OffscreenDriverAskedFor",
                  "SDL_VIDEODRIVER=offscreen",
                  "--window " + kQuit,
                  0,
                  {},
                  {"window"}},
        // A key script without a screen runs headless, as an automated run expects.
        StartCase{"KeyScriptWithoutAnyScreenRunsHeadless", "DISPLAY=:99", kQuit, 0, {}, {"window"}},
        StartCase{"TerminalAskedWithoutOne",
                  "",
                  "--terminal",
                  1,
                  {"glystart: cannot use the terminal: standard input is not a terminal"},
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
