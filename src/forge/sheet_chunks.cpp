// The sheet's note as a PNG text chunk: chunks walked and one put in, with the chunk's CRC-32
// computed by crc32.h, so that the browser build needs no zlib.
#include "forge/sheet_chunks.h"

#include <array>
#include <cstdint>

#include <fmt/format.h>

#include "forge/crc32.h"
#include "forge/forge.h"
#include "forge/sheet_pixels.h"

namespace forge {
namespace {

// The first eight bytes of a PNG file; the chunk walks below start right after them, at offset 8.
constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kChunkFrame = 12;  // length, type, and the CRC after the data

// Most significant byte first, the order PNG stores its numbers in: 258 goes out as 00 00 01 02.
void PutBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The caller makes sure that four bytes stand at `at`; nothing is checked here.
std::uint32_t BigEndianAt(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  // The cast to an unsigned byte comes first: where char is signed, a byte such as 0x89 would
  // otherwise widen to a negative number and spoil the higher bits.
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

bool HasSignature(std::string_view png) {
  if (png.size() < kSignature.size()) return false;
  for (std::size_t i = 0; i < kSignature.size(); ++i)
    if (static_cast<std::uint8_t>(png[i]) != kSignature[i]) return false;
  return true;
}

// A header chunk first, and whole.
bool HasHeader(std::string_view png) {
  const std::size_t at = kSignature.size();
  // The order of the tests matters: the size test keeps the later reads and the subtraction in
  // bounds. A length of at least 8 means that width and height can be read without another check.
  return HasSignature(png) && png.size() >= at + kChunkFrame && png.substr(at + 4, 4) == "IHDR" &&
         BigEndianAt(png, at) >= 8 && BigEndianAt(png, at) <= png.size() - at - kChunkFrame;
}

// Four ASCII letters, as every chunk type is: so that a damaged one is not printed raw.
bool IsChunkType(std::string_view type) {
  for (const char c : type)
    if ((c < 'A' || c > 'Z') && (c < 'a' || c > 'z')) return false;
  return true;
}

std::string Chunk(std::string_view type, std::string_view data) {
  std::string chunk;
  PutBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
  chunk += type;
  chunk += data;
  // The CRC covers type and data but not the length, so the four length bytes just written are
  // skipped.
  PutBigEndian(chunk, Crc32(std::string_view(chunk).substr(4)));
  return chunk;
}

}  // namespace

std::string WithSheetNote(std::string_view png, std::string_view note) {
  const std::size_t header = kSignature.size();
  if (!HasHeader(png))
    throw Failure("the picture is not a PNG file that begins with its header chunk");
  // With the usual 13-byte header this is 8 + 12 + 13 = 33. HasHeader has shown that the length
  // fits, so both substr calls below stay inside the file.
  const std::size_t afterHeader = header + kChunkFrame + BigEndianAt(png, header);
  std::string text(kSheetNoteKeyword);
  // A zero byte parts keyword from text in a tEXt chunk; FindSheetNote looks for the same byte.
  text += '\0';
  text += note;
  // A note already in the file is kept, but the new one stands before it, and FindSheetNote
  // returns the first it meets.
  std::string out(png.substr(0, afterHeader));
  out += Chunk("tEXt", text);
  out += png.substr(afterHeader);
  return out;
}

std::optional<PngSize> PngHeaderSize(std::string_view png) {
  if (!HasHeader(png)) return std::nullopt;
  // Skips the header chunk's length and type: width is read at byte 16, height at byte 20.
  const std::size_t data = kSignature.size() + 8;
  return PngSize{BigEndianAt(png, data), BigEndianAt(png, data + 4)};
}

std::optional<std::string> PngChunkFault(std::string_view png) {
  if (!HasSignature(png)) return std::nullopt;
  for (std::size_t at = kSignature.size(); at + kChunkFrame <= png.size();) {
    const std::uint32_t length = BigEndianAt(png, at);
    // Cannot wrap below zero, since the loop condition leaves room for a whole frame.
    const std::size_t room = png.size() - at - kChunkFrame;
    if (length > room)
      return fmt::format("its {} chunk at byte {} claims {} bytes, but the file holds {} after it",
                         IsChunkType(png.substr(at + 4, 4)) ? png.substr(at + 4, 4) : "?", at,
                         length, room);
    if (png.substr(at + 4, 4) == "IEND") break;
    at += kChunkFrame + length;
  }
  return std::nullopt;
}

std::string PngForDecoder(std::string_view png) {
  if (!HasSignature(png)) return std::string(png);
  std::string out(png.substr(0, kSignature.size()));
  std::size_t at = kSignature.size();
  while (at + kChunkFrame <= png.size()) {
    const std::uint32_t length = BigEndianAt(png, at);
    if (length > png.size() - at - kChunkFrame) break;
    const std::string_view type = png.substr(at + 4, 4);
    // Other chunks are copied whole, with their length and CRC, so no checksum has to be computed
    // again.
    if (type != "tEXt" && type != "zTXt" && type != "iTXt" && type != "iCCP")
      out += png.substr(at, kChunkFrame + length);
    at += kChunkFrame + length;
    if (type == "IEND") break;
  }
  out += png.substr(at);  // what follows the chunks, for the decoder to judge
  return out;
}

std::optional<std::string> FindSheetNote(std::string_view png) {
  if (!HasSignature(png)) return std::nullopt;
  // The zero byte is part of the match, so a longer keyword that merely begins with this one is
  // not taken for it.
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
        // The search starts at 2, past the flag and method. With the tag "en" and an empty
        // translated keyword, the zero bytes are found at 4 and 5 and the text starts at 6.
        const std::size_t language = rest.find('\0', 2);
        const std::size_t translated =
            language == std::string_view::npos ? language : rest.find('\0', language + 1);
        // Without both zero bytes the chunk is passed over and the walk goes on to the next.
        if (translated != std::string_view::npos) return std::string(rest.substr(translated + 1));
      }
    }
    at += kChunkFrame + length;
  }
  return std::nullopt;
}

}  // namespace forge
