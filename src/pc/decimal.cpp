// Decimal numbers: the extent is found by hand, the value converted by strtod in the "C"
// locale, so that a locale with a decimal comma changes nothing (and the browser build
// carries no stream library).
#include "pc/decimal.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace pc {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipDigits(std::string_view text, std::size_t at) {
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at;
}

// The length of the number at the start of text; 0 when there is none.
std::size_t DecimalLength(std::string_view text) {
  std::size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
  const std::size_t whole = at;
  at = SkipDigits(text, at);
  std::size_t digits = at - whole;
  if (at < text.size() && text[at] == '.') {
    const std::size_t fraction = at + 1;
    const std::size_t end = SkipDigits(text, fraction);
    digits += end - fraction;
    if (end > fraction || digits > 0) at = end;
  }
  if (digits == 0) return 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t exponent = at + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    const std::size_t end = SkipDigits(text, exponent);
    if (end > exponent) at = end;  // an 'e' without digits is not part of the number
  }
  return at;
}

}  // namespace

std::optional<Decimal> ReadDecimal(std::string_view text) {
  const std::size_t length = DecimalLength(text);
  if (length == 0) return std::nullopt;
  const std::unique_ptr<std::remove_pointer_t<locale_t>, decltype(&freelocale)> classic{
      newlocale(LC_ALL_MASK, "C", nullptr), &freelocale};
  if (!classic) return std::nullopt;
  const std::string digits(text.substr(0, length));
  char* end = nullptr;
  const double value = strtod_l(digits.c_str(), &end, classic.get());
  // Too large for a double is no number (a number too small to tell from 0 is 0).
  if (end != digits.c_str() + digits.size() || std::isinf(value)) return std::nullopt;
  return Decimal{value, length};
}

std::optional<double> ParseDecimal(std::string_view text) {
  const auto number = ReadDecimal(text);
  if (!number || number->length != text.size()) return std::nullopt;
  return number->value;
}

}  // namespace pc
