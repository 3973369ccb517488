// glyforge info: what a file's name records, as the maker's analysis shows it, and a check of
// the file against its name (memory-image header, length, every slot's image header), so that
// a folder of files can be checked in one command: the status is 1 when any file is wrong.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "forge/forge.h"
#include "imagefile/colours.h"
#include "imagefile/file_layout.h"
#include "imagefile/ranges.h"

namespace forge {
namespace {

// A number for which ColourName returns an empty string is still printed, marked as no colour, so
// the list has one entry per layer.
std::string ColourText(int colour) {
  const std::string_view name = imagefile::ColourName(colour);
  return name.empty() ? fmt::format("{} (no colour)", colour) : fmt::format("{} {}", colour, name);
}

// The middle lines need only the name, so a missing or damaged file still gets them. A name that
// ReadFileName cannot parse leaves choice and layout unset, and then just the path and the check
// line appear.
void PrintText(const LoadedFile& r, std::ostream& out) {
  out << Escaped(r.path) << '\n';
  if (r.choice && r.layout) {
    const imagefile::ModeEntry& mode = *imagefile::FindMode(r.choice->modeCode);
    std::string colours;
    // LayerColoursOf gives a fixed colour for modes that take none: 15 for mode code 2, otherwise
    // 7.
    for (const int c : LayerColoursOf(*r.choice))
      colours += (colours.empty() ? "" : ", ") + ColourText(c);
    out << fmt::format("  mode        SCREEN {} ({} text rows), code {}\n", mode.analysisLabel,
                       TextRows(mode), mode.code);
    out << fmt::format("  characters  {} ({} per layer)\n", RunsText(r.choice->ranges),
                       r.layout->charCount);
    out << fmt::format("  colours     {}\n", colours);
    out << fmt::format("  box         {} x {} pixels, {} words per image\n", mode.BoxWidth(),
                       mode.BoxHeight(), r.layout->imageWords);
    out << fmt::format("  slots       {} per layer, {} layer{}, {} words each\n",
                       r.layout->charCount, r.layout->layers, r.layout->layers == 1 ? "" : "s",
                       r.layout->slotWords);
    // This is the length the name promises, not the length on disk; a file of the wrong length
    // shows up in the check line.
    out << fmt::format("  size        {} bytes\n", r.layout->FileBytes());
  }
  out << "  check       " << (r.fault.empty() ? std::string("good") : Escaped(r.fault)) << '\n';
}

nlohmann::json JsonOf(const LoadedFile& r) {
  nlohmann::json j;
  j["file"] = r.path;
  j["good"] = r.fault.empty();
  // A sound file gets null rather than an empty string.
  j["fault"] = r.fault.empty() ? nlohmann::json(nullptr) : nlohmann::json(r.fault);
  if (r.wrongPixel) {
    const imagefile::PixelFault& w = *r.wrongPixel;
    nlohmann::json wrong = {{"layer", w.layer},
                            {"slot", w.slot},
                            {"character", w.character},
                            {"expected", w.expected},
                            {"padding", w.padding}};
    // A fault is located either by word or by x and y, never both; a negative word means the pixel
    // position is the one to report.
    if (w.word >= 0)
      wrong["word"] = w.word;
    else
      wrong.update({{"x", w.x}, {"y", w.y}});
    if (!w.padding) wrong["found"] = w.found;
    j["wrong"] = wrong;
  }
  // Without a parsed name the object ends here, so readers must expect the keys below to be
  // absent.
  if (!r.choice || !r.layout) return j;
  const imagefile::ModeEntry& mode = *imagefile::FindMode(r.choice->modeCode);
  // The code is a char, which the JSON library would store as a number; the one-letter string
  // keeps it a letter.
  j["mode"] = {{"code", std::string(1, mode.code)},
               {"screen", mode.screen},
               {"textRows", TextRows(mode)},
               {"label", std::string(mode.analysisLabel)}};
  std::vector<int> ranges;
  for (int n = 1; n <= imagefile::kRangeCount; ++n)
    if (r.choice->ranges[static_cast<std::size_t>(n)]) ranges.push_back(n);
  j["ranges"] = ranges;
  nlohmann::json runs = nlohmann::json::array();
  // Each run is a [low, high] pair, so 176-223 becomes [176, 223] and a single character n becomes
  // [n, n].
  for (const imagefile::ValueRun& run : imagefile::ValueRuns(r.choice->ranges))
    runs.push_back({run.low, run.high});
  j["runs"] = runs;
  nlohmann::json colours = nlohmann::json::array();
  for (const int c : LayerColoursOf(*r.choice))
    colours.push_back({{"number", c}, {"name", std::string(imagefile::ColourName(c))}});
  j["colours"] = colours;
  j["box"] = {{"width", mode.BoxWidth()}, {"height", mode.BoxHeight()}};
  j["imageWords"] = r.layout->imageWords;
  j["slotWords"] = r.layout->slotWords;
  j["slots"] = r.layout->charCount;
  j["layers"] = r.layout->layers;
  j["size"] = r.layout->FileBytes();
  // Stays 0 when the file is missing or not a regular file, while size still holds the promised
  // length.
  j["sizeOnDisk"] = r.size;
  return j;
}

}  // namespace

int RunInfo(const InfoRequest& request, Streams io) {
  if (request.files.empty()) throw Refusal("no file to look at: give FILE.AGI...");
  // One faulty file sets the status for the whole run, and later sound files do not reset it; the
  // remaining files are still checked.
  int status = kDone;
  nlohmann::json all = nlohmann::json::array();
  for (const std::filesystem::path& file : request.files) {
    const LoadedFile report = LoadImageFile(file);
    if (!report.fault.empty()) {
      status = kFailed;
      io.err << "glyforge: " << Escaped(report.path) << ": " << Escaped(report.fault) << '\n';
    }
    if (request.json)
      all.push_back(JsonOf(report));
    else
      PrintText(report, io.out);
  }
  // Written once after the loop, so the output is a single array even for one file.
  if (request.json) io.out << all.dump(2) << '\n';
  return status;
}

}  // namespace forge
