// The sizes and slot positions of an image file's body.
#include "imagefile/file_layout.h"

#include <algorithm>

namespace imagefile {

std::vector<int> LayerColours(const ColourSet& colours) {
  std::vector<int> layers;
  for (int n = 1; n <= kColourCount; ++n)
    if (colours[static_cast<std::size_t>(n)]) layers.push_back(n);
  return layers;
}

int LayerCount(const ColourSet& colours) {
  const auto chosen = std::count(colours.begin() + 1, colours.end(), true);
  return chosen > 1 ? static_cast<int>(chosen) : 1;
}

std::optional<FileLayout> LayoutOf(const NameContents& contents) {
  const ModeEntry* mode = FindMode(contents.modeCode);
  if (mode == nullptr) return std::nullopt;
  FileLayout layout;
  layout.slotWords = mode->SlotWords();
  layout.imageWords = ImageWords(*mode);
  layout.charCount = CharCount(contents.ranges);
  // A name with a fixed colour part always holds one layer, whatever it records.
  layout.layers = mode->TakesColours() ? LayerCount(contents.colours) : 1;
  return layout;
}

std::optional<FileLayout> LayoutOfName(std::string_view name) {
  const std::optional<NameContents> contents = ReadFileName(name);
  if (!contents) return std::nullopt;
  return LayoutOf(*contents);
}

int MaxColours(const ModeEntry& mode, int charCount) {
  if (charCount <= 0) return kColourCount;
  return std::min(kColourCount, 32767 / (mode.SlotWords() * charCount));
}

}  // namespace imagefile
