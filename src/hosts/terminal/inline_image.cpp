// The picture as a PNG (the snapshots' encoder) in base64, with the cell box it fills, so
// that the terminal neither scales it by its own idea of pixels nor keeps an aspect of its
// own. The cursor stays where the host puts it next; the host keeps images off the last row.
#include "hosts/terminal/private/inline_image.h"

#include <array>
#include <stdexcept>

#include <fmt/format.h>

#include "pc/display/render.h"
#include "snapshot/snapshot.h"

namespace hosts::terminal {

std::string Base64(std::string_view bytes) {
  static constexpr std::string_view kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0U);
    }
    for (std::size_t k = 0; k < 4; ++k) {
      out += k <= n ? kDigits[(group >> (18 - 6 * k)) & 63U] : '=';
    }
  }
  return out;
}

std::string EncodeInlineImage(std::span<const std::uint32_t> pixels, int width, int height,
                              int columns, int rows) {
  if (width <= 0 || height <= 0 || columns <= 0 || rows <= 0) return {};
  pc::Frame frame;
  frame.width = width;
  frame.height = height;
  frame.pixels.assign(pixels.begin(), pixels.end());
  std::string png;
  try {
    png = snapshot::EncodePng(frame);
  } catch (const std::runtime_error&) {
    return {};  // no picture this time; the next frame tries again
  }
  return fmt::format(
      "\x1B]1337;File=inline=1;size={};width={};height={};preserveAspectRatio=0:{}\a", png.size(),
      columns, rows, Base64(png));
}

}  // namespace hosts::terminal
