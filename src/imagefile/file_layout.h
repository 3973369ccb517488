// The body of an image file: layers in ascending colour number, each holding one slot per
// character in slot order; a slot is the GET image of the mode's capture box followed by
// zeros to the slot's end. The file is a BSAVE memory image of that body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/memory_image.h"
#include "imagefile/file_name.h"
#include "imagefile/mode_table.h"

namespace imagefile {

// Where the header says the body lay. Readers load into an array of their own and never use
// it; a fixed, plausible far-heap address makes every file the same on every run.
inline constexpr std::uint16_t kBodySegment = 0x5000;
inline constexpr std::uint16_t kBodyOffset = 0x0000;
// The largest body an integer array of 32767 words can hold.
inline constexpr std::size_t kMaxBodyBytes = 65534;

struct FileLayout {
  int slotWords = 0;   // lastWord + 1 of the mode
  int imageWords = 0;  // the GET image at the start of each slot
  int charCount = 0;   // slots per layer
  int layers = 1;

  std::size_t BodyWords() const {
    return static_cast<std::size_t>(slotWords) * static_cast<std::size_t>(charCount) *
           static_cast<std::size_t>(layers);
  }
  std::size_t BodyBytes() const { return BodyWords() * 2; }
  std::size_t FileBytes() const { return BodyBytes() + base::kImageHeaderBytes; }
  // The first word of slot `slot` of layer `layer` (both from 0).
  std::size_t SlotStart(int layer, int slot) const {
    return (static_cast<std::size_t>(layer) * static_cast<std::size_t>(charCount) +
            static_cast<std::size_t>(slot)) *
           static_cast<std::size_t>(slotWords);
  }
};

// The colours of the layers, ascending; empty for a file of one uncoloured layer.
std::vector<int> LayerColours(const ColourSet& colours);
// One layer per chosen colour, and one when fewer than two are chosen.
int LayerCount(const ColourSet& colours);

// The layout a name records; nullopt for a name that is not an image file's.
std::optional<FileLayout> LayoutOf(const NameContents& contents);
std::optional<FileLayout> LayoutOfName(std::string_view name);

// How many colour layers of charCount characters fit in one file of the mode: 32767 words
// divided by one layer's words, at most 15.
int MaxColours(const ModeEntry& mode, int charCount);

}  // namespace imagefile
