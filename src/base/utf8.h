// UTF-8 text, read strictly: overlong forms, surrogates, code points past U+10FFFF and bytes
// out of place are malformed and never stand for a character. Every reader of UTF-8 (typed
// text, terminal keys, key scripts, the CP437 converter) decodes through here, so the same
// bytes mean the same everywhere; what a reader then does with malformed bytes is its own.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// The first character of some text.
struct Utf8Step {
  std::optional<char32_t> character;  // nullopt: malformed bytes
  // The bytes taken: a character's, or a malformed sequence's (a lead byte and the
  // continuation bytes after it, no more than the lead calls for; a byte that can start
  // nothing stands alone). 0 when the text ends inside a character that may yet be whole.
  std::size_t length = 0;
};

// The character `text` (not empty) begins with.
Utf8Step FirstUtf8(std::string_view text);
// The characters of `text`, each malformed sequence (and an end cut short) as one nullopt.
std::vector<std::optional<char32_t>> DecodeUtf8(std::string_view text);
// Appends the UTF-8 form of one Unicode character.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace base
