// DOS 8.3 names and their wildcard matching.
#include "pc/disk/private/disk_names.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "base/basic_error.h"

namespace pc {
namespace {

constexpr std::size_t kBaseLength = kDosBaseLength;
constexpr std::size_t kExtLength = kDosExtLength;

constexpr std::string_view kNamePunctuation = kDosNamePunctuation;

// The devices' names; COMn and LPTn, n from 1 to 9, come after them.
constexpr std::array<std::string_view, 5> kDeviceNames = {"CON", "PRN", "AUX", "NUL", "CLOCK$"};
// Compared with the first three characters of a four-character base, so entries here must be three
// letters long.
constexpr std::array<std::string_view, 2> kNumberedDevices = {"COM", "LPT"};

// The unsigned value is needed because isalnum is undefined for negative characters. Bytes from
// 0x80 up and control characters are refused before it is asked.
bool IsNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0x80 || u < 0x20) return false;
  return std::isalnum(u) != 0 || kNamePunctuation.find(c) != std::string_view::npos;
}

// Changes ASCII letters only, so matching does not depend on the locale.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsWildcard(char c) { return c == '?' || c == '*'; }

// A name split at its one dot, each part within its length and of allowed characters.
bool IsEightDotThree(std::string_view name, bool wildcards) {
  const auto dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext =
      dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  // The empty base rules out "..", and also host names that begin with a dot, which is why hidden
  // files do not appear to the PC. An empty extension is fine, with or without its dot.
  if (base.empty() || base.size() > kBaseLength || ext.size() > kExtLength) return false;
  const auto ok = [wildcards](char c) { return IsNameChar(c) || (wildcards && IsWildcard(c)); };
  return std::all_of(base.begin(), base.end(), ok) && std::all_of(ext.begin(), ext.end(), ok);
}

// One field of the blank-padded 8 + 3 form; * turns the rest of the field into ?.
std::string PadField(std::string_view part, std::size_t length) {
  // PIC* becomes PIC and five question marks. Characters after a star are ignored, so A*B pads
  // like A*.
  std::string field;
  for (char c : part) {
    if (field.size() == length) break;
    if (c == '*') {
      field.resize(length, '?');
      break;
    }
    field += Upper(c);
  }
  field.resize(length, ' ');
  return field;
}

// Always 11 characters. *.* becomes eleven question marks and matches names without an extension
// too, while * alone leaves the extension blank and matches only those.
std::string FcbForm(std::string_view name) {
  const auto dot = name.find('.');
  const std::string_view ext =
      dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  return PadField(name.substr(0, dot), kBaseLength) + PadField(ext, kExtLength);
}

}  // namespace

bool IsDosName(std::string_view name) { return IsEightDotThree(name, false); }

// The extension does not count: con.txt is CON. COM1 is a device; COM0 and COM10 are not.
bool IsDeviceName(std::string_view name) {
  const std::string base = DosUpper(name.substr(0, name.find('.')));
  if (std::find(kDeviceNames.begin(), kDeviceNames.end(), base) != kDeviceNames.end()) return true;
  return base.size() == 4 && base[3] >= '1' && base[3] <= '9' &&
         std::find(kNumberedDevices.begin(), kNumberedDevices.end(),
                   std::string_view(base).substr(0, 3)) != kNumberedDevices.end();
}

bool IsDosPattern(std::string_view pattern) { return IsEightDotThree(pattern, true); }

bool MatchesDosPattern(std::string_view pattern, std::string_view name) {
  if (!IsDosPattern(pattern) || !IsDosName(name)) return false;
  const std::string p = FcbForm(pattern);
  const std::string n = FcbForm(name);
  // Both forms have the same length, so one index serves both. A question mark also matches a
  // padding blank: AB?.TXT matches AB.TXT.
  for (std::size_t i = 0; i < p.size(); ++i)
    if (p[i] != '?' && p[i] != n[i]) return false;
  return true;
}

// The result is also the key for scratch files and folder entries, so lookups must pass names
// through here first.
std::string DosUpper(std::string_view name) {
  std::string upper(name);
  std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
  return upper;
}

void RequireDosName(std::string_view name) {
  if (!IsDosName(name)) throw base::BasicError(base::err::kBadFileName, std::string(name));
}

}  // namespace pc
