// Code page 437, the PC's character set, and its Unicode equivalents.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// The Unicode character a CP437 code shows (1-31 and 127 the graphic symbols; 0 a space).
char32_t Cp437ToUnicode(std::uint8_t code);
// The CP437 code of a Unicode character, if it has one.
std::optional<std::uint8_t> UnicodeToCp437(char32_t c);
// CP437 bytes as UTF-8 text.
std::string Cp437ToUtf8(std::string_view bytes);
// UTF-8 text as CP437 bytes; characters without a CP437 code, and each malformed sequence,
// become '?'.
std::string Utf8ToCp437(std::string_view text);

}  // namespace base
