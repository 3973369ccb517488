// Building an image file's name from a choice, and reading a name back.
#include "imagefile/file_name.h"

#include <cctype>

#include "imagefile/mode_table.h"

namespace imagefile {
namespace {

// Ranges 1 to 5 are the five bits of the fourth character, ranges 6 and 7 two bits of the
// fifth; colour n is bit (n - 1) mod 5 of character 6 + (n - 1) \ 5.
constexpr int kRangesInFirstDigit = 5;
// Three digits of five bits give fifteen places, exactly one for each of colours 1 to 15.
constexpr int kColoursPerDigit = 5;
constexpr int kColourDigits = 3;

// The index in ImageFileContents::colours of bit `bit` of colour digit `digit`.
constexpr std::size_t ColourAt(int digit, int bit) {
  // The final 1 skips the unused element 0: digit 1, bit 2 gives 1 * 5 + 2 + 1, so colour 8.
  return static_cast<std::size_t>(digit) * kColoursPerDigit + static_cast<std::size_t>(bit) + 1;
}

// An empty result means that the mode writes colour digits; BuildFileName and NameDigitsInScheme
// both branch on that emptiness.
std::string_view FixedColourPart(char modeCode) {
  if (modeCode == '2') return "CGA";
  if (modeCode == '3') return "HRC";
  return {};
}

// The colour a fixed colour part stands for.
int FixedColour(std::string_view part) {
  if (part == "CGA") return 15;
  if (part == "HRC") return 7;
  // Colours start at 1, so 0 is free to tell ReadNameDigits that the part holds digits.
  return 0;
}

bool SameLetters(std::string_view a, std::string_view b) {
  // Equal lengths keep b[i] within bounds in the loop below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char matters because toupper is undefined for a negative char other than
  // EOF.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// The letters start at 55 + 10 = 65, which is "A", and end at 55 + 31 = 86, which is "V".
char Base32Digit(int value) { return static_cast<char>(value < 10 ? 48 + value : 55 + value); }

int DigitValue(char digit) {
  int value = static_cast<unsigned char>(digit) - 48;
  // The 7 closes the gap between "9" (57) and "A" (65): "A" gives 17, then 10.
  if (value > 9) value -= 7;
  return value;
}

std::string BuildFileName(const NameContents& contents) {
  int first = 0;
  // Ranges 1 and 3 set bits 0 and 2, so first is 5 and the digit is "5".
  for (int r = 1; r <= kRangesInFirstDigit; ++r)
    if (contents.ranges[static_cast<std::size_t>(r)]) first |= 1 << (r - 1);
  int second = 0;
  for (int r = kRangesInFirstDigit + 1; r <= kRangeCount; ++r)
    if (contents.ranges[static_cast<std::size_t>(r)]) second |= 1 << (r - kRangesInFirstDigit - 1);

  std::string name = "QB";
  name += contents.modeCode;
  name += Base32Digit(first);
  // Two bits give at most 3, so a plain decimal digit is enough.
  name += static_cast<char>(48 + second);
  // In a mode with a fixed part, contents.colours has no effect on the name.
  if (const std::string_view fixed = FixedColourPart(contents.modeCode); !fixed.empty()) {
    name += fixed;
  } else {
    for (int d = 0; d < kColourDigits; ++d) {
      int bits = 0;
      for (int k = 0; k < kColoursPerDigit; ++k)
        if (contents.colours[ColourAt(d, k)]) bits |= 1 << k;
      name += Base32Digit(bits);
    }
  }
  return name + ".AGI";
}

NameContents ReadNameDigits(std::string_view name) {
  NameContents contents;
  contents.modeCode = name[2];
  const int first = DigitValue(name[3]);
  for (int r = 1; r <= kRangesInFirstDigit; ++r)
    contents.ranges[static_cast<std::size_t>(r)] = (first & (1 << (r - 1))) != 0;
  const int second = static_cast<unsigned char>(name[4]) - 48;  // no letter step here
  for (int r = kRangesInFirstDigit + 1; r <= kRangeCount; ++r)
    contents.ranges[static_cast<std::size_t>(r)] =
        (second & (1 << (r - kRangesInFirstDigit - 1))) != 0;

  const std::string_view part = name.substr(5, 3);
  if (const int fixed = FixedColour(part); fixed != 0) {
    contents.colours[static_cast<std::size_t>(fixed)] = true;
  } else {
    for (int d = 0; d < kColourDigits; ++d) {
      const int bits = DigitValue(part[static_cast<std::size_t>(d)]);
      for (int k = 0; k < kColoursPerDigit; ++k)
        contents.colours[ColourAt(d, k)] = (bits & (1 << k)) != 0;
    }
  }
  return contents;
}

// Each digit is decoded and encoded again, because the arithmetic also maps foreign characters
// into range: ":" gives 10, then 3, but Base32Digit(3) is "3", so it is refused.
bool NameDigitsInScheme(std::string_view name) {
  // Upper case comes first since "a" would decode to 42, beyond five bits.
  const std::string upper = Upper(name);
  const auto inScheme = [&upper](std::size_t at, int bits) {
    const int value = DigitValue(upper[at]);
    return value >= 0 && value < (1 << bits) && Base32Digit(value) == upper[at];
  };
  if (!inScheme(3, kRangesInFirstDigit) || !inScheme(4, kRangeCount - kRangesInFirstDigit))
    return false;
  // Modes "2" and "3" pass without a look at their colour part; LayoutOf gives them one layer
  // whatever it says.
  if (!FixedColourPart(upper[2]).empty()) return true;
  for (int d = 0; d < kColourDigits; ++d)
    if (!inScheme(5 + static_cast<std::size_t>(d), kColoursPerDigit)) return false;
  return true;
}

std::optional<NameContents> ReadFileName(std::string_view name) {
  // The length is tested first because substr(8) throws on a shorter name and ReadNameDigits
  // indexes without checking.
  if (name.size() != kFileNameLength || !SameLetters(name.substr(0, 2), "QB") ||
      !SameLetters(name.substr(8), ".AGI"))
    return std::nullopt;
  // FixedColour compares exact letters, so "cga" is recognised only after this conversion.
  const std::string upper = Upper(name);
  const ModeEntry* mode = FindMode(upper[2]);
  if (mode == nullptr) return std::nullopt;
  NameContents contents = ReadNameDigits(upper);
  contents.modeCode = mode->code;
  return contents;
}

}  // namespace imagefile
