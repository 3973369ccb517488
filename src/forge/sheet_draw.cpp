// A sheet drawn as plain pixels: every image of a file, 16 to a row, one block per colour
// layer, each image put with PUT on the mode's own display and shown in that mode's palette,
// its pixels shaped as on a 4:3 screen; labelled with the file's name and each layer's colour.
// No PNG here, so that the web page can draw sheets with the same code.
#include <cmath>

#include <fmt/format.h>

#include "forge/forge.h"
#include "forge/sheet_pixels.h"
#include "imagefile/colours.h"
#include "pc/display/adapters.h"
#include "pc/display/display.h"
#include "pc/display/glyphs.h"
#include "pc/display/render.h"
#include "pc/machine.h"

namespace forge {
namespace {

constexpr std::uint32_t kGround = kSheetGround;
constexpr std::uint32_t kLabelInk = kSheetLabelInk;
constexpr int kLabelCellWidth = kSheetLabelCellWidth;
constexpr int kLabelCellHeight = kSheetLabelCellHeight;

void Fill(pc::Frame& frame, int x, int y, int w, int h, std::uint32_t colour) {
  for (int row = std::max(y, 0); row < std::min(y + h, frame.height); ++row)
    for (int col = std::max(x, 0); col < std::min(x + w, frame.width); ++col)
      frame.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(frame.width) +
                   static_cast<std::size_t>(col)] = colour;
}

// CP437 text in the 8 x 16 font, each font pixel scale x scale output pixels.
void DrawText(pc::Frame& frame, int x, int y, std::string_view text, int scale) {
  const pc::Font& font = pc::FontFor(kLabelCellWidth, kLabelCellHeight);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto ch = static_cast<std::uint8_t>(text[i]);
    const int x0 = x + static_cast<int>(i) * kLabelCellWidth * scale;
    for (int gy = 0; gy < font.height; ++gy)
      for (int gx = 0; gx < font.width; ++gx)
        if (font.Pixel(ch, gx, gy))
          Fill(frame, x0 + gx * scale, y + gy * scale, scale, scale, kLabelInk);
  }
}

}  // namespace

double PixelAspect(const imagefile::ModeEntry& mode) {
  const pc::ModeTraits& screen = *pc::FindScreenMode(mode.screen);
  return (3.0 * screen.width) / (4.0 * screen.height);
}

std::string LayerLabel(int colour) {
  const std::string_view name = imagefile::ColourName(colour);
  return name.empty() ? fmt::format("colour {}", colour)
                      : fmt::format("{} (colour {})", name, colour);
}

int InkAttribute(const imagefile::ModeEntry& mode, int layerColour) {
  return mode.TakesColours() ? layerColour : 1;
}

int SheetLayout::ImageX(int slot) const { return margin + (slot % kSheetImagesPerRow) * cellStepX; }

int SheetLayout::ImageY(int layer, int slot) const {
  return LabelY(layer) + labelHeight + (slot / kSheetImagesPerRow) * cellStepY;
}

SheetLayout LayoutSheet(const imagefile::ModeEntry& mode, const imagefile::FileLayout& layout,
                        int scale) {
  SheetLayout s;
  s.pixelWidth = scale;
  s.pixelHeight = std::max(1, static_cast<int>(std::lround(scale * PixelAspect(mode))));
  s.textScale = std::max(1, scale / 2);
  const int gap = 2 * scale;
  s.margin = 4 * scale;
  s.cellStepX = mode.BoxWidth() * s.pixelWidth + gap;
  s.cellStepY = mode.BoxHeight() * s.pixelHeight + gap;
  s.labelHeight = kLabelCellHeight * s.textScale + gap;
  const int rows = (layout.charCount + kSheetImagesPerRow - 1) / kSheetImagesPerRow;
  s.layerHeight = s.labelHeight + rows * s.cellStepY + s.margin;
  s.top = s.margin + kLabelCellHeight * s.textScale + s.margin;
  const int titleWidth = 12 * kLabelCellWidth * s.textScale;
  const int labelWidth = 32 * kLabelCellWidth * s.textScale;  // "High-intensity White (colour 15)"
  s.width =
      2 * s.margin + std::max({kSheetImagesPerRow * s.cellStepX - gap, titleWidth, labelWidth});
  s.height = s.top + layout.layers * s.layerHeight;
  return s;
}

pc::Frame SheetGround(const imagefile::NameContents& choice, const SheetLayout& s) {
  pc::Frame frame;
  frame.width = s.width;
  frame.height = s.height;
  frame.pixels.assign(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height),
                      kGround);
  // The name as the maker writes it, whatever case the file was given in: import reads it.
  DrawText(frame, s.margin, s.margin, imagefile::BuildFileName(choice), s.textScale);
  const std::vector<int> colours = LayerColoursOf(choice);
  for (std::size_t layer = 0; layer < colours.size(); ++layer)
    DrawText(frame, s.margin, s.LabelY(static_cast<int>(layer)), LayerLabel(colours[layer]),
             s.textScale);
  return frame;
}

pc::Frame DrawSheet(const imagefile::NameContents& choice, std::span<const std::int16_t> body,
                    int scale) {
  const imagefile::ModeEntry& mode = *imagefile::FindMode(choice.modeCode);
  const imagefile::FileLayout layout = *imagefile::LayoutOf(choice);
  const SheetLayout s = LayoutSheet(mode, layout, scale);
  pc::Frame frame = SheetGround(choice, s);

  // Each image is put on the mode's own screen and read back there, in its palette.
  pc::Display display;
  pc::InitDisplay(display, pc::Adapter::All);
  pc::SetScreen(display, mode.screen);
  for (int layer = 0; layer < layout.layers; ++layer)
    for (int slot = 0; slot < layout.charCount; ++slot) {
      pc::PutImage(display, 0, 0, body, layout.SlotStart(layer, slot), pc::Verb::Pset);
      const int x0 = s.ImageX(slot);
      const int y0 = s.ImageY(layer, slot);
      for (int y = 0; y < mode.BoxHeight(); ++y)
        for (int x = 0; x < mode.BoxWidth(); ++x) {
          const int attribute = pc::PixelAt(display, x, y);
          Fill(frame, x0 + x * s.pixelWidth, y0 + y * s.pixelHeight, s.pixelWidth, s.pixelHeight,
               display.rgb[static_cast<std::size_t>(attribute & 15)]);
        }
    }
  return frame;
}

}  // namespace forge
