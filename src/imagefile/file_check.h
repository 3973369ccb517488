// Whether a file holds what its name promises: a memory image whose recorded length, data
// length and body size agree with the name's layout, and whose every slot begins with the GET
// image header of the mode's capture box. The review and the command line report the same
// faults in the same words.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/memory_image.h"
#include "imagefile/file_layout.h"
#include "imagefile/mode_table.h"
#include "imagefile/ranges.h"

namespace imagefile {

enum class FileFault { Missing, Foreign, Short, Long, Damaged, Unreadable, NoMode };

// What is wrong, as it follows the file's name: "is damaged.", "cannot be found.".
std::string_view FaultText(FileFault fault);

// The fault of a BLOAD that raised a BASIC error: missing, not a memory image, or unreadable.
FileFault FaultOfError(int errorNumber);

struct BodyCheck {
  std::optional<FileFault> fault;
  std::string detail;  // what exactly disagrees, for a reader who wants to know more
};

// Checks what BLOAD found against the layout the name records; `body` holds the words loaded.
BodyCheck CheckLoadedBody(const base::BloadResult& loaded, std::span<const std::int16_t> body,
                          const FileLayout& layout, const ModeEntry& mode);

// The first place where a body holds what the maker's capture cannot write: a set pixel of
// another colour than its layer's, or a set bit where the image layout pads (past the box's
// width in a row, past the image data in its last word, past the image in its slot).
struct PixelFault {
  int layer = 0;
  int slot = 0;
  int character = 0;  // the value the slot holds
  int expected = 0;   // the layer's pixel value: its colour, or 1 in a one-plane mode
  bool padding = false;
  int x = -1, y = -1;  // the pixel (a padding bit: its row, x past the width)
  int found = 0;       // the pixel's value there
  int word = -1;       // a padding word past the image: its word in the slot
};

// Scans every slot of a body of the full layout. `layerValues` holds each layer's pixel value.
std::optional<PixelFault> FirstWrongPixel(std::span<const std::int16_t> body,
                                          const FileLayout& layout, const ModeEntry& mode,
                                          std::span<const int> layerValues, const RangeSet& ranges);
// The fault in words: "slot 5 of layer 0 (character 37): pixel (3, 2) is colour 15, not 10".
std::string PixelFaultText(const PixelFault& fault);

}  // namespace imagefile
