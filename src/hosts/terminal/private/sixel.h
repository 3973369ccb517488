// Sixel images of the PC's pictures: exact colours (a picture has at most 16), any size.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace hosts::terminal {

// The sixel image (DCS ... ST) of `width` x `height` pixels, 0xRRGGBB row by row. Every
// pixel is drawn; a picture of more than 256 colours keeps its first 256 and shows every
// other colour as the nearest of those.
std::string EncodeSixel(std::span<const std::uint32_t> pixels, int width, int height);

}  // namespace hosts::terminal
