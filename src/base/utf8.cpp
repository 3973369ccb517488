// UTF-8 through utfcpp, whose checked decoder refuses every form RFC 3629 rules out.
#include "base/utf8.h"

#include <algorithm>
#include <bit>
#include <iterator>

#include <utf8.h>

namespace base {
namespace {

// The bytes of a malformed sequence at the start of `text`: the lead and the continuation
// bytes that follow it, up to the length the lead announces.
std::size_t MalformedLength(std::string_view text) {
  const int announced = std::countl_one(static_cast<unsigned char>(text[0]));
  if (announced < 2 || announced > 4) return 1;  // a continuation byte or no lead at all
  const std::size_t most = std::min(text.size(), static_cast<std::size_t>(announced));
  std::size_t length = 1;
  while (length < most && (static_cast<unsigned char>(text[length]) & 0xC0U) == 0x80U) ++length;
  return length;
}

}  // namespace

Utf8Step FirstUtf8(std::string_view text) {
  const char* at = text.data();
  try {
    const char32_t c = utf8::next(at, text.data() + text.size());
    return {c, static_cast<std::size_t>(at - text.data())};
  } catch (const utf8::not_enough_room&) {
    return {std::nullopt, 0};
  } catch (const utf8::exception&) {
    return {std::nullopt, MalformedLength(text)};
  }
}

std::vector<std::optional<char32_t>> DecodeUtf8(std::string_view text) {
  std::vector<std::optional<char32_t>> out;
  out.reserve(text.size());
  while (!text.empty()) {
    const Utf8Step step = FirstUtf8(text);
    out.push_back(step.character);
    text.remove_prefix(step.length == 0 ? text.size() : step.length);
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  utf8::unchecked::append(static_cast<std::uint32_t>(c), std::back_inserter(out));
}

}  // namespace base
