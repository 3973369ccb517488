// Sixel images of the PC's pictures: exact colours (a picture has at most 16), any size.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace hosts::terminal {

// The most colour registers an image uses, whatever the terminal has.
inline constexpr int kSixelRegisters = 256;

// The sixel image (DCS ... ST) of `width` x `height` pixels, 0xRRGGBB row by row. Every
// pixel is drawn; a picture of more colours than `registerCount` (at most kSixelRegisters, the
// terminal's count) keeps its first ones and shows every other colour as the nearest of those.
std::string EncodeSixel(std::span<const std::uint32_t> pixels, int width, int height,
                        int registerCount = kSixelRegisters);

}  // namespace hosts::terminal
