// DOS file names: 8.3 names and wildcard patterns, compared without regard to case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pc {

inline constexpr std::size_t kDosBaseLength = 8;  // the name's characters before the dot
inline constexpr std::size_t kDosExtLength = 3;   // and after it

// True for a DOS 8.3 file name: 1-8 name characters, optionally a dot and 0-3 more.
bool IsDosName(std::string_view name);
// True for a name DOS gives a device, whatever its extension (CON, PRN, AUX, NUL, CLOCK$,
// COM1-COM9, LPT1-LPT9, any case): DOS opens the device for it, never a file, and Windows
// refuses a file of that name too, so no file the user takes away may have one.
bool IsDeviceName(std::string_view name);
// The characters a DOS name allows besides letters and digits.
inline constexpr std::string_view kDosNamePunctuation = "!#$%&'()-@^_`{}~";
// The same, with the wildcards ? and * allowed.
bool IsDosPattern(std::string_view pattern);
// DOS wildcard matching on the blank-padded 8 + 3 form: ? matches any character or the
// padding (so QB??????.AGI matches QB12.AGI), * fills the rest of its field with ?.
// Case does not matter. A pattern without a dot matches names without an extension.
bool MatchesDosPattern(std::string_view pattern, std::string_view name);
// The name as DIR shows it and as names are compared: upper case (ASCII letters only).
std::string DosUpper(std::string_view name);
// Raises error 64 (Bad file name) unless `name` is an 8.3 name.
void RequireDosName(std::string_view name);

}  // namespace pc
