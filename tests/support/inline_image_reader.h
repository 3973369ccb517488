// Reading back the iTerm2 inline images the terminal host writes: the arguments of the
// OSC 1337 File= sequence and the pixels of its PNG.
#pragma once

#include <png.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace support {

// Takes apart the body of an inline image sequence. ReadInline splits the arguments before the
// first colon, passes the rest to FromBase64, and has libpng decode those bytes into row-by-row
// pixels for At. A wrong prefix, a missing colon or a PNG that libpng refuses gives nullopt.
inline std::string FromBase64(std::string_view text) {
  std::string out;
  std::uint32_t group = 0;
  int bits = 0;
  for (const char c : text) {
    const std::string_view digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto at = digits.find(c);
    if (at == std::string_view::npos) break;  // the padding
    group = (group << 6) | static_cast<std::uint32_t>(at);
    bits += 6;
    // A byte leaves once eight bits wait: "TW" is 19 and 22, so group is 1238, and shifting out
    // the 4 spare bits gives 77, 'M'.
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((group >> bits) & 0xFFU);
    }
  }
  return out;
}

// An inline image as the terminal reads it: its arguments and its picture.
struct Inline {
  std::map<std::string, std::string> arguments;
  std::string png;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline std::optional<Inline> ReadInline(const std::string& body) {
  const std::string start = "1337;File=";
  const auto colon = body.find(':');
  if (!body.starts_with(start) || colon == std::string::npos) return std::nullopt;
  Inline image;
  for (std::size_t at = start.size(); at < colon;) {
    // The last argument has no semicolon after it, so the colon bounds it.
    const std::size_t end = std::min(body.find(';', at), colon);
    const std::string item = body.substr(at, end - at);
    const auto equals = item.find('=');
    // An item without '=' becomes a key with an empty value; a repeated key keeps its last value.
    image.arguments[item.substr(0, equals)] =
        equals == std::string::npos ? "" : item.substr(equals + 1);
    at = end + 1;
  }
  image.png = FromBase64(std::string_view(body).substr(colon + 1));
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&png, image.png.data(), image.png.size()) == 0)
    return std::nullopt;
  // Set before PNG_IMAGE_SIZE, which works out the buffer from the format: three bytes a pixel
  // here.
  png.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr) == 0) return std::nullopt;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    image.pixels.push_back((std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) |
                           rgb[i + 2]);
  }
  return image;
}

}  // namespace support
