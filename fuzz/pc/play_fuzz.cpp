// Music strings of any text: played into tones of real, non-negative lengths and audible or
// silent frequencies, or refused with error 5 and the settings left as they were. The settings
// carry over, as from one PLAY to the next: the input is played in two halves.
#include <cmath>

#include "fuzz_support.h"
#include "pc/sound/private/sound.h"

namespace {

bool SameSettings(const pc::Sound& a, const pc::Sound& b) {
  return a.octave == b.octave && a.length == b.length && a.tempo == b.tempo &&
         a.articulation == b.articulation && a.background == b.background;
}

void Play(std::string_view music, pc::Sound& settings) {
  const pc::Sound before = settings;
  try {
    for (const pc::Tone& t : pc::ParsePlay(music, settings)) {
      if (!std::isfinite(t.hz) || t.hz < 0 || !std::isfinite(t.length) || t.length < 0 ||
          !std::isfinite(t.sounding) || t.sounding < 0 || t.sounding > t.length + 1e-12)
        fuzzing::Fault("a tone that cannot be played");
    }
  } catch (const base::BasicError& e) {
    if (e.number() != base::err::kIllegalFunctionCall)
      fuzzing::Fault("PLAY raised another error than 5");
    if (!SameSettings(before, settings)) fuzzing::Fault("a refused string changed the settings");
  }
  if (settings.octave < 0 || settings.octave > 6 || settings.length < 1 || settings.length > 64 ||
      settings.tempo < 32 || settings.tempo > 255)
    fuzzing::Fault("a setting out of its range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view music = fuzzing::AsText(data, size);
  pc::Sound settings;
  Play(music.substr(0, size / 2), settings);
  Play(music.substr(size / 2), settings);
  return 0;
}
