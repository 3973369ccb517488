// The file-name scheme: an image file's name alone records its mode, its character ranges and
// its colours, so that it can be loaded from its name. "QB", the mode code, two range digits,
// three colour digits (or "CGA" / "HRC"), ".AGI": twelve characters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "imagefile/colours.h"
#include "imagefile/ranges.h"

namespace imagefile {

// What a name records.
struct NameContents {
  char modeCode = '9';
  RangeSet ranges{};    // ranges 1 to 7
  ColourSet colours{};  // colours 1 to 15; a name read back gives 15 for "CGA", 7 for "HRC"
};

inline constexpr std::size_t kFileNameLength = 12;

// A value 0 to 31 as a base-32 digit: "0" to "9", then "A" to "V".
char Base32Digit(int value);
// A digit read back: its code less 48, and 7 less again when that is above 9. Characters
// outside the alphabet give whatever the arithmetic gives.
int DigitValue(char digit);

// The name of a choice: the colour part is "CGA" in mode "2", "HRC" in mode "3", else three
// digits of five colour bits each.
std::string BuildFileName(const NameContents& contents);

// What characters 3 to 8 of a name (at least eight characters) record, read as they stand
// by the scheme's arithmetic, whatever the mode code and the rest of the name: the mode code
// as it is, the ranges, and the colours ("CGA" and "HRC" in upper case only).
NameContents ReadNameDigits(std::string_view name);

// Whether every range and colour digit of a name ReadFileName accepts is one the scheme
// writes (0-9 or A-V, 0-3 for the second range digit, either case); any other character
// still reads as some bits by the arithmetic, often as no range or no colour.
bool NameDigitsInScheme(std::string_view name);

// Reads a name back: nullopt unless it has the form QB??????.AGI (either case) with a known
// mode code. Range and colour digits are read by the scheme's arithmetic; bits that mean
// nothing are ignored.
std::optional<NameContents> ReadFileName(std::string_view name);

}  // namespace imagefile
