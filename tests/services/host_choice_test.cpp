// Which host shows the PC: the ordered candidates, each saying why it cannot serve, and the
// built programs started where there is no display, a display nobody can see, or no terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "services/host_choice.h"
#include "services/hosts/headless.h"
#include "support/scenario.h"

namespace services {
namespace {

namespace fs = std::filesystem;

// A candidate that is absent, fails when tried, or serves.
enum class Fake { Absent, Fails, Serves };

HostCandidate FakeCandidate(const std::string& name, Fake fake, std::vector<std::string>& tried) {
  return {name,
          [fake]() -> std::optional<std::string> {
            if (fake == Fake::Absent) return "not here";
            return std::nullopt;
          },
          [name, fake, &tried] {
            tried.push_back(name);
            if (fake == Fake::Fails) return OpenedHost{nullptr, "it broke"};
            return OpenedHost{std::make_unique<HeadlessHost>(), {}};
          }};
}

struct ChoiceCase {
  const char* name;
  Fake window, terminal;
  bool served;
  std::vector<std::string> tried, notes, reasons;
};

class CandidateOrder : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(CandidateOrder, FirstThatServesWinsAndFailuresAreTold) {
  const ChoiceCase& c = GetParam();
  std::vector<std::string> tried, notes;
  const std::vector<HostCandidate> candidates = {FakeCandidate("window", c.window, tried),
                                                 FakeCandidate("terminal", c.terminal, tried)};
  const ChosenHost chosen =
      ChooseHost(candidates, [&](const std::string& note) { notes.push_back(note); });
  EXPECT_EQ(chosen.host != nullptr, c.served);
  EXPECT_EQ(tried, c.tried);
  EXPECT_EQ(notes, c.notes);
  EXPECT_EQ(chosen.reasons, c.reasons);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CandidateOrder,
    ::testing::Values(
        ChoiceCase{"WindowServes", Fake::Serves, Fake::Serves, true, {"window"}, {}, {}},
        ChoiceCase{"NoDisplayNamedTerminalServesSilently", Fake::Absent, Fake::Serves, true,
                   {"terminal"}, {}, {}},
        // The note comes before the terminal is tried, so it is not lost under its screen.
        ChoiceCase{"WindowFailsTerminalServesWithANote", Fake::Fails, Fake::Serves, true,
                   {"window", "terminal"}, {"no window: it broke"}, {}},
        ChoiceCase{"WindowFailsNoTerminalEveryReasonAnswered", Fake::Fails, Fake::Absent, false,
                   {"window"}, {}, {"window: it broke", "terminal: not here"}},
        ChoiceCase{"NeitherEveryReasonAnswered", Fake::Absent, Fake::Absent, false, {}, {},
                   {"window: not here", "terminal: not here"}},
        ChoiceCase{"BothFailTheLastIsNotNotedTwice", Fake::Fails, Fake::Fails, false,
                   {"window", "terminal"}, {"no window: it broke"},
                   {"window: it broke", "terminal: it broke"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the built maker, started without a terminal (standard input from /dev/null) ----

struct StartCase {
  const char* name;
  std::string environment;  // assignments before the program
  std::string arguments;
  int status;
  std::vector<std::string> said;     // on standard error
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
  for (const std::string& text : c.said) EXPECT_NE(said.find(text), std::string::npos) << text << "\n" << said;
  for (const std::string& text : c.notSaid) EXPECT_EQ(said.find(text), std::string::npos) << text << "\n" << said;
}

const std::string kQuit = "--keys 'Esc \"q\" \"y\"'";

INSTANTIATE_TEST_SUITE_P(
    Cases, StartWithoutTerminal,
    ::testing::Values(
        StartCase{"NoDisplayNoTerminal", "", "", 1,
                  {"glystart: nothing to show the PC on:",
                   "window: no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set)",
                   "terminal: standard input is not a terminal", "--headless", "--keys"},
                  {}},
        // A display named but no X server behind it: SDL would fall back to its offscreen
        // driver, and a window nobody sees is no window.
        StartCase{"StaleDisplayNoTerminal", "DISPLAY=:99", "", 1,
                  {"window: no display to show a window on (DISPLAY=:99)",
                   "terminal: standard input is not a terminal", "--headless"},
                  {"no window:"}},
        StartCase{"WindowAskedWithoutDisplay", "", "--window", 1,
                  {"glystart: cannot open a window: no display to show a window on",
                   "not available"},
                  {}},
        StartCase{"WindowAskedOnAStaleDisplay", "DISPLAY=:99", "--window", 1,
                  {"cannot open a window: no display to show a window on (DISPLAY=:99)"}, {}},
        // Asked for by name, the offscreen driver is what the user wants.
        StartCase{"OffscreenDriverAskedFor", "SDL_VIDEODRIVER=offscreen", "--window " + kQuit, 0,
                  {}, {"window"}},
        // A key script without a screen runs headless, as an automated run expects.
        StartCase{"KeyScriptWithoutAnyScreenRunsHeadless", "DISPLAY=:99", kQuit, 0, {}, {"window"}},
        StartCase{"TerminalAskedWithoutOne", "", "--terminal", 1,
                  {"glystart: cannot use the terminal: standard input is not a terminal"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace services
