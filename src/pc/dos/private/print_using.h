// PRINT USING, in the forms the programs use: "&" takes a whole string, a run of "#" a
// number right-aligned in that many columns (a "%" before it when it does not fit).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace pc {

using UsingValue = std::variant<std::string, double>;

std::string PrintUsing(std::string_view format, std::initializer_list<UsingValue> values);

}  // namespace pc
