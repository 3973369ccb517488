// A file's characters edited one shape at a time: each shape drawn on the mode's own screen in
// every layer's colour and taken with GET into the layer's slot, as import reads a sheet back.
#include "forge/glyph_edit.h"

#include <algorithm>
#include <stdexcept>

#include "forge/sheet_pixels.h"
#include "maker/maker.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace forge {
namespace {

// The PC the font's shapes are captured on: it shows nothing, takes no keys and sounds
// nothing, since the capture does none of that.
class CaptureHost : public pc::Host {
 public:
  void Present(const pc::Display& /*display*/) override {}
  // Returns at once whatever wait is asked for, so a caller polling for a key gets none and is
  // never held up here.
  std::optional<pc::Key> Poll(double /*maxWait*/) override { return std::nullopt; }
  // The clock stands still at 0; a wait measured by it would not end, so this host suits only work
  // that needs no time to pass.
  double Now() override { return 0; }
  void Tone(double /*hz*/, double /*seconds*/) override {}
  void Suspend() override {}
  void Resume() override {}
  bool Simulated() const override { return true; }
};

pc::Display ModeScreen(const imagefile::ModeEntry& mode) {
  pc::Display screen;
  pc::InitDisplay(screen, pc::Adapter::All);
  pc::SetScreen(screen, mode.screen);
  return screen;
}

// The shape the slot starting at word `start` of `body` holds.
Shape ShapeAt(pc::Display& screen, std::span<const std::int16_t> body, std::size_t start, int width,
              int height) {
  // PSET replaces what the box held, so one screen serves shape after shape without being cleared
  // between them.
  pc::PutImage(screen, 0, 0, body, start, pc::Verb::Pset);
  Shape shape;
  shape.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // Any attribute but 0 counts as set, so the layer's colour drops out: a row of 0, 4, 4, 0 gives
  // 0, 1, 1, 0. SetShape reads its pixels in this same row order.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) shape.push_back(pc::PixelAt(screen, x, y) != 0 ? 1 : 0);
  return shape;
}

// Slots count from 0: a file of 96 characters takes 0 to 95.
void CheckSlot(const EditedFile& file, int slot) {
  if (slot < 0 || slot >= file.layout.charCount)
    throw std::invalid_argument("no such character in the file");
}

}  // namespace

EditedFile OpenForEdit(const std::string& name, std::string_view bytes) {
  const LoadedFile loaded = LoadImageBytes(name, bytes);
  // Must come before the choice is dereferenced below, since a name that cannot be read leaves it
  // empty and sets a fault.
  if (!loaded.fault.empty()) throw Failure(loaded.fault);
  const imagefile::ModeEntry& mode = *imagefile::FindMode(loaded.choice->modeCode);
  EditedFile file;
  file.choice = *loaded.choice;
  file.name = imagefile::BuildFileName(file.choice);
  file.layout = *loaded.layout;
  file.width = mode.BoxWidth();
  file.height = mode.BoxHeight();
  file.pixelAspect = PixelAspect(mode);
  file.values = imagefile::SlotValues(file.choice.ranges);
  file.layerColours = LayerColoursOf(file.choice);
  file.screen = ModeScreen(mode);
  // Inks and RGB values are appended in step with the colours, so one layer number indexes all
  // three lists.
  for (const int colour : file.layerColours) {
    const int ink = InkAttribute(mode, colour);
    file.layerInks.push_back(ink);
    // The mask keeps the index within 0 to 15; an ink of 17 would look up entry 1.
    file.layerRgb.push_back(file.screen.rgb[static_cast<std::size_t>(ink & 15)]);
  }
  file.original.assign(bytes);
  file.openedBody = loaded.body;
  file.body = loaded.body;
  return file;
}

// The file is not const because its screen is drawn on; the words stay as they are.
Shape ShapeOf(EditedFile& file, int slot) {
  CheckSlot(file, slot);
  return ShapeAt(file.screen, file.body, file.layout.SlotStart(0, slot), file.width, file.height);
}

void SetShape(EditedFile& file, int slot, std::span<const std::uint8_t> shape) {
  CheckSlot(file, slot);
  // The loop below steps through the shape without checking, so its length must be exactly width
  // times height.
  if (shape.size() != static_cast<std::size_t>(file.width) * static_cast<std::size_t>(file.height))
    throw std::invalid_argument("a shape of another size than the file's characters");
  const auto slotWords = static_cast<std::ptrdiff_t>(file.layout.slotWords);
  // Compared with the words as opened, not as last edited, so the way back works after any number
  // of edits.
  const Shape opened = ShapeAt(file.screen, file.openedBody, file.layout.SlotStart(0, slot),
                               file.width, file.height);
  // Bytes are compared as set or clear only: 255 matches 1.
  const bool asOpened =
      std::equal(shape.begin(), shape.end(), opened.begin(), opened.end(),
                 [](std::uint8_t a, std::uint8_t b) { return (a != 0) == (b != 0); });
  for (int layer = 0; layer < file.layout.layers; ++layer) {
    const std::size_t start = file.layout.SlotStart(layer, slot);
    if (asOpened) {
      std::copy_n(file.openedBody.begin() + static_cast<std::ptrdiff_t>(start), slotWords,
                  file.body.begin() + static_cast<std::ptrdiff_t>(start));
      continue;
    }
    const int ink = file.layerInks[static_cast<std::size_t>(layer)];
    std::size_t pixel = 0;
    // Clear pixels are written too, as 0, which wipes what the comparison above or the previous
    // layer left in the box.
    for (int y = 0; y < file.height; ++y)
      for (int x = 0; x < file.width; ++x)
        pc::SetPixel(file.screen, x, y, shape[pixel++] != 0 ? ink : 0);
    // GET's corners are inclusive, hence the minus 1: a box 8 wide runs from 0 to 7. The words
    // land in the slot in place.
    pc::GetImage(file.screen, 0, 0, file.width - 1, file.height - 1, file.body, start);
  }
}

std::string FileBytes(const EditedFile& file) {
  // Decided by the words themselves, not by a changed flag, so an edit later undone still returns
  // the original bytes.
  if (file.body == file.openedBody) return file.original;
  return ImageFileBytes(file.body);
}

std::vector<Shape> FontShapes(const imagefile::NameContents& choice) {
  const imagefile::ModeEntry& mode = *imagefile::FindMode(choice.modeCode);
  // Taken from the full choice while the capture holds one layer, so this relies on layer 0's
  // slots starting at the same words in both.
  const imagefile::FileLayout layout = *imagefile::LayoutOf(choice);
  // One layer is enough: every layer of a capture holds the same shapes.
  imagefile::NameContents oneLayer = choice;
  const std::vector<int> colours = imagefile::LayerColours(choice.colours);
  // With colours 2 and 5 chosen, only the first listed is kept; a choice of one colour or none
  // passes unchanged.
  if (colours.size() > 1) {
    oneLayer.colours = {};
    oneLayer.colours[static_cast<std::size_t>(colours.front())] = true;
  }
  // Declared before the machine that refers to it, so that it is destroyed after it.
  CaptureHost host;
  pc::MachineOptions options;
  options.program = "glyforge";
  pc::Machine pc(host, std::move(options));
  const std::vector<std::int16_t> body = maker::CaptureImageBody(pc, oneLayer);
  pc::Display screen = ModeScreen(mode);
  std::vector<Shape> shapes;
  shapes.reserve(static_cast<std::size_t>(layout.charCount));
  for (int slot = 0; slot < layout.charCount; ++slot)
    shapes.push_back(
        ShapeAt(screen, body, layout.SlotStart(0, slot), mode.BoxWidth(), mode.BoxHeight()));
  return shapes;
}

}  // namespace forge
