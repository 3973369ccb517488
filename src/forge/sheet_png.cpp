// Sheets as PNG files: libpng's simplified interface encodes (by the snapshots' encoder) and
// decodes the pixels; the note is one tEXt chunk (sheet_chunks.cpp).
#include "forge/sheet_png.h"

#include <png.h>

#include <bit>

#include <fmt/format.h>

#include "forge/forge.h"
#include "forge/sheet_chunks.h"
#include "forge/sheet_pixels.h"
#include "snapshot/snapshot.h"

namespace forge {
std::string EncodeSheetPng(const pc::Frame& frame, std::string_view note) {
  std::string png;
  try {
    png = snapshot::EncodePng(frame);
  } catch (const std::runtime_error& e) {
    throw Failure(fmt::format("the picture cannot be encoded: {}", e.what()));
  }
  return note.empty() ? png : WithSheetNote(png, note);
}

DecodedSheet DecodeSheetPng(std::string_view bytes) {
  // libpng's own words for these name its functions or its reading past the end.
  if (bytes.empty()) throw Failure("is empty, not a PNG picture");
  if (!bytes.starts_with("\x89PNG\r\n\x1A\n"))
    throw Failure("is not a PNG picture that can be read (Not a PNG file)");
  // No chunk's length is taken on trust: libpng would allocate what a text chunk claims
  // before it finds the file too short. The text and profile chunks change no pixel, and
  // the note is read from the file itself, so the decoder gets the file without them.
  if (const std::optional<std::string> fault = PngChunkFault(bytes))
    throw Failure(fmt::format("is not a PNG picture that can be read ({})", *fault));
  const std::string picture = PngForDecoder(bytes);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, picture.data(), picture.size()) == 0)
    throw Failure(fmt::format("is not a PNG picture that can be read ({})", image.message));
  const std::uint64_t pixels = std::uint64_t{image.width} * image.height;
  if (pixels > kMostSheetPixels) {
    png_image_free(&image);
    throw Failure(
        fmt::format("is {} x {} pixels, far larger than any sheet", image.width, image.height));
  }
  // Decoded straight into the frame's 0xAARRGGBB words: the byte order of B, G, R, A in
  // memory on a little-endian machine, of A, R, G, B on a big-endian one.
  image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  DecodedSheet sheet;
  sheet.frame.width = static_cast<int>(image.width);
  sheet.frame.height = static_cast<int>(image.height);
  sheet.frame.pixels.resize(static_cast<std::size_t>(pixels));
  if (png_image_finish_read(&image, nullptr, sheet.frame.pixels.data(), 0, nullptr) == 0)
    throw Failure(fmt::format("is not a PNG picture that can be read ({})", image.message));
  for (std::uint32_t& pixel : sheet.frame.pixels) pixel &= 0xFFFFFFU;
  sheet.note = FindSheetNote(bytes);
  return sheet;
}

}  // namespace forge
