// The capture: every chosen character printed in the top-left text cell and that cell taken
// with GET into its image slot. The words after each image, to the slot's end, stay zero.
#include "imagefile/file_layout.h"
#include "imagefile/ranges.h"
#include "maker/maker.h"

namespace maker {

// Draws each character of a file on the PC's screen and collects the images into one body of
// words. CaptureSlots fills one layer; CaptureColourLayer runs it for the maker's current choice,
// and CaptureImageBody runs it once per layer for a given set of contents, which MakeImageFile
// then saves under the matching name. The screen mode and colour have to be set before
// CaptureSlots, since it sets neither.
void CaptureSlots(pc::Machine& pc, const imagefile::ModeEntry& mode,
                  const imagefile::RangeSet& ranges, std::span<std::int16_t> array,
                  std::size_t layerStart) {
  std::size_t slotStart = layerStart;
  char shown[2] = {' ', '\0'};
  for (const std::uint8_t value : imagefile::SlotValues(ranges)) {
    shown[0] = static_cast<char>(imagefile::ShownAs(value));
    // Printing moves the cursor, so it goes back before each character to the cell that Get reads.
    pc.Locate(1, 1);
    pc.PrintLine(std::string_view(shown, 1));
    pc.Get(0, 0, mode.boxRight, mode.boxBottom, array, slotStart);
    slotStart += static_cast<std::size_t>(mode.SlotWords());
  }
}

void CaptureColourLayer(Maker& m, int layer) {
  Create& c = m.create;
  SetDrawColour(m, false);
  const imagefile::ModeEntry& mode = imagefile::ModeAtRow(c.selectedModeRow);
  const std::size_t layerWords =
      static_cast<std::size_t>(mode.SlotWords()) * static_cast<std::size_t>(c.charCount);
  // The offset fits only while `c.charCount` equals the number of slots CaptureSlots fills for
  // these ranges.
  CaptureSlots(m.pc, mode, c.rangeChosen[static_cast<std::size_t>(c.selectedModeRow)], c.imageArray,
               static_cast<std::size_t>(layer) * layerWords);
}

std::vector<std::int16_t> CaptureImageBody(pc::Machine& pc,
                                           const imagefile::NameContents& contents) {
  const imagefile::ModeEntry* mode = imagefile::FindMode(contents.modeCode);
  const std::optional<imagefile::FileLayout> layout = imagefile::LayoutOf(contents);
  if (mode == nullptr || !layout) return {};
  pc.Screen(mode->screen);
  if (mode->textRows != 0) pc.Width(80, mode->textRows);
  // Starts as zeros because the captures leave gaps: a slot of mode 'C' has 63 words and its image
  // 34.
  std::vector<std::int16_t> body(layout->BodyWords(), 0);
  const std::vector<int> colours =
      mode->TakesColours() ? imagefile::LayerColours(contents.colours) : std::vector<int>{};
  if (colours.size() > 1) {
    for (std::size_t layer = 0; layer < colours.size(); ++layer) {
      SetCaptureColour(pc, mode->screen, colours[layer]);
      // In mode '9' with range 2 alone, 96 slots of 30 words put layer 1 at word 2880.
      CaptureSlots(pc, *mode, contents.ranges, body, layout->SlotStart(static_cast<int>(layer), 0));
    }
  } else {
    if (colours.size() == 1) SetCaptureColour(pc, mode->screen, colours.front());
    CaptureSlots(pc, *mode, contents.ranges, body, 0);
  }
  pc.Screen(0);
  pc.Width(80, 25);
  return body;
}

std::string MakeImageFile(pc::Machine& pc, const imagefile::NameContents& contents) {
  const std::vector<std::int16_t> body = CaptureImageBody(pc, contents);
  std::string name = imagefile::BuildFileName(contents);
  pc.Bsave(name, body, body.size() * 2, imagefile::kBodySegment, imagefile::kBodyOffset);
  return name;
}

}  // namespace maker
