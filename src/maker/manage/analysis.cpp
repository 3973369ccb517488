// The analysis of an image file's name: the name alone records the mode, the ranges of
// character values and the colours, so it is read back into the tables the review draws
// from, and on request printed as the analysis screen with the file's listed date and size.
#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include <fmt/format.h>

#include "imagefile/colours.h"
#include "imagefile/file_name.h"
#include "imagefile/mode_table.h"
#include "imagefile/ranges.h"
#include "maker/maker.h"

namespace maker {
namespace {

constexpr int kRanges = 8;  // the space counts as a range of its own here
constexpr int kColours = 15;
constexpr std::size_t kNameLength = 12;
constexpr std::size_t kColourNameWidth = 20;

// Low value in characters 1 to 3, high value in 7 to 9; index 1 to 8.
constexpr std::array<std::string_view, kRanges + 1> kRangeLabels = {
    "",          "  0 -  31", " 32 -  32", " 33 - 127", "128 - 167",
    "168 - 175", "176 - 223", "224 - 235", "236 - 255"};
constexpr std::string_view kLoneSpaceRun = " 32 -  32";

struct ModeTexts {
  std::string_view label;  // empty for a code no mode has
  int boxWidth = 8;
  int boxHeight = 8;
};

ModeTexts ModeTextsOf(char code) {
  ModeTexts texts;
  for (const imagefile::ModeEntry& e : imagefile::kModeTable)
    if (e.code == code) {
      texts.label = e.analysisLabel;
      texts.boxWidth = e.BoxWidth();
      texts.boxHeight = e.BoxHeight();
    }
  return texts;
}

// ---- the notes that stand in place of colour names ----

struct NoteGroup {
  std::optional<int> foreground;  // nullopt: the caller's current colour
  bool oneRowUp = false;          // starts on the row the previous group ended on
  std::span<const std::string_view> texts;
};

constexpr std::array<std::string_view, 4> kCgaLead = {"High-intensity white",
                                                      "(COLOR 15) foreground", "for CGA.", ""};
constexpr std::array<std::string_view, 6> kCgaPalette = {
    "Also supports EGA or", "VGA in any foreground", "color, 1 through 15,",
    "through the use of",   "PALETTE statements at", "the time of display."};
constexpr std::array<NoteGroup, 2> kCgaNotes = {{
    {std::nullopt, false, kCgaLead},
    {7, false, kCgaPalette},
}};

constexpr std::array<std::string_view, 3> kHerculesLead = {"White (COLOR 7) for a",
                                                           "Hercules display adapter.", ""};
constexpr std::array<std::string_view, 1> kHerculesDriver = {"Display driver MSHERC.COM"};
constexpr std::array<std::string_view, 1> kHerculesBefore = {"                  BEFORE"};
constexpr std::array<std::string_view, 4> kHerculesRest = {
    "must be installed", "loading a QuickBASIC program", "that uses the adapter in its",
    "graphics mode."};
constexpr std::array<NoteGroup, 4> kHerculesNotes = {{
    {std::nullopt, false, kHerculesLead},
    {7, false, kHerculesDriver},
    {11, false, kHerculesBefore},  // BEFORE stands out at the end of "must be installed"
    {7, true, kHerculesRest},
}};

constexpr int kNoteColumn = 47;
constexpr int kNotesEndColour = 11;

// Each text at the note column of the current row, then a line end.
void PrintNoteLines(pc::Machine& pc, std::span<const std::string_view> texts) {
  for (std::string_view text : texts) {
    pc.Locate(pc.Csrlin(), kNoteColumn);
    pc.PrintLine(text);
  }
}

void PrintNotes(pc::Machine& pc, std::span<const NoteGroup> groups) {
  for (const NoteGroup& group : groups) {
    if (group.foreground) pc.Color(*group.foreground);
    if (group.oneRowUp) pc.Locate(pc.Csrlin() - 1, 1);
    PrintNoteLines(pc, group.texts);
  }
  pc.Color(kNotesEndColour);
}

// ---- decoding ----

// The space is a range of its own here, index 2, chosen in every file; the scheme's ranges
// 1 to 7 stand at indexes 1 and 3 to 8.
constexpr std::size_t kSpaceRange = 2;

void DecodeRanges(Manage& g, const imagefile::NameContents& contents) {
  g.decodedRanges.assign(kRanges + 1, DecodedRange{});
  for (std::size_t r = 1; r <= kRanges; ++r) {
    DecodedRange& range = g.decodedRanges[r];
    range.rangeText = std::string(kRangeLabels[r]);
    range.chosen = r == kSpaceRange || contents.ranges[r < kSpaceRange ? r : r - 1];
  }
}

// The runs of adjacent chosen ranges, each as "lo - hi" in the labels' three-digit fields;
// returns the characters they hold.
int FindRuns(Manage& g, const imagefile::RangeSet& ranges) {
  g.runCount = 0;
  int characters = 0;
  for (const imagefile::ValueRun& run : imagefile::ValueRuns(ranges)) {
    ++g.runCount;
    g.decodedRanges[static_cast<std::size_t>(g.runCount)].runText =
        fmt::format("{:>3} - {:>3}", run.low, run.high);
    characters += run.high - run.low + 1;
  }
  return characters;
}

// The chosen colours, numbered in order; "CGA" and "HRC" name one colour and no colour mode.
void DecodeColours(Manage& g, Create& c, const imagefile::NameContents& contents,
                   std::string_view name) {
  g.decodedColours.assign(kColours + 1, DecodedColour{});
  for (int n = 1; n <= kColours; ++n)
    g.decodedColours[static_cast<std::size_t>(n)].colourName =
        Fixed(imagefile::ColourName(n), kColourNameWidth);
  auto colour = [&g](int n) -> DecodedColour& {
    return g.decodedColours[static_cast<std::size_t>(n)];
  };
  const std::string_view code = name.substr(5, 3);
  c.colourMode = code != "CGA" && code != "HRC";
  c.colourCount = 0;
  for (int n = 1; n <= kColours; ++n) {
    colour(n).chosen = contents.colours[static_cast<std::size_t>(n)];
    if (colour(n).chosen) colour(++c.colourCount).colourNumber = n;
  }
  c.colourCount = std::max(c.colourCount, 1);
}

// ---- printing ----

std::string LeftTrimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  return std::string(first == std::string_view::npos ? std::string_view{} : text.substr(first));
}

std::string Repeat(char c, std::size_t count) { return std::string(count, c); }

void PrintHeading(Maker& m, int headingRow, std::string_view name) {
  auto& pc = m.pc;
  const FileEntry* entry = EntryAt(m.manage, m.manage.selectedEntry);
  const std::string date = entry ? LeftTrimmed(entry->fileDate) : std::string();
  pc.Locate(headingRow, 17);
  pc.PrintLine("Contents of file " + std::string(name) + " dated " + date);
  pc.Locate(headingRow + 1, 7);
  pc.PrintLine(Repeat('\xC4', 65));  // ─
  pc.Locate(headingRow + 2, 7);
  pc.PrintLine("    ASCII VALUES                             IN COLORS");
  pc.Locate(headingRow + 3, 7);
  pc.PrintLine("    " + Repeat('\xC4', 12) + Repeat(' ', 23) + Repeat('\xC4', 22));
}

// The runs down column 13 from the current row; returns the row of the last one.
int PrintRuns(Maker& m) {
  auto& pc = m.pc;
  for (int r = 1; r <= m.manage.runCount; ++r) {
    const std::string& run = m.manage.decodedRanges[static_cast<std::size_t>(r)].runText;
    pc.Locate(pc.Pos() > 13 ? pc.Csrlin() + 1 : pc.Csrlin(), 13);
    pc.Print(run == kLoneSpaceRun ? std::string_view(" 32") : std::string_view(run));
  }
  return pc.Csrlin();
}

void PrintColourColumn(Maker& m, int headingRow, std::string_view name) {
  auto& pc = m.pc;
  pc.Locate(headingRow + 4, 1);
  const std::string_view code = name.substr(5, 3);
  if (code == "CGA") return PrintNotes(pc, kCgaNotes);
  if (code == "HRC") return PrintNotes(pc, kHerculesNotes);
  for (int n = 1; n <= kColours; ++n) {
    const DecodedColour& colour = m.manage.decodedColours[static_cast<std::size_t>(n)];
    if (!colour.chosen) continue;
    pc.Locate(pc.Csrlin(), kNoteColumn);
    pc.PrintLine(colour.colourName);
  }
}

void PrintSummary(Maker& m, int lastRunRow, const ModeTexts& mode) {
  auto& pc = m.pc;
  const FileEntry* entry = EntryAt(m.manage, m.manage.selectedEntry);
  const std::string rule = Repeat('\xC4', 24);  // ─
  struct Line {
    int column;  // 0: a blank line
    std::string text;
  };
  const std::array<Line, 11> lines = {{
      {7, "THIS FILE WAS BSAVEd IN"},
      {7, rule},
      {8, "mode SCREEN " + std::string(mode.label)},
      {0, ""},
      {7, "CHARACTER BOX (X by Y)"},
      {7, rule},
      {8, std::to_string(mode.boxWidth) + " x " + std::to_string(mode.boxHeight) + " pixels"},
      {0, ""},
      {7, "FILE SIZE"},
      {7, rule},
      {8, std::to_string(entry ? entry->fileSize : 0) + " bytes"},
  }};
  pc.Locate(lastRunRow + 2, 1);
  for (const Line& line : lines) {
    if (line.column > 0) pc.Locate(pc.Csrlin(), line.column);
    pc.PrintLine(line.text);
  }
}

bool IsImageFileName(std::string_view name) {
  return name.size() >= 6 && name.substr(0, 2) == "QB" && name.substr(name.size() - 4) == ".AGI";
}

}  // namespace

const FileEntry* EntryAt(const Manage& g, int position) {
  const int count = FileCount(g);
  if (position < 1 || position > count || static_cast<std::size_t>(count) >= g.fileList.size())
    return nullptr;
  const int index = g.fileList[static_cast<std::size_t>(position)].order;
  if (index < 1 || index > count) return nullptr;
  return &g.fileList[static_cast<std::size_t>(index)];
}

bool DecodeFileName(Manage& g, Create& c, std::string_view fileName) {
  if (!IsImageFileName(fileName)) return false;
  const std::string name = Fixed(fileName, kNameLength);  // every character read is there
  const imagefile::NameContents contents = imagefile::ReadNameDigits(name);
  DecodeRanges(g, contents);
  c.charCount = FindRuns(g, contents.ranges);
  DecodeColours(g, c, contents, name);
  return true;
}

void AnalyseFileName(Maker& m, int headingRow, const std::string& fileName) {
  if (!DecodeFileName(m.manage, m.create, fileName)) return;
  if (headingRow <= 0) return;
  const std::string name = Fixed(fileName, kNameLength);
  const ModeTexts mode = ModeTextsOf(name[2]);
  PrintHeading(m, headingRow, fileName);
  m.pc.Locate(headingRow + 4, 1);
  const int lastRunRow = PrintRuns(m);
  PrintColourColumn(m, headingRow, name);
  PrintSummary(m, lastRunRow, mode);
}

}  // namespace maker
