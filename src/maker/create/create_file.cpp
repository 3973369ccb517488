// Creating the file of a confirmed choice: the capture of every layer, the write, the size
// message, the new entry in the list of files and the offer to review it. A write that fails
// is reported and leaves the list and any earlier file of that name as they were.
#include <fmt/format.h>

#include "imagefile/file_layout.h"
#include "maker/maker.h"
#include "maker/manage/listing.h"

namespace maker {
namespace {

void ShowCreatingLine(Maker& m) {
  auto& pc = m.pc;
  pc.Locate(1, 3);
  // a left-pointing triangle (◄) and a double rule (═══)
  pc.Print("\x11\xCD\xCD\xCD Creating file " + m.create.currentFileName + ".");
  pc.Locate(1, 65);
  pc.Print("mode SCREEN " + m.shell.modeNumberText + ".");
}

// Every layer of the file into imageArray, in ascending colour number.
void CaptureLayers(Maker& m, const imagefile::FileLayout& layout) {
  Create& c = m.create;
  c.imageArray.assign(layout.BodyWords(), 0);
  const imagefile::NameContents choice = CurrentChoice(m);
  if (c.colourCount > 1) {
    int layer = 0;
    for (const int n : imagefile::LayerColours(choice.colours)) {
      c.drawColour = n;
      CaptureColourLayer(m, layer++);
    }
    return;
  }
  if (c.colourMode) {
    const std::vector<int> colours = imagefile::LayerColours(choice.colours);
    if (!colours.empty()) c.drawColour = colours.front();
  }
  CaptureColourLayer(m, 0);
}

// DATE$ "mm-dd-yyyy" as the listing shows it: "mm-dd-yy" with a leading 0 of the month blank.
std::string ListingDate(const std::string& date) {
  if (date.size() < 10) return std::string(8, ' ');
  std::string shown = date.substr(0, 6) + date.substr(8, 2);
  if (shown[0] == '0') shown[0] = ' ';
  return shown;
}

// The new file's entry in the list: a file written over a listed one of the same name takes
// over that entry's size and date, so the list never shows the size of the file it replaced.
void AddToFileList(Maker& m, std::int32_t fileSize) {
  Manage& g = m.manage;
  if (!g.fileListReady) return;
  const std::string shortName = m.create.currentFileName.substr(2, 6);
  const std::string date = ListingDate(m.pc.Date());
  const int count = FileCount(g);
  for (int i = 1; i <= count && static_cast<std::size_t>(i) < g.fileList.size(); ++i) {
    FileEntry& listed = g.fileList[static_cast<std::size_t>(i)];
    if (listed.nameCode != shortName) continue;
    listed.fileSize = fileSize;
    listed.fileDate = date;
    return;
  }
  if (count >= kFileListCapacity) return;
  g.fileList.resize(static_cast<std::size_t>(count) + 2);
  FileEntry& entry = g.fileList[static_cast<std::size_t>(count) + 1];
  entry.nameCode = shortName;
  entry.fileSize = fileSize;
  entry.fileDate = date;
  g.fileList[0].order = static_cast<std::int16_t>(count + 1);
  SortFileList(g);
}

void ReportWriteFailure(Maker& m, const base::BasicError& error) {
  auto& pc = m.pc;
  pc.Locate(1, 1);
  pc.Print(fmt::format("Unable to write file {}: {}.", m.create.currentFileName,
                       base::ErrorMessage(error.number())));
  pc.Locate(3, 1);
  pc.Print("Any earlier file of that name is unchanged.  Press any key.");
  pc.Drain();
  AlertTone(m);
  pc.WaitKey();
}

}  // namespace

void CreateImageFile(Maker& m, std::int16_t& flag) {
  auto& pc = m.pc;
  Create& c = m.create;
  ShowCreatingLine(m);
  const imagefile::NameContents choice = CurrentChoice(m);
  c.charCount = imagefile::CharCount(choice.ranges);
  c.colourCount = c.colourMode ? ChosenColourCount(c) : 0;
  imagefile::FileLayout layout = *imagefile::LayoutOf(choice);
  layout.layers = c.colourCount > 1 ? c.colourCount : 1;

  CaptureLayers(m, layout);
  std::optional<base::BasicError> failure;
  try {
    pc.Bsave(c.currentFileName, c.imageArray, layout.BodyBytes(), imagefile::kBodySegment,
             imagefile::kBodyOffset);
  } catch (const base::BasicError& error) {
    failure = error;
  }
  c.imageArray = {};
  pc.Screen(0);
  pc.Width(80, 25);
  pc.Color(15, 0);

  if (failure) {
    ReportWriteFailure(m, *failure);
  } else {
    const auto fileSize = static_cast<std::int32_t>(layout.FileBytes());
    pc.Locate(1, 1);
    pc.Print(fmt::format("{}-byte file {} has been created.", fileSize, c.currentFileName));
    AddToFileList(m, fileSize);
    pc.Locate(3, 1);
    if (AskYesNo(m, "Review the file?  (Y/N) "))
      m.shell.reviewRequested = true;
    else
      flag = -1;
  }
  c.colourChosen = {};
}

}  // namespace maker
