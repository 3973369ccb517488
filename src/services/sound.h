// BEEP and the music strings of PLAY.
#pragma once

#include <string_view>
#include <vector>

namespace services {

// One tone of a parsed music string; hz 0 is a rest.
struct Tone {
  double hz = 0;
  double sounding = 0;   // seconds the tone sounds
  double length = 0;     // seconds until the next note starts
};

// PLAY's persistent settings: they carry over from one PLAY to the next.
struct Sound {
  int octave = 4;
  int length = 4;
  int tempo = 120;
  double articulation = 7.0 / 8.0;   // MN; ML 1, MS 3/4
  bool background = false;           // MB
};

// Parse a music string into tones, updating the settings. Raises BasicError 5 for an
// unknown command or a value out of range.
std::vector<Tone> ParsePlay(std::string_view music, Sound& settings);

}  // namespace services
