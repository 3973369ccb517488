// BEEP and the music strings of PLAY.
#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "pc/disk/file_handles.h"

namespace pc {

// One tone of a parsed music string; hz 0 is a rest.
struct Tone {
  double hz = 0;
  double sounding = 0;  // seconds the tone sounds (a rest: its whole length)
  double length = 0;    // seconds until the next note starts
  constexpr bool operator==(const Tone&) const = default;
};

// PLAY's persistent settings: they carry over from one PLAY to the next.
struct Sound {
  int octave = 4;
  int length = 4;
  int tempo = 120;
  double articulation = 7.0 / 8.0;  // MN; ML 1, MS 3/4
  bool background = false;          // MB
};

// Parse a music string into tones, updating the settings. Raises BasicError 5 for an
// unknown command or a value out of range; the settings are then left as they were.
std::vector<Tone> ParsePlay(std::string_view music, Sound& settings);

// The frequency of note k (12 x octave + semitone, C = 0): O2 A (k = 33) is 440 Hz.
double NoteFrequency(int k);

// A tone waiting for its moment.
struct ScheduledTone {
  double start = 0;  // monotonic clock time it begins
  double hz = 0;
  double seconds = 0;
};

// What the speaker is doing. Tones go to the host when they are due, so rests and the gaps
// of MN and MS are kept by the Machine's clock and a host only ever plays sounding tones.
struct Speaker {
  double busyUntil = 0;               // monotonic clock time the music played so far ends
  std::deque<ScheduledTone> pending;  // tones not yet handed to the host, in order
  StreamHandle log;                   // --sound-log: one line per tone
};

// The --sound-log file, created or emptied: never through a symbolic link, never a FIFO.
// Throws std::runtime_error naming the file and the reason.
StreamHandle OpenSoundLog(const std::filesystem::path& file);

}  // namespace pc
