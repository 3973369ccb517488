// Decimal numbers in text ("1.5", "-12", ".25", "3e2"), read the same way whatever the
// locale and whatever the standard library offers for floating point.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace pc {

struct Decimal {
  double value = 0;
  std::size_t length = 0;  // characters of the text it took
};

// The decimal number at the start of text: an optional '-', digits with an optional
// fraction, an optional exponent. Nothing when the text does not start with one or its
// value is out of the range of a double.
std::optional<Decimal> ReadDecimal(std::string_view text);

// The whole text as one decimal number, or nothing.
std::optional<double> ParseDecimal(std::string_view text);

}  // namespace pc
