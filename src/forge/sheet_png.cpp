// Sheets as PNG files: libpng's simplified interface encodes (by the snapshots' encoder) and
// decodes the pixels; the note is one tEXt chunk (sheet_chunks.cpp).
#include "forge/sheet_png.h"

#include <png.h>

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
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0)
    throw Failure(fmt::format("is not a PNG picture that can be read ({})", image.message));
  const std::uint64_t pixels = std::uint64_t{image.width} * image.height;
  if (pixels > kMostSheetPixels) {
    png_image_free(&image);
    throw Failure(
        fmt::format("is {} x {} pixels, far larger than any sheet", image.width, image.height));
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0)
    throw Failure(fmt::format("is not a PNG picture that can be read ({})", image.message));
  DecodedSheet sheet;
  sheet.frame.width = static_cast<int>(image.width);
  sheet.frame.height = static_cast<int>(image.height);
  sheet.frame.pixels.resize(static_cast<std::size_t>(pixels));
  for (std::size_t i = 0; i < sheet.frame.pixels.size(); ++i)
    sheet.frame.pixels[i] =
        static_cast<std::uint32_t>(rgba[4 * i] << 16 | rgba[4 * i + 1] << 8 | rgba[4 * i + 2]);
  sheet.note = FindSheetNote(bytes);
  return sheet;
}

}  // namespace forge
