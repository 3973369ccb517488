// The command line's readers of outside files: a font for --font (PSF 1 and 2, and whatever
// FreeType reads: BDF, PCF, ...) and an image file checked by info. Each either gives a font
// of the asked cell size, or an image file's report, or refuses with a message; it never
// reads or writes out of bounds. The first input byte picks which reader runs, the cell size,
// and whether the font is gzipped first (whole, or cut short) so that every format is also
// read through the decompression, as a .psf.gz or .pcf.gz is.
#include <zlib.h>

#include <sstream>

#include "forge/font_file.h"
#include "forge/forge.h"
#include "fuzz_support.h"

namespace {

struct Cell {
  int width, height;
};
constexpr Cell kCells[] = {{8, 8}, {9, 14}, {8, 14}, {8, 16}};

// The bits of the first byte.
constexpr std::uint8_t kImageFile = 0x80;  // an image file for info, not a font
constexpr std::uint8_t kGzipped = 0x04;    // the font gzipped
constexpr std::uint8_t kCutShort = 0x08;   // ... and the compressed stream cut in half

// The bytes as a gzip stream, as gzip writes one.
std::string Gzipped(std::string_view bytes) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    std::abort();
  std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) std::abort();
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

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
  const std::uint8_t pick = data[0];
  if ((pick & kImageFile) != 0) {
    CheckImage(bytes);
    return 0;
  }
  const Cell cell = kCells[pick % std::size(kCells)];
  if ((pick & kGzipped) == 0) {
    ReadFont(bytes, cell);
    return 0;
  }
  std::string gz = Gzipped(bytes);
  if ((pick & kCutShort) != 0) gz.resize(gz.size() / 2);
  ReadFont(gz, cell);
  return 0;
}
