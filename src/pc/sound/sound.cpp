// The music strings of PLAY: notes, lengths, tempo, octaves and articulation.
#include "pc/sound/private/sound.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "base/basic_error.h"
#include "pc/disk/regular_file.h"

namespace pc {
namespace {

// Semitones of the note letters A-G above C.
constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};

// Both ends are inclusive: the checks refuse only values below low or above high.
struct Range {
  int low, high;
};
constexpr Range kOctaves{0, 6};
constexpr Range kLengths{1, 64};
constexpr Range kTempos{32, 255};
constexpr Range kNoteNumbers{0, 84};
constexpr int kHighestNote = 83;             // B of octave 6
constexpr double kQuarterNotesMinute = 240;  // a note of length L lasts 240 / (T x L) s
constexpr double kDotFactor = 1.5;           // each dot makes a note half again as long
constexpr double kNormal = 7.0 / 8.0, kLegato = 1.0, kStaccato = 3.0 / 4.0;
constexpr int kNumberCap = 1'000'000;  // digits past this only keep it out of range

// Reads the string once, left to right, with at_ as the shared cursor. The settings are a private
// copy, so an exception midway leaves the caller's untouched. Call Run() once, then settings();
// Run() moves the tones out.
class MusicParser {
 public:
  MusicParser(std::string_view music, Sound settings) : music_(music), s_(settings) {}

  std::vector<Tone> Run() {
    while (auto c = NextCommand()) Command(*c);
    return std::move(tones_);
  }
  const Sound& settings() const { return s_; }

 private:
  void Command(char c) {
    if (c >= 'A' && c <= 'G') return Note(c);
    switch (c) {
      case 'O': s_.octave = Required(kOctaves, "O"); return;
      // < and > stop at the end octaves without an error, whereas O with a number out of range
      // raises one.
      case '<': s_.octave = std::max(kOctaves.low, s_.octave - 1); return;
      case '>': s_.octave = std::min(kOctaves.high, s_.octave + 1); return;
      case 'L': s_.length = Required(kLengths, "L"); return;
      case 'T': s_.tempo = Required(kTempos, "T"); return;
      case 'P': {
        const int length = Required(kLengths, "P");
        // Articulation plays no part in a rest. At T120, "P8." gives 240 / (120 x 8) = 0.25 s,
        // times 1.5 = 0.375 s.
        Rest(Seconds(length) * Dots());
        return;
      }
      case 'N': {
        const int n = Required(kNoteNumbers, "N");
        const double seconds = Seconds(s_.length) * Dots();
        // N counts from 1 because 0 is taken by the rest: N1 is k = 0 and N84 is k = 83, so the
        // range check on n already keeps k valid.
        n == 0 ? Rest(seconds) : Sounding(n - 1, seconds);
        return;
      }
      case 'M': return Mode();
      default: Fail(fmt::format("unknown command '{}'", c));
    }
  }

  void Note(char letter) {
    int k = 12 * s_.octave + kSemitone[letter - 'A'];
    // The accidental must come before the length, as in "C#8". It can carry k across an octave or
    // out of range: C- in octave 0 gives -1, B+ in octave 6 gives 84, hence the check on k further
    // down.
    if (Accept('#') || Accept('+'))
      ++k;
    else if (Accept('-'))
      --k;
    int length = s_.length;
    // A length written on the note applies to that note alone; s_.length stays as L set it.
    if (auto n = Number()) {
      if (*n < kLengths.low || *n > kLengths.high) Fail(fmt::format("note length {}", *n));
      length = *n;
    }
    if (k < 0 || k > kHighestNote) Fail("note below octave 0 or above octave 6");
    Sounding(k, Seconds(length) * Dots());
  }

  void Mode() {
    // Blanks and lower case are accepted here too. At the end of the string '\0' stands in and
    // reaches the default case.
    const auto c = NextCommand();
    switch (c.value_or('\0')) {
      case 'N': s_.articulation = kNormal; return;
      case 'L': s_.articulation = kLegato; return;
      case 'S': s_.articulation = kStaccato; return;
      case 'F': s_.background = false; return;
      case 'B': s_.background = true; return;
      default: Fail("M must be followed by N, L, S, F or B");
    }
  }

  // The constant is a double, so the division keeps fractions: T120 with length 4 gives 240 / 480
  // = 0.5 s.
  double Seconds(int length) const { return kQuarterNotesMinute / (s_.tempo * length); }

  void Sounding(int k, double seconds) {
    // Articulation shortens only the sounding part, so the tempo holds: under MN a 0.5 s note
    // sounds for 0.4375 s.
    tones_.push_back(Tone{NoteFrequency(k), seconds * s_.articulation, seconds});
  }
  void Rest(double seconds) { tones_.push_back(Tone{0, seconds, seconds}); }

  // Dots multiply: two give 1.5 x 1.5 = 2.25.
  double Dots() {
    double factor = 1;
    while (Accept('.')) factor *= kDotFactor;
    return factor;
  }

  int Required(Range range, std::string_view command) {
    const auto n = Number();
    if (!n || *n < range.low || *n > range.high) {
      Fail(fmt::format("{} needs a number from {} to {}", command, range.low, range.high));
    }
    return *n;
  }

  // The next non-blank character, upper-cased.
  std::optional<char> NextCommand() {
    SkipBlanks();
    if (at_ == music_.size()) return std::nullopt;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(music_[at_++])));
  }

  // Takes c only if it is the next non-blank character; otherwise just the blanks are consumed.
  bool Accept(char c) {
    SkipBlanks();
    if (at_ == music_.size() || music_[at_] != c) return false;
    ++at_;
    return true;
  }

  // Without a digit the result is nullopt, which callers tell apart from 0. Signs are not read,
  // and a blank ends the number.
  std::optional<int> Number() {
    SkipBlanks();
    if (at_ == music_.size() || !std::isdigit(static_cast<unsigned char>(music_[at_]))) {
      return std::nullopt;
    }
    int n = 0;
    while (at_ < music_.size() && std::isdigit(static_cast<unsigned char>(music_[at_]))) {
      // Capping at every digit keeps n * 10 + 9 within int however long the number is.
      n = std::min(kNumberCap, n * 10 + (music_[at_++] - '0'));
    }
    return n;
  }

  void SkipBlanks() {
    while (at_ < music_.size() && music_[at_] == ' ') ++at_;
  }

  [[noreturn]] void Fail(const std::string& why) const {
    throw base::BasicError(base::err::kIllegalFunctionCall, fmt::format("PLAY: {}", why));
  }

  std::string_view music_;
  std::size_t at_ = 0;
  Sound s_;
  std::vector<Tone> tones_;
};

}  // namespace

double NoteFrequency(int k) { return 440.0 * std::pow(2.0, (k - 33) / 12.0); }

std::vector<Tone> ParsePlay(std::string_view music, Sound& settings) {
  MusicParser parser(music, settings);
  std::vector<Tone> tones = parser.Run();
  settings = parser.settings();  // only a string played to its end changes them
  return tones;
}

StreamHandle OpenSoundLog(const std::filesystem::path& file) {
  return CreateRegularFile(file, "the sound log");
}

}  // namespace pc
