// The review of a picked file: its analysis, the question whether to show it, and the images
// themselves in the file's own graphics mode, one screen per colour layer. The file is read
// through the validated BLOAD into an array sized from its name; a file that is missing,
// foreign, damaged or of another size than its name promises is reported and not drawn.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "imagefile/file_check.h"
#include "imagefile/mode_table.h"
#include "maker/maker.h"

namespace maker {
namespace {

constexpr int kImagesPerRow = 32;
constexpr int kImageStepX = 10;
constexpr int kImageStepY = 18;
constexpr int kFirstImageX = 160;
constexpr int kFirstImageY = 32;
constexpr int kPromptColumn = 66;
constexpr std::string_view kPressAnyKey = "Press any key.";
constexpr std::string_view kOneMoment = "One moment, please.";
constexpr int kMessageRow = 12;

using imagefile::FileFault;

std::string FaultMessage(std::string_view name, FileFault fault) {
  return std::string(name) + " " + std::string(imagefile::FaultText(fault)) + "  Press any key.";
}

// The message centred on the message row, a tone, a key.
void ReportFault(Maker& m, std::string_view name, FileFault fault) {
  auto& pc = m.pc;
  const std::string text = FaultMessage(name, fault);
  pc.Locate(kMessageRow, std::max(1, 40 - static_cast<int>(text.size()) / 2));
  pc.Print(text);
  pc.Drain();
  AlertTone(m);
  pc.WaitKey();
}

void ReleaseDecodedTables(Manage& g) {
  g.decodedRanges = {};
  g.decodedColours = {};
}

void ReturnToTextMode(pc::Machine& pc) {
  pc.Screen(0);
  pc.Width(80, 25);
}

bool Decoded(const Manage& g) {
  return g.decodedRanges.size() == 9 && g.decodedColours.size() == 16;
}

// Loads the file into imageArray; what is wrong with it when it cannot be shown.
std::optional<FileFault> LoadImages(Maker& m, const imagefile::ModeEntry& mode) {
  Create& c = m.create;
  imagefile::FileLayout layout;
  layout.slotWords = c.imageLastWord + 1;
  layout.imageWords = imagefile::ImageWords(mode);
  layout.charCount = std::max(c.charCount, 0);
  layout.layers = std::max(c.colourCount, 0);
  c.imageArray.assign(layout.BodyWords(), 0);
  base::BloadResult loaded;
  try {
    loaded = m.pc.Bload(DiskFileName(c.currentFileName), std::span<std::int16_t>(c.imageArray));
  } catch (const base::BasicError& e) {
    return imagefile::FaultOfError(e.number());
  }
  return imagefile::CheckLoadedBody(loaded, c.imageArray, layout, mode).fault;
}

// One layer's screen: the title, every image, and the key that ends it.
void ShowLayer(Maker& m, int layer) {
  auto& pc = m.pc;
  Create& c = m.create;
  const Manage& g = m.manage;
  c.drawColour = g.decodedColours[static_cast<std::size_t>(layer)].colourNumber;
  SetDrawColour(m, true);  // a name coding no colour shows one layer titled "Color 0"

  const std::size_t slotWords = static_cast<std::size_t>(c.imageLastWord) + 1;
  int k = 0;
  int y = kFirstImageY;
  for (int r = 1; r <= g.runCount; ++r) {
    const std::string& run = g.decodedRanges[static_cast<std::size_t>(r)].runText;
    const int lo = std::stoi(run.substr(0, 3));
    const int hi = std::stoi(run.substr(6, 3));
    for (int v = lo; v <= hi; ++v, ++k) {
      const int x = (k % kImagesPerRow) * kImageStepX + kFirstImageX;
      y = (k / kImagesPerRow) * kImageStepY + kFirstImageY;
      const std::size_t slot = static_cast<std::size_t>((layer - 1) * c.charCount + k) * slotWords;
      pc.Put(x, y, c.imageArray, slot, pc::Verb::Pset);
    }
  }
  // The prompt stands below the last row of images, in text rows of the mode's cell height.
  const int row =
      static_cast<int>(std::nearbyint(static_cast<double>(y + 32) / std::max(c.cellHeight, 1)));
  pc.Locate(row, kPromptColumn);
  pc.Print(kPressAnyKey);
  pc.Drain();
  pc.WaitKey();
  pc.Locate(row, kPromptColumn);
  pc.Print(std::string(kPressAnyKey.size(), ' '));
}

}  // namespace

std::string DiskFileName(std::string_view fileName) {
  std::string name;
  for (char ch : fileName)
    if (ch != ' ') name += ch;
  return name;
}

void ShowFileImages(Maker& m) {
  auto& pc = m.pc;
  Create& c = m.create;
  Manage& g = m.manage;
  const std::string& name = c.currentFileName;
  const imagefile::ModeEntry* mode = name.size() > 2 ? imagefile::FindMode(name[2]) : nullptr;
  if (mode == nullptr || !Decoded(g)) {  // nothing to enter: the name promises no images
    pc.Cls();
    ReportFault(m, name, mode == nullptr ? FileFault::NoMode : FileFault::Foreign);
    ReleaseDecodedTables(g);
    ReturnToTextMode(pc);
    return;
  }
  EnterImageMode(m);
  if (!m.shell.proceed) {
    ReleaseDecodedTables(g);
    // A mode entered whose text height was then refused must not leave the menu to be
    // drawn on a graphics screen.
    if (pc.display().Graphics()) ReturnToTextMode(pc);
    return;
  }
  pc.Locate(kMessageRow, 31);
  pc.Print(kOneMoment);
  const std::optional<FileFault> fault = LoadImages(m, *mode);
  pc.Locate(kMessageRow, 31);
  pc.Print(std::string(kOneMoment.size(), ' '));
  if (fault)
    ReportFault(m, name, *fault);
  else
    for (int layer = 1; layer <= c.colourCount; ++layer) ShowLayer(m, layer);
  c.imageArray = {};
  ReleaseDecodedTables(g);
  ReturnToTextMode(pc);
}

void ReviewFile(Maker& m) {
  auto& pc = m.pc;
  Manage& g = m.manage;
  pc.Color(11, 1);
  pc.Cls();
  const std::string name = FileNameAt(g, g.selectedEntry);
  AnalyseFileName(m, 1, name);
  m.create.currentFileName = name;
  pc.Locate(25, 1);
  if (AskYesNo(m, "Display the contents of this file? (Y/N) ")) ShowFileImages(m);
  if (g.deleteReview) {
    g.deleteReview = false;
    pc.Color(7, 1);
    pc.Cls();
    AnalyseFileName(m, 1, name);
    pc.Color(15);
  }
  ReleaseDecodedTables(g);
}

}  // namespace maker
