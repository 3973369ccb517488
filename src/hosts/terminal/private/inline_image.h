// Inline images of the PC's pictures for terminals of the iTerm2 image protocol (iTerm2,
// WezTerm, mintty): a PNG, exact colours, sent in an OSC 1337 File= sequence.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hosts::terminal {

// Base64 (RFC 4648, padded) of `bytes`.
std::string Base64(std::string_view bytes);

// The inline image (OSC 1337 ; File= ... BEL) of `width` x `height` pixels, 0xRRGGBB row by
// row, stretched over `columns` x `rows` cells from the cursor; empty when it cannot be made.
std::string EncodeInlineImage(std::span<const std::uint32_t> pixels, int width, int height,
                              int columns, int rows);

}  // namespace hosts::terminal
