// PRINT USING with the two field kinds the programs use: "&" (a whole string) and a run of
// "#" (a number rounded to a whole number and right-aligned in the run's width, with "%" in
// front when it needs more room). Every other character of the format is printed as it is.
#include "pc/dos/private/print_using.h"

#include <fmt/format.h>

#include <cmath>

namespace pc {
namespace {

std::string NumberDigits(double value) {
  if (!std::isfinite(value)) return value > 0 ? "inf" : (value < 0 ? "-inf" : "nan");
  const double whole = std::round(value);  // halves away from zero
  if (whole == 0) return "0";              // never "-0"
  return fmt::format("{:.0f}", whole);
}

// A value as "&" shows it: a string whole, a number as its digits.
std::string AsText(const UsingValue& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  return NumberDigits(std::get<double>(v));
}

std::string AsNumberField(const UsingValue& v, std::size_t width) {
  const std::string digits = std::holds_alternative<double>(v) ? NumberDigits(std::get<double>(v))
                                                               : std::get<std::string>(v);
  if (digits.size() > width) return "%" + digits;
  return std::string(width - digits.size(), ' ') + digits;
}

bool HasField(std::string_view format) {
  return format.find_first_of("&#") != std::string_view::npos;
}

}  // namespace

std::string PrintUsing(std::string_view format, std::initializer_list<UsingValue> values) {
  std::string out;
  const UsingValue* next = values.begin();
  const UsingValue* const end = values.end();
  // As BASIC does: the format is used again while values remain, and printing stops at the
  // first field that has no value left.
  do {
    for (std::size_t i = 0; i < format.size();) {
      const char c = format[i];
      if (c == '&' || c == '#') {
        if (next == end) return out;
        if (c == '&') {
          out += AsText(*next++);
          ++i;
        } else {
          std::size_t run = format.find_first_not_of('#', i);
          if (run == std::string_view::npos) run = format.size();
          out += AsNumberField(*next++, run - i);
          i = run;
        }
      } else {
        out += c;
        ++i;
      }
    }
  } while (next != end && HasField(format));
  return out;
}

}  // namespace pc
