// A file's characters edited one shape at a time: every layer follows the shape in its own
// colour; the file saved is the one import makes of a sheet painted the same way; a shape set
// back to what the file had gives back the very bytes opened; the font's own shapes are the
// capture's; a file that is not sound is refused with its fault.
#include "forge/glyph_edit.h"

#include <gtest/gtest.h>

#include "forge/sheet_pixels.h"
#include "hosts/headless/headless.h"
#include "imagefile/ranges.h"
#include "maker/maker.h"
#include "support/scenario.h"

namespace forge {
namespace {

namespace fs = std::filesystem;

const fs::path kDisk = fs::path(GLYFORGE_BINARY_DIR) / "disk";

// The file of this name as the maker makes it.
std::string MadeBytes(const std::string& name) {
  hosts::headless::HeadlessHost host;
  pc::Machine pc(host, pc::MachineOptions{});
  return ImageFileBytes(maker::CaptureImageBody(pc, ChoiceOfName(name)));
}

// The slot of character A, or of the middle character in a file without it.
int SlotOfA(const EditedFile& file) {
  const auto at = std::find(file.values.begin(), file.values.end(), 'A');
  return at != file.values.end() ? static_cast<int>(at - file.values.begin())
                                 : file.layout.charCount / 2;
}

// The shape slot `slot` of layer `layer` holds in `bytes`.
Shape LayerShape(const std::string& name, const std::string& bytes, int layer, int slot) {
  const LoadedFile loaded = LoadImageBytes(name, bytes);
  EXPECT_EQ(loaded.fault, "") << name;
  const imagefile::ModeEntry& mode = *imagefile::FindMode(loaded.choice->modeCode);
  pc::Display screen;
  pc::InitDisplay(screen, pc::Adapter::All);
  pc::SetScreen(screen, mode.screen);
  pc::PutImage(screen, 0, 0, loaded.body, loaded.layout->SlotStart(layer, slot), pc::Verb::Pset);
  Shape shape;
  for (int y = 0; y < mode.BoxHeight(); ++y)
    for (int x = 0; x < mode.BoxWidth(); ++x)
      shape.push_back(pc::PixelAt(screen, x, y) != 0 ? 1 : 0);
  return shape;
}

// The sheet of `bytes` with pixel (x, y) of slot `slot` painted in every layer, as a user
// would paint it, read back by import.
std::string ImportOfPainted(const std::string& name, const std::string& bytes, int slot, int x,
                            int y, bool set) {
  const LoadedFile loaded = LoadImageBytes(name, bytes);
  const imagefile::ModeEntry& mode = *imagefile::FindMode(loaded.choice->modeCode);
  pc::Frame sheet = DrawSheet(*loaded.choice, loaded.body, 2);
  const SheetLayout s = LayoutSheet(mode, *loaded.layout, 2);
  pc::Display screen;
  pc::InitDisplay(screen, pc::Adapter::All);
  pc::SetScreen(screen, mode.screen);
  const std::vector<int> colours = LayerColoursOf(*loaded.choice);
  for (int layer = 0; layer < loaded.layout->layers; ++layer) {
    const std::uint32_t ink =
        set ? screen.rgb[static_cast<std::size_t>(
                  InkAttribute(mode, colours[static_cast<std::size_t>(layer)]) & 15)]
            : screen.rgb[0];
    for (int dy = 0; dy < s.pixelHeight; ++dy)
      for (int dx = 0; dx < s.pixelWidth; ++dx) {
        const int px = s.ImageX(slot) + x * s.pixelWidth + dx;
        const int py = s.ImageY(layer, slot) + y * s.pixelHeight + dy;
        sheet.pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(sheet.width) +
                     static_cast<std::size_t>(px)] = ink;
      }
  }
  return ImportSheet(sheet, std::nullopt, {}).bytes;
}

// Demonstration files and files of several layers in every mode.
const char* const kFiles[] = {"QB2V3CGA.AGI", "QB3V3HRC.AGI", "QB9V30G0.AGI", "QBPV3080.AGI",
                              "QBCV3001.AGI", "QBSV3004.AGI", "QBCV3802.AGI", "QBS80700.AGI",
                              "QBPV3V30.AGI", "QB980VVV.AGI"};

class GlyphEdit : public ::testing::TestWithParam<const char*> {
 protected:
  std::string name_ = GetParam();
  std::string bytes_ = MadeBytes(name_);
};

TEST_P(GlyphEdit, OpensWithTheFilesFactsAndTheCapturedShapes) {
  if (fs::exists(kDisk / name_)) {
    EXPECT_EQ(bytes_, support::ReadFile(kDisk / name_)) << "the demonstration file as made";
  }
  EditedFile file = OpenForEdit(name_, bytes_);
  const imagefile::ModeEntry& mode = *imagefile::FindMode(file.choice.modeCode);
  EXPECT_EQ(file.name, name_);
  EXPECT_EQ(file.width, mode.BoxWidth());
  EXPECT_EQ(file.height, mode.BoxHeight());
  EXPECT_EQ(file.values.size(), static_cast<std::size_t>(file.layout.charCount));
  EXPECT_EQ(file.layerRgb.size(), static_cast<std::size_t>(file.layout.layers));
  EXPECT_EQ(FileBytes(file), bytes_);
  // The file was made by the capture, so its shapes are the font's.
  const std::vector<Shape> font = FontShapes(file.choice);
  ASSERT_EQ(font.size(), file.values.size());
  for (int slot = 0; slot < file.layout.charCount; ++slot)
    ASSERT_EQ(ShapeOf(file, slot), font[static_cast<std::size_t>(slot)]) << "slot " << slot;
}

TEST_P(GlyphEdit, OnePixelSetIsThatPixelInEveryLayerAndWhatImportMakes) {
  EditedFile file = OpenForEdit(name_, bytes_);
  const int slot = SlotOfA(file);
  // The first and the last clear pixel of the character.
  const Shape opened = ShapeOf(file, slot);
  const auto first = std::find(opened.begin(), opened.end(), 0);
  const auto last = std::find(opened.rbegin(), opened.rend(), 0);
  ASSERT_NE(first, opened.end());
  for (const std::size_t at :
       {static_cast<std::size_t>(first - opened.begin()),
        opened.size() - 1 - static_cast<std::size_t>(last - opened.rbegin())}) {
    const int x = static_cast<int>(at) % file.width;
    const int y = static_cast<int>(at) / file.width;
    Shape shape = ShapeOf(file, slot);
    ASSERT_EQ(shape[at], 0);
    shape[at] = 1;
    SetShape(file, slot, shape);
    const std::string saved = FileBytes(file);
    EXPECT_EQ(LoadImageBytes(name_, saved).fault, "") << "info calls it good";
    EXPECT_EQ(saved, ImportOfPainted(name_, bytes_, slot, x, y, true));
    for (int layer = 0; layer < file.layout.layers; ++layer) {
      EXPECT_EQ(LayerShape(name_, saved, layer, slot), shape) << "layer " << layer;
      EXPECT_EQ(LayerShape(name_, saved, layer, slot + 1),
                LayerShape(name_, bytes_, layer, slot + 1))
          << "the next character, layer " << layer;
    }
    shape[at] = 0;
    SetShape(file, slot, shape);
    EXPECT_EQ(FileBytes(file), bytes_) << "the pixel cleared again";
  }
}

TEST_P(GlyphEdit, ChangesUndoneInAnyOrderGiveBackTheBytesOpened) {
  EditedFile file = OpenForEdit(name_, bytes_);
  const std::vector<int> slots = {0, SlotOfA(file), file.layout.charCount - 1};
  std::vector<Shape> before;
  for (const int slot : slots) {
    before.push_back(ShapeOf(file, slot));
    Shape inverted = before.back();
    for (std::uint8_t& pixel : inverted) pixel = pixel != 0 ? 0 : 1;
    SetShape(file, slot, inverted);
    EXPECT_EQ(ShapeOf(file, slot), inverted);
  }
  EXPECT_NE(FileBytes(file), bytes_);
  EXPECT_EQ(LoadImageBytes(name_, FileBytes(file)).fault, "");
  for (std::size_t i = slots.size(); i-- > 0;) SetShape(file, slots[i], before[i]);
  EXPECT_EQ(FileBytes(file), bytes_);
}

INSTANTIATE_TEST_SUITE_P(Files, GlyphEdit, ::testing::ValuesIn(kFiles));

// A file whose layers hold different shapes of a character (a sheet painted layer by
// layer): the editor shows the first layer's; an edit gives every layer the one shape, and
// the shape set back gives back the file's own layers.
TEST(GlyphEditLayers, LayersThatDifferComeBackWhenTheShapeDoes) {
  const std::string name = "QBCV3802.AGI";
  const std::string made = MadeBytes(name);
  const LoadedFile loaded = LoadImageBytes(name, made);
  const imagefile::ModeEntry& mode = *imagefile::FindMode('C');
  pc::Frame sheet = DrawSheet(*loaded.choice, loaded.body, 2);
  const SheetLayout s = LayoutSheet(mode, *loaded.layout, 2);
  const int slot = 'A';  // all characters: slot and value agree
  // Pixel (0, 0) of A set in the second layer alone, in its colour.
  const std::uint32_t ink = OpenForEdit(name, made).layerRgb[1];
  for (int dy = 0; dy < s.pixelHeight; ++dy)
    for (int dx = 0; dx < s.pixelWidth; ++dx)
      sheet.pixels[static_cast<std::size_t>(s.ImageY(1, slot) + dy) *
                       static_cast<std::size_t>(sheet.width) +
                   static_cast<std::size_t>(s.ImageX(slot) + dx)] = ink;
  const std::string bytes = ImportSheet(sheet, std::nullopt, {}).bytes;
  ASSERT_NE(LayerShape(name, bytes, 0, slot), LayerShape(name, bytes, 1, slot));

  EditedFile file = OpenForEdit(name, bytes);
  const Shape first = ShapeOf(file, slot);
  EXPECT_EQ(first, LayerShape(name, bytes, 0, slot));
  Shape changed = first;
  changed.back() = 1;
  SetShape(file, slot, changed);
  for (int layer = 0; layer < 2; ++layer)
    EXPECT_EQ(LayerShape(name, FileBytes(file), layer, slot), changed) << "layer " << layer;
  SetShape(file, slot, first);
  EXPECT_EQ(FileBytes(file), bytes);
}

// Files that are not sound open with the fault glyforge info names, and nothing to edit.
TEST(GlyphEditRefused, FilesThatAreNotSoundSayWhy) {
  const std::string good = MadeBytes("QB9V30G0.AGI");
  std::string colour = good;
  colour[7 + 4] = static_cast<char>(0xFF);  // the first image's first row in every plane
  const struct {
    const char* what;
    std::string name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"not an image file's name", "PICTURE.AGI", good, "is not an image file name"},
      {"a choice the maker refuses", "QB2V300G.AGI", good, "is not a name the maker writes"},
      {"short", "QB9V30G0.AGI", good.substr(0, good.size() - 2), "shorter"},
      {"no header", "QB9V30G0.AGI", std::string(good.size(), 'x'), "no memory-image header"},
      {"another name's file", "QB9V300G.AGI", MadeBytes("QBCV300G.AGI"), ""},
      {"a pixel of another colour", "QB9V30G0.AGI", colour, "colour"},
  };
  for (const auto& c : cases) {
    const LoadedFile loaded = LoadImageBytes(c.name, c.bytes);
    ASSERT_NE(loaded.fault, "") << c.what;
    try {
      OpenForEdit(c.name, c.bytes);
      ADD_FAILURE() << c.what << ": opened";
    } catch (const Failure& failure) {
      EXPECT_EQ(std::string(failure.what()), loaded.fault) << c.what;
      EXPECT_NE(std::string(failure.what()).find(c.says), std::string::npos)
          << c.what << ": " << failure.what();
    }
  }
}

TEST(GlyphEditRefused, ASlotOrShapeOfAnotherSizeChangesNothing) {
  const std::string bytes = MadeBytes("QBCV3001.AGI");
  EditedFile file = OpenForEdit("QBCV3001.AGI", bytes);
  const Shape shape(static_cast<std::size_t>(file.width * file.height), 1);
  EXPECT_THROW(SetShape(file, -1, shape), std::invalid_argument);
  EXPECT_THROW(SetShape(file, file.layout.charCount, shape), std::invalid_argument);
  EXPECT_THROW(SetShape(file, 0, Shape(shape.size() - 1, 1)), std::invalid_argument);
  EXPECT_THROW(ShapeOf(file, file.layout.charCount), std::invalid_argument);
  EXPECT_EQ(FileBytes(file), bytes);
}

// The font's shapes are the capture's in each mode, for files of a few characters too.
TEST(GlyphEditFont, ShapesOfTheProgramsOwnFont) {
  const imagefile::NameContents choice = ChoiceOfName("QB9V30G0.AGI");
  const std::vector<Shape> shapes = FontShapes(choice);
  const std::vector<std::uint8_t> values = imagefile::SlotValues(choice.ranges);
  const auto blank = [](const Shape& s) {
    return std::all_of(s.begin(), s.end(), [](std::uint8_t p) { return p == 0; });
  };
  EXPECT_TRUE(blank(shapes[static_cast<std::size_t>(std::find(values.begin(), values.end(), ' ') -
                                                    values.begin())]));
  EXPECT_FALSE(blank(shapes[static_cast<std::size_t>(std::find(values.begin(), values.end(), 'A') -
                                                     values.begin())]));
}

}  // namespace
}  // namespace forge
