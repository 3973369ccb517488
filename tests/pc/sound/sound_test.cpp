// PLAY's music strings, BEEP, and the tones the host and the sound log receive.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/basic_error.h"
#include "hosts/headless/headless.h"
#include "pc/machine.h"
#include "pc/sound/private/sound.h"
#include "support/scenario.h"

namespace pc {
namespace {

// Note k of PLATFORM's numbering: 12 x octave + semitone.
double Hz(int octave, int semitone) {
  // The exponent is the distance in semitones from note 33, the A of octave 2: 12 * 2 + 9 = 33
  // gives 440 Hz. C of octave 4 is note 48, 15 semitones higher, so about 1046.5 Hz.
  return 440.0 * std::pow(2.0, (12 * octave + semitone - 33) / 12.0);
}

// One music string and what its last tone must be. A rest counts as a tone too, with 0 Hz and a
// sounding time equal to its length.
struct PlayCase {
  std::string music;
  double hz;        // of the last tone
  double length;    // of the last tone, seconds
  double sounding;  // of the last tone, seconds
};

class PlayParseTest : public testing::TestWithParam<PlayCase> {};

// Looking at the last tone alone lets a case put any settings or notes before the one it is about.
TEST_P(PlayParseTest, LastToneHasItsPitchAndLengths) {
  Sound settings;
  const auto tones = ParsePlay(GetParam().music, settings);
  // back() on an empty vector is undefined, so an empty result has to end the test here.
  ASSERT_FALSE(tones.empty());
  EXPECT_NEAR(tones.back().hz, GetParam().hz, 1e-6);
  EXPECT_NEAR(tones.back().length, GetParam().length, 1e-9);
  EXPECT_NEAR(tones.back().sounding, GetParam().sounding, 1e-9);
}

// Defaults: octave 4, length 4, tempo 120 (a quarter note 0.5 s), sounding 7/8.
INSTANTIATE_TEST_SUITE_P(
    Notation, PlayParseTest,
    testing::Values(
        PlayCase{"A", Hz(4, 9), 0.5, 0.4375}, PlayCase{"O2 A", 440, 0.5, 0.4375},
        PlayCase{"o2a", 440, 0.5, 0.4375}, PlayCase{"C8", Hz(4, 0), 0.25, 0.21875},
        PlayCase{"L8 C", Hz(4, 0), 0.25, 0.21875}, PlayCase{"C8.", Hz(4, 0), 0.375, 0.328125},
        PlayCase{"C4..", Hz(4, 0), 1.125, 0.984375}, PlayCase{"T240 C", Hz(4, 0), 0.25, 0.21875},
        PlayCase{"C#", Hz(4, 1), 0.5, 0.4375}, PlayCase{"C+", Hz(4, 1), 0.5, 0.4375},
        PlayCase{"D-", Hz(4, 1), 0.5, 0.4375}, PlayCase{"O3 > C", Hz(4, 0), 0.5, 0.4375},
        PlayCase{"O6 > C", Hz(6, 0), 0.5, 0.4375}, PlayCase{"O0 < C", Hz(0, 0), 0.5, 0.4375},
        PlayCase{"N34", 440, 0.5, 0.4375}, PlayCase{"N1", Hz(0, 0), 0.5, 0.4375},
        PlayCase{"N0", 0, 0.5, 0.5}, PlayCase{"P8", 0, 0.25, 0.25}, PlayCase{"P4.", 0, 0.75, 0.75},
        PlayCase{"ML C", Hz(4, 0), 0.5, 0.5}, PlayCase{"MS C", Hz(4, 0), 0.5, 0.375},
        PlayCase{"MS MN C", Hz(4, 0), 0.5, 0.4375},
        PlayCase{"MS O2 T240 L64 F G", Hz(2, 7), 0.015625, 0.01171875}));

// At T240 a quarter note lasts 0.25 s and a whole note 1 s, so L64 gives 1/64 = 0.015625 s; MS
// sounds three quarters of that, 0.01171875 s.
TEST(Play, ThePrompterToneIsTwoShortNotes) {
  Sound settings;
  const auto tones = ParsePlay("MS O2 T240 L64 F G", settings);
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_NEAR(tones[0].hz, Hz(2, 5), 1e-6);
  EXPECT_NEAR(tones[1].hz, Hz(2, 7), 1e-6);
}

TEST(Play, SettingsCarryOverToTheNextString) {
  Sound settings;
  // This string holds settings only; what it leaves in `settings` is the result under test.
  ParsePlay("O2 L8 T60 MB ML", settings);
  EXPECT_EQ(settings.octave, 2);
  EXPECT_EQ(settings.length, 8);
  EXPECT_EQ(settings.tempo, 60);
  EXPECT_TRUE(settings.background);
  const auto tones = ParsePlay("A", settings);
  EXPECT_NEAR(tones[0].hz, 440, 1e-6);
  // At T60 a quarter note lasts 1 s, so the L8 carried over makes this 0.5 s, and ML lets it sound
  // for all of it.
  EXPECT_NEAR(tones[0].length, 0.5, 1e-9);
  EXPECT_NEAR(tones[0].sounding, 0.5, 1e-9);
}

class PlayErrorTest : public testing::TestWithParam<std::string> {};

// Settings may change only once the whole string has parsed. In "T200 O7" the tempo is valid and
// the octave is not, yet the tempo must still be 120 afterwards.
TEST_P(PlayErrorTest, IsAnIllegalFunctionCallAndChangesNothing) {
  Sound settings;
  try {
    ParsePlay(GetParam(), settings);
    FAIL() << "accepted " << GetParam();
  } catch (const base::BasicError& e) {
    EXPECT_EQ(e.number(), base::err::kIllegalFunctionCall);
  }
  EXPECT_EQ(settings.octave, 4);
  EXPECT_EQ(settings.tempo, 120);
}

// Several strings lie just outside a limit: L0 and L65, T31 and T256, N85, and the notes below O0
// C and above O6 B. The last number is too large for a 32-bit int.
INSTANTIATE_TEST_SUITE_P(Mistakes, PlayErrorTest,
                         testing::Values("O2 H", "T200 O7", "O", "L0", "L65", "T31", "T256", "N85",
                                         "N", "P0", "P", "MX", "M", "C0", "C65", "O0 C-", "O6 B#",
                                         "X", "C;", "L4.", "T99999999999999"));

// Members are destroyed in reverse order, so the machine goes before the host it was given and the
// folder holding its log.
struct PlayedMachine {
  support::TempDir dir;
  // The clock starts at noon, 43200 s, which is why the expected log lines begin there.
  hosts::headless::HeadlessHost host{12 * 3600.0};
  std::unique_ptr<Machine> pc;
  explicit PlayedMachine(bool log = true) {
    MachineOptions options;
    if (log) options.soundLog = dir.path() / "sound.log";
    pc = std::make_unique<Machine>(host, std::move(options));
  }
  std::vector<std::string> LogLines() {
    // The machine is destroyed first so that it is done with the log before the file is read. `pc`
    // is null from here on, so a test calls this last.
    pc.reset();
    std::ifstream in(dir.path() / "sound.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST(Play, ForegroundMusicIsWaitedOutWithItsGaps) {
  PlayedMachine m;
  m.pc->Play("MS O2 T240 L64 F G");
  // The wait covers the full lengths, 0.03125 s, and not just the 0.0234 s in which the notes
  // sound.
  EXPECT_NEAR(m.host.elapsed(), 2 * 0.015625, 1e-9);
  ASSERT_EQ(m.host.tones().size(), 2u);
  EXPECT_NEAR(m.host.tones()[0].first, Hz(2, 5), 1e-6);
  EXPECT_NEAR(m.host.tones()[0].second, 0.01171875, 1e-9);
  // A log line holds the start time, the pitch and the sounding time. The second note starts at
  // 43200.015625, shown with three decimals as 43200.016.
  EXPECT_EQ(m.LogLines(), (std::vector<std::string>{"43200.000 349.228 0.0117188",
                                                    "43200.016 391.995 0.0117188"}));
}

TEST(Play, RestsKeepTheirTimeBetweenTones) {
  PlayedMachine m;
  m.pc->Play("O2 L4 C P2 D N0 E");
  // In order these are C, the half rest P2, D, the rest N0 and E. D therefore starts at 1.5 s and
  // E at 2.5 s, as the log shows.
  EXPECT_NEAR(m.host.elapsed(), 0.5 + 1 + 0.5 + 0.5 + 0.5, 1e-9);
  EXPECT_EQ(m.host.tones().size(), 3u);  // the host only ever hears sounding tones
  EXPECT_EQ(m.LogLines(),
            (std::vector<std::string>{"43200.000 261.626 0.4375", "43201.500 293.665 0.4375",
                                      "43202.500 329.628 0.4375"}));
}

TEST(Play, BackgroundMusicPlaysOnWhileTheProgramWaits) {
  PlayedMachine m(false);
  // A whole note at the default tempo lasts 2 s, so C, D and E are due at 0, 2 and 4 s.
  m.pc->Play("MB L1 C D E");
  EXPECT_EQ(m.host.elapsed(), 0);
  // The host gets a background tone only when it is due: the first at once, the others as Idle
  // reaches their start.
  EXPECT_EQ(m.host.tones().size(), 1u);
  m.pc->Idle(2);
  EXPECT_EQ(m.host.tones().size(), 2u);
  m.pc->Idle(2);
  EXPECT_EQ(m.host.tones().size(), 3u);
}

TEST(Play, UnknownCommandPlaysNothing) {
  PlayedMachine m(false);
  // C and D are valid by themselves; the error in Q must come before either of them reaches the
  // host.
  EXPECT_THROW(m.pc->Play("C D Q"), base::BasicError);
  EXPECT_TRUE(m.host.tones().empty());
}

TEST(Beep, IsAQuarterSecondAt800Hz) {
  PlayedMachine m;
  m.pc->Beep();
  ASSERT_EQ(m.host.tones().size(), 1u);
  EXPECT_EQ(m.host.tones()[0], (std::pair<double, double>{800, 0.25}));
  // BEEP is waited out like foreground music, but it sounds for its whole length with no gap after
  // it.
  EXPECT_NEAR(m.host.elapsed(), 0.25, 1e-9);
  EXPECT_EQ(m.LogLines(), (std::vector<std::string>{"43200.000 800 0.25"}));
}

}  // namespace
}  // namespace pc
