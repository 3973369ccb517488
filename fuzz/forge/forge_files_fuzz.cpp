// The command line's readers of outside files: a font for --font (console fonts, and whatever
// FreeType reads) and an image file checked by info. Each either gives a font of the asked
// cell size, or an image file's report, or refuses with a message; it never reads or writes
// out of bounds. The first input byte picks the cell size and which reader runs.
#include <sstream>

#include "forge/font_file.h"
#include "forge/forge.h"
#include "fuzz_support.h"

namespace {

struct Cell {
  int width, height;
};
constexpr Cell kCells[] = {{8, 8}, {9, 14}, {8, 14}, {8, 16}};

void ReadFont(std::string_view bytes, Cell cell) {
  fuzzing::PutFile("FONT.PSF", bytes);
  try {
    const forge::LoadedFont font =
        forge::LoadFontFile(fuzzing::Scratch() / "FONT.PSF", cell.width, cell.height);
    if (font.width != cell.width || font.height != cell.height ||
        font.rows.size() != 256 * static_cast<std::size_t>(cell.height))
      fuzzing::Fault("a font of another size than asked for");
    for (const std::uint16_t row : font.rows)
      if ((row >> cell.width) != 0) fuzzing::Fault("a glyph row wider than its cell");
  } catch (const forge::Failure&) {
  }
}

void CheckImage(std::string_view bytes) {
  fuzzing::PutFile("QB9V30G0.AGI", bytes);
  const forge::LoadedFile file = forge::LoadImageFile(fuzzing::Scratch() / "QB9V30G0.AGI");
  if (file.fault.empty() && file.body.size() != file.layout->BodyWords())
    fuzzing::Fault("a sound file whose body is not the size its name promises");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes = fuzzing::AsText(data + 1, size - 1);
  if ((data[0] & 0x80) != 0) CheckImage(bytes);
  else ReadFont(bytes, kCells[data[0] % std::size(kCells)]);
  return 0;
}
