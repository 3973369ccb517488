// Sheets as plain pixels: a file's images drawn into a picture, and a picture, perhaps edited
// in a paint program, read back into the file it shows. Nothing here knows PNG: the command
// line decodes and encodes pictures with libpng (sheet_png.cpp), the web page with the
// browser's own decoder, and both hand the pixels to these functions.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forge/forge.h"
#include "imagefile/file_name.h"
#include "pc/display/render.h"

namespace forge {

// The sheet's own colours, and the 8 x 16 font of its title and labels.
inline constexpr std::uint32_t kSheetGround = 0x202020;  // around and between the images
inline constexpr std::uint32_t kSheetLabelInk = 0xC0C0C0;
inline constexpr int kSheetLabelCellWidth = 8;
inline constexpr int kSheetLabelCellHeight = 16;

// The largest sheet (SCREEN 9, 43 rows, seven layers of every character at scale 8) has
// about 17 million pixels; a picture far beyond that is no sheet, and is not decoded.
inline constexpr std::uint64_t kMostSheetPixels = 32'000'000;

// What a sheet records beside its pixels (as a PNG text chunk under this keyword), so that
// import need not read the title. A picture without it is read from its visible layout.
inline constexpr std::string_view kSheetNoteKeyword = "glyforge sheet";

struct SheetNote {
  imagefile::NameContents choice;
  int scale = 2;
};
// "name QB9V30G0.AGI\nmode 9\nranges 1,2,3,4,5,6,7\ncolours 10\nscale 2\n"
std::string SheetNoteText(const SheetNote& note);
// The note read back; nullopt when the text is not a whole note of a choice the maker makes.
std::optional<SheetNote> ReadSheetNote(std::string_view text);

// The sheet of a file's images: `body` holds the words of the file the choice names.
pc::Frame DrawSheet(const imagefile::NameContents& choice, std::span<const std::int16_t> body,
                    int scale);
// The same sheet without its images: the ground, the title and the layers' labels, with the
// place of every image left black.
pc::Frame SheetGround(const imagefile::NameContents& choice, const SheetLayout& s);
// How much taller than wide a screen pixel of the mode is on a 4:3 screen.
double PixelAspect(const imagefile::ModeEntry& mode);
// The attribute a layer's set pixels carry: its colour, or 1 in the modes of one colour.
int InkAttribute(const imagefile::ModeEntry& mode, int layerColour);
// "Bright Green (colour 10)": a layer as its label names it.
std::string LayerLabel(int colour);

// A sheet read back into an image file.
struct ImportedSheet {
  imagefile::NameContents choice;  // what the file holds: the sheet's, or the one asked for
  std::string name;                // its name, as the maker writes it
  int scale = 2;                   // the scale the sheet was drawn at
  bool fromNote = false;           // found by the sheet's note (else by its title)
  std::vector<std::int16_t> body;  // the words of its images
  std::string bytes;               // the whole file: memory-image header and body
};

struct ImportChoices {
  bool nearest = false;  // a colour of neither kind counts as the nearer of the two
  std::string nearestName = "--nearest";  // how the messages name that choice
  // Write the images under this choice instead of the sheet's: the same mode, characters
  // and number of layers, each layer's set pixels in this choice's colour.
  std::optional<imagefile::NameContents> as;
};

// Reads the sheet in `picture` (0xRRGGBB pixels, row by row) with the note found beside it,
// if any. Throws Failure saying what is wrong and what was expected: a picture of another
// size or layout, a change outside the images, a pixel of another colour, a pixel only partly
// painted. Throws Refusal when `as` is not a choice the sheet's images can be written as.
ImportedSheet ImportSheet(const pc::Frame& picture, std::optional<std::string_view> note,
                          const ImportChoices& choices);

}  // namespace forge
