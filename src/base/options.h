// Reading a command line's options from a table, the one way the programs and glyforge do
// it: getopt_long underneath, so long options may be shortened to any unambiguous prefix,
// take their value as --name=VALUE or as the next argument, and short letters cluster.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace base {

enum class OptionValue { None, Required };

// One option: --name, the caller's id for it, whether it takes a value, and the short letter
// it also answers to (0 for none). Two entries may share an id (a second spelling).
struct OptionEntry {
  std::string_view name;
  int id = 0;
  OptionValue value = OptionValue::None;
  char letter = 0;
};

// Whether the options end at the first operand (the rest are operands) or may follow them.
enum class OptionOrder { BeforeOperands, Anywhere };

struct OptionRead {
  enum class Kind {
    Option,        // `id` was given, with `value` when it takes one
    MissingValue,  // `id` takes a value and none followed; `written` is the option as given
    Unknown,       // `written` is what was not an option: -x, or the whole --word
  };
  Kind kind = Kind::Option;
  int id = 0;
  std::string value;
  std::string written;
};

struct OptionsRead {
  std::vector<OptionRead> options;  // in the order given, ending at the first mistake if any
  std::vector<std::string> operands;
};

// Reads `args` (args[0] is the program's name, not read) against `table`. A mistake ends the
// reading: it is the last entry of `options`, and `operands` is then empty.
OptionsRead ReadOptions(std::span<char* const> args, std::span<const OptionEntry> table,
                        OptionOrder order);

// The first name in `table` of the option `id`.
std::string_view OptionName(std::span<const OptionEntry> table, int id);

}  // namespace base
