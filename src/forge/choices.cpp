// The maker's choices in words: modes, ranges and colours as the command line spells them,
// and the maker's own refusals, with its limits, for a choice it would not accept.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <numeric>

#include <fmt/format.h>

#include "forge/forge.h"
#include "imagefile/colours.h"
#include "imagefile/file_layout.h"
#include "imagefile/file_name.h"
#include "imagefile/ranges.h"

namespace forge {
namespace {

// tolower is undefined for negative values other than EOF, so each char passes through unsigned
// char first.
std::string Lower(std::string_view word) {
  std::string lower;
  for (const char ch : word)
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return lower;
}

// A colour name compared without case, blanks, hyphens or underscores.
std::string Folded(std::string_view word) {
  // Letters and digits are kept, in lower case: "Light-Blue" and "light blue" both become
  // "lightblue".
  std::string folded;
  for (const char ch : word)
    if (std::isalnum(static_cast<unsigned char>(ch)) != 0)
      folded += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return folded;
}

// Gives at least one part and keeps empty ones: "1,,3" gives "1", "" and "3", so a stray comma
// reaches the caller's own check. The parts are views into `words` and last no longer than its
// text.
std::vector<std::string_view> Split(std::string_view words, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = words.find(separator, start);
    // Without a further separator, npos as the count takes the rest of the text.
    parts.push_back(words.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

// Removes blanks only; a tab stays and makes the word fail to match.
std::string_view Trimmed(std::string_view word) {
  while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
  while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
  return word;
}

// The whole word must be a number that fits an int: "", "3x" and "+3" give nullopt. "-3" does read
// as -3, so callers check the range themselves.
std::optional<int> Number(std::string_view word) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
  return value;
}

std::string ModeList() {
  std::string list;
  for (const imagefile::ModeEntry& mode : imagefile::kModeTable)
    list += fmt::format("{}{} ({})", list.empty() ? "" : ", ", mode.code, ModeWords(mode));
  return list;
}

std::string RangeList() {
  std::string list;
  // Ranges are numbered from 1, and the number is the index into the table; entry 0 is passed
  // over.
  for (int r = 1; r <= imagefile::kRangeCount; ++r) {
    const imagefile::RangeEntry& e = imagefile::kRangeTable[static_cast<std::size_t>(r)];
    list += fmt::format("{}{} ({}-{})", r == 1 ? "" : ", ", r, e.low, e.high);
  }
  return list;
}

std::string ColourList() {
  std::string list;
  for (int n = 1; n <= imagefile::kColourCount; ++n)
    list += fmt::format("{}{} {}", n == 1 ? "" : ", ", n, imagefile::ColourName(n));
  return list;
}

// The fixed colour of a mode without a colour choice, as the colour step notes it.
std::string_view FixedColourNote(const imagefile::ModeEntry& mode) {
  return mode.code == '2' ? "CGA only." : "Hercules.";
}

int ChosenCount(const imagefile::ColourSet& colours) {
  // Entry 0 is skipped because colours are numbered from 1.
  return static_cast<int>(std::count(colours.begin() + 1, colours.end(), true));
}

// The result lies within 1 to kRangeCount, which ParseRanges relies on when it uses it as an
// index.
int RangeNumber(std::string_view word) {
  const std::optional<int> n = Number(Trimmed(word));
  if (!n || *n < 1 || *n > imagefile::kRangeCount)
    throw Refusal(fmt::format("no range \"{}\": the ranges are {}, or all", word, RangeList()));
  return *n;
}

// Takes a number or a name. A number out of range goes straight to the refusal and is not tried as
// a name.
int ColourNumber(std::string_view word) {
  const std::string_view trimmed = Trimmed(word);
  if (const std::optional<int> n = Number(trimmed)) {
    if (*n >= 1 && *n <= imagefile::kColourCount) return *n;
  } else {
    const std::string folded = Folded(trimmed);
    for (int n = 1; n <= imagefile::kColourCount; ++n)
      if (Folded(imagefile::ColourName(n)) == folded) return n;
    // A second spelling, tried after the table's names. It covers this word alone: "light grey" is
    // accepted only if a name in the table folds to the same letters.
    if (folded == "grey") return 8;
  }
  throw Refusal(fmt::format("no colour \"{}\": the colours are {}", word, ColourList()));
}

}  // namespace

// A line feed becomes the four characters \x0A, so a name cannot break up a message. Bytes from
// 0x80 up pass unchanged, which keeps UTF-8 text readable; a backslash is not doubled, so the
// result cannot be turned back reliably.
std::string Escaped(std::string_view text) {
  std::string shown;
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7F)
      shown += fmt::format("\\x{:02X}", byte);
    else
      shown += ch;
  }
  return shown;
}

std::string ModeWords(const imagefile::ModeEntry& mode) {
  if (mode.rowsText.empty()) return fmt::format("SCREEN {}", mode.modeNumberText);
  return fmt::format("SCREEN {}, {} rows", mode.modeNumberText, mode.rowsText);
}

// Accepts a mode's code, its screen number with its rows ("9,43", "9x43", "9/43" or "9:43"), or
// the screen number alone for the mode with default rows. The result refers to the table's own
// entry.
const imagefile::ModeEntry& ParseMode(std::string_view word) {
  const std::string lower = Lower(Trimmed(word));
  // The first match wins, so the table's order decides when a word is one mode's code and
  // another's screen number.
  for (const imagefile::ModeEntry& mode : imagefile::kModeTable) {
    const std::string code(1,
                           static_cast<char>(std::tolower(static_cast<unsigned char>(mode.code))));
    const std::string screen(mode.modeNumberText);
    const bool defaultRows = mode.textRows == 0;
    if (lower == code || (defaultRows && lower == screen)) return mode;
    if (!mode.rowsText.empty())
      for (const char separator : {',', 'x', '/', ':'})
        if (lower == screen + separator + std::string(mode.rowsText)) return mode;
  }
  throw Refusal(
      fmt::format("no mode \"{}\": the modes are {}; a screen number may name its "
                  "text rows, as 9,43 or 12,60",
                  word, ModeList()));
}

// "1,3-5" sets ranges 1, 3, 4 and 5. Parts may overlap or repeat, since each only sets flags.
imagefile::RangeSet ParseRanges(std::string_view words) {
  if (Lower(Trimmed(words)) == "all") return imagefile::AllRanges();
  imagefile::RangeSet ranges{};
  for (const std::string_view part : Split(words, ',')) {
    // Splits at the first dash. "-3" leaves an empty first number and "1-2-3" leaves "2-3" as the
    // second, and RangeNumber refuses both.
    const std::size_t dash = part.find('-');
    const int first = RangeNumber(part.substr(0, dash));
    const int last = dash == std::string_view::npos ? first : RangeNumber(part.substr(dash + 1));
    if (last < first)
      throw Refusal(fmt::format("no range \"{}\": a span runs from the lower number", part));
    for (int r = first; r <= last; ++r) ranges[static_cast<std::size_t>(r)] = true;
  }
  return ranges;
}

// A colour named twice counts once. How many colours the mode can hold is left to CheckChoice,
// which also knows the ranges.
imagefile::ColourSet ParseColours(std::string_view words) {
  imagefile::ColourSet colours{};
  for (const std::string_view part : Split(words, ','))
    colours[static_cast<std::size_t>(ColourNumber(part))] = true;
  return colours;
}

// The order matters: the mode must be known before it is asked about colours, and a range must be
// chosen before its characters can set the colour limit. Returns quietly when the choice is
// acceptable and throws Refusal otherwise.
void CheckChoice(const imagefile::NameContents& choice) {
  const imagefile::ModeEntry* mode = imagefile::FindMode(choice.modeCode);
  if (mode == nullptr)
    throw Refusal(fmt::format("no mode \"{}\": the modes are {}", choice.modeCode, ModeList()));
  if (std::none_of(choice.ranges.begin() + 1, choice.ranges.end(), [](bool b) { return b; }))
    throw Refusal(fmt::format("There are no characters selected.  Choose at least one range: {}",
                              RangeList()));
  const int chosen = ChosenCount(choice.colours);
  const int characters = imagefile::CharCount(choice.ranges);
  // Modes with a fixed colour must come with none chosen, and the limit below does not concern
  // them.
  if (!mode->TakesColours()) {
    if (chosen > 0)
      throw Refusal(fmt::format("mode {} ({}) takes no colours: {}", mode->code, ModeWords(*mode),
                                FixedColourNote(*mode)));
    return;
  }
  // The limit depends on the number of characters as well as the mode, so the same colours may be
  // accepted with one set of ranges and refused with another.
  const int most = imagefile::MaxColours(*mode, characters);
  if (chosen == 0)
    throw Refusal(
        fmt::format("No color has been selected.  Mode {} ({}) takes 1 to {} colours "
                    "of {} characters",
                    mode->code, ModeWords(*mode), most, characters));
  if (chosen > most)
    throw Refusal(
        fmt::format("Too many colors for one file.  Mode {} ({}) holds up to {} "
                    "colours of {} characters, and {} are chosen",
                    mode->code, ModeWords(*mode), most, characters, chosen));
}

// Reads the name into a choice, puts that through the same check as a choice from the command
// line, then rebuilds the name from it. Throws Refusal at the first step that fails, with the name
// in the message.
imagefile::NameContents ChoiceOfName(std::string_view name) {
  std::optional<imagefile::NameContents> choice = imagefile::ReadFileName(name);
  if (!choice)
    throw Refusal(
        fmt::format("{}: not an image file name: QB, a mode code ({}), two range "
                    "digits, three colour digits or CGA / HRC, .AGI",
                    name, ModeList()));
  // A name reads back CGA and HRC as their mode's colour; the maker chooses none there.
  if (!imagefile::FindMode(choice->modeCode)->TakesColours()) choice->colours = {};
  // CheckChoice knows nothing of file names, so its refusal is caught here and thrown again with
  // the name in front.
  try {
    CheckChoice(*choice);
  } catch (const Refusal& refusal) {
    // A digit outside the scheme can read as no range or no colour: the digit is the fault.
    if (!imagefile::NameDigitsInScheme(name))
      throw Refusal(
          fmt::format("{}: a digit outside the name scheme (range digits 0-9 or A-V, "
                      "then 0-3; colour digits 0-9 or A-V)",
                      name));
    throw Refusal(fmt::format("{}: {}", name, refusal.what()));
  }
  // A name can read as a valid choice and still not be the spelling BuildFileName gives it.
  // Comparing the two, without regard to case, lets just one spelling through for each choice.
  const std::string canonical = imagefile::BuildFileName(*choice);
  if (Lower(canonical) != Lower(name))
    throw Refusal(fmt::format("{}: the maker writes this choice as {}", name, canonical));
  return *choice;
}

}  // namespace forge
