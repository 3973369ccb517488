// Which host shows the PC: the ordered candidates, each saying why it cannot serve.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/private/host_choice.h"
#include "hosts/headless/headless.h"

namespace app {
namespace {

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
            if (fake == Fake::Fails) return pc::OpenedHost{nullptr, "it broke"};
            return pc::OpenedHost{std::make_unique<hosts::headless::HeadlessHost>(), {}};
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
        // Laid out by hand: each case as its hosts, then what they answer.
        // clang-format off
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
    // clang-format on
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
