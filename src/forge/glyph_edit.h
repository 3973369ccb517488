// A file's characters edited one shape at a time, as the web page's glyph editor does it. A
// character has one shape: its pixels, set or clear. Every colour layer of the file holds that
// shape in its own colour, put together on the mode's screen and taken with GET as import
// takes a sheet's images, so that the file saved is byte for byte the one `glyforge import`
// makes of a sheet painted the same way.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forge/forge.h"
#include "imagefile/file_layout.h"
#include "imagefile/file_name.h"
#include "pc/display/display.h"

namespace forge {

// A character's shape: one byte per screen pixel of the mode's capture box, row by row, 1
// where the pixel is set and 0 where it is clear.
using Shape = std::vector<std::uint8_t>;

struct EditedFile {
  std::string name;  // as the maker writes it
  imagefile::NameContents choice;
  imagefile::FileLayout layout;
  int width = 0;  // the capture box, in screen pixels
  int height = 0;
  double pixelAspect = 1;                // a screen pixel's height over its width
  std::vector<std::uint8_t> values;      // the characters, in slot order
  std::vector<int> layerColours;         // ascending
  std::vector<int> layerInks;            // the attribute of each layer's set pixels
  std::vector<std::uint32_t> layerRgb;   // each layer's set pixels as the mode shows them
  std::string original;                  // the file's bytes as opened
  std::vector<std::int16_t> openedBody;  // and its words
  std::vector<std::int16_t> body;        // the words as edited
  pc::Display screen;                    // the mode's screen shapes are drawn on and taken from
};

// Opens a file's bytes under its name; Failure with the fault ("is damaged (...)", the
// words `glyforge info` uses) when it is not a sound image file.
EditedFile OpenForEdit(const std::string& name, std::string_view bytes);

// The shape of slot `slot` as its first layer holds it.
Shape ShapeOf(EditedFile& file, int slot);

// Gives slot `slot` this shape in every layer. A shape that is again the one the file was
// opened with brings back the file's own words for the slot, so that undoing every change
// gives back the very file opened. Refused (std::invalid_argument) for a slot or a shape of
// the wrong size.
void SetShape(EditedFile& file, int slot, std::span<const std::uint8_t> shape);

// The file's bytes as edited: the bytes opened when nothing differs, else the memory image
// the maker writes.
std::string FileBytes(const EditedFile& file);

// Every character's shape as the programs' own font draws it in the file's mode, by the
// maker's capture, in slot order.
std::vector<Shape> FontShapes(const imagefile::NameContents& choice);

}  // namespace forge
