// Sheets as PNG files: libpng's simplified interface encodes (by the snapshots' encoder) and
// decodes the pixels; the note is one tEXt chunk, put in after the header chunk and found
// again by walking the chunks.
#include "forge/sheet_png.h"

#include <png.h>
#include <zlib.h>

#include <array>

#include <fmt/format.h>

#include "forge/forge.h"
#include "forge/sheet_pixels.h"
#include "snapshot/snapshot.h"

namespace forge {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kChunkFrame = 12;  // length, type, and the CRC after the data

// The largest sheet (SCREEN 9, 43 rows, seven layers of every character at scale 8) has
// about 17 million pixels; a picture far beyond that is no sheet, and is not decoded.
constexpr std::uint64_t kMostPixels = 32'000'000;

void PutBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

std::uint32_t BigEndianAt(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

std::string Chunk(std::string_view type, std::string_view data) {
  std::string chunk;
  PutBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
  chunk += type;
  chunk += data;
  const auto* start = reinterpret_cast<const Bytef*>(chunk.data() + 4);
  PutBigEndian(chunk, static_cast<std::uint32_t>(crc32(0L, start, static_cast<uInt>(4 + data.size()))));
  return chunk;
}

// The text of the note, from a tEXt chunk or an uncompressed iTXt chunk (which some programs
// write when they keep text chunks); nullopt when the file has none of that keyword.
std::optional<std::string> FindNote(std::string_view png) {
  const std::string keyword = std::string(kSheetNoteKeyword) + '\0';
  for (std::size_t at = kSignature.size(); at + kChunkFrame <= png.size();) {
    const std::uint32_t length = BigEndianAt(png, at);
    if (length > png.size() - at - kChunkFrame) break;
    const std::string_view type = png.substr(at + 4, 4);
    const std::string_view data = png.substr(at + 8, length);
    if (type == "IEND") break;
    if (data.starts_with(keyword)) {
      const std::string_view rest = data.substr(keyword.size());
      if (type == "tEXt") return std::string(rest);
      // iTXt: compression flag and method, language tag, translated keyword, then the text.
      if (type == "iTXt" && rest.size() >= 2 && rest[0] == '\0') {
        const std::size_t language = rest.find('\0', 2);
        const std::size_t translated =
            language == std::string_view::npos ? language : rest.find('\0', language + 1);
        if (translated != std::string_view::npos) return std::string(rest.substr(translated + 1));
      }
    }
    at += kChunkFrame + length;
  }
  return std::nullopt;
}

}  // namespace

std::string EncodeSheetPng(const services::Frame& frame, std::string_view note) {
  std::string png;
  try {
    png = services::EncodePng(frame);
  } catch (const std::runtime_error& e) {
    throw Failure(fmt::format("the picture cannot be encoded: {}", e.what()));
  }
  if (note.empty()) return png;
  // The note goes right after IHDR, the first chunk, where readers meet it early.
  const std::size_t afterHeader = kSignature.size() + kChunkFrame + BigEndianAt(png, kSignature.size());
  std::string text(kSheetNoteKeyword);
  text += '\0';
  text += note;
  png.insert(afterHeader, Chunk("tEXt", text));
  return png;
}

DecodedSheet DecodeSheetPng(std::string_view bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0)
    throw Failure(fmt::format("is not a PNG picture that can be read ({})", image.message));
  const std::uint64_t pixels = std::uint64_t{image.width} * image.height;
  if (pixels > kMostPixels) {
    png_image_free(&image);
    throw Failure(fmt::format("is {} x {} pixels, far larger than any sheet", image.width,
                              image.height));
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
    sheet.frame.pixels[i] = static_cast<std::uint32_t>(rgba[4 * i] << 16 | rgba[4 * i + 1] << 8 |
                                                       rgba[4 * i + 2]);
  sheet.note = FindNote(bytes);
  return sheet;
}

}  // namespace forge
