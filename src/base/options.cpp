#include "base/options.h"

#include <getopt.h>

#include <cstddef>

namespace base {
namespace {

// getopt_long's answer for the long option at `index` of the table: above every letter.
constexpr int kFirstLongAnswer = 256;

// The table's entry that getopt_long's answer (or optopt) `answer` stands for, if any.
const OptionEntry* EntryOf(std::span<const OptionEntry> table, int answer) {
  if (answer >= kFirstLongAnswer) {
    const auto index = static_cast<std::size_t>(answer - kFirstLongAnswer);
    return index < table.size() ? &table[index] : nullptr;
  }
  for (const OptionEntry& known : table)
    if (known.letter != 0 && known.letter == static_cast<char>(answer)) return &known;
  return nullptr;
}

}  // namespace

OptionsRead ReadOptions(std::span<char* const> args, std::span<const OptionEntry> table,
                        OptionOrder order) {
  // getopt_long wants names that end in a NUL, and may reorder the arguments it is given.
  std::vector<std::string> names;
  names.reserve(table.size());
  std::vector<option> longOptions;
  longOptions.reserve(table.size() + 1);
  // The leading ':' tells a missing value (':') from an unknown option ('?').
  std::string letters = order == OptionOrder::BeforeOperands ? "+:" : ":";
  for (std::size_t i = 0; i < table.size(); ++i) {
    const OptionEntry& known = table[i];
    names.emplace_back(known.name);
    longOptions.push_back({names.back().c_str(),
                           known.value == OptionValue::Required ? required_argument : no_argument,
                           nullptr, kFirstLongAnswer + static_cast<int>(i)});
    if (known.letter != 0) {
      letters += known.letter;
      if (known.value == OptionValue::Required) letters += ':';
    }
  }
  longOptions.push_back({nullptr, 0, nullptr, 0});
  std::vector<char*> argv(args.begin(), args.end());
  argv.push_back(nullptr);
  const int count = static_cast<int>(args.size());

  OptionsRead read;
  optind = 0;  // start afresh: one process may read many command lines
  opterr = 0;  // the callers word the messages
  for (;;) {
    const int answer =
        getopt_long(count, argv.data(), letters.c_str(), longOptions.data(), nullptr);
    if (answer == -1) break;
    OptionRead& entry = read.options.emplace_back();
    // The argument getopt_long has just passed: the option, or the cluster of letters it ended.
    const auto at = static_cast<std::size_t>(optind - 1);
    const std::string passed = optind >= 1 && at < args.size() ? argv[at] : "";
    if (answer == ':') {
      const OptionEntry* known = EntryOf(table, optopt);
      entry.kind = OptionRead::Kind::MissingValue;
      entry.id = known != nullptr ? known->id : 0;
      entry.written = passed.starts_with("-") ? passed.substr(0, passed.find('='))
                                              : "--" + std::string(known ? known->name : "");
      return {std::move(read.options), {}};
    }
    if (answer == '?') {
      // A letter by itself (it may sit inside a cluster), a long option as written.
      entry.kind = OptionRead::Kind::Unknown;
      entry.written = optopt != 0 && optopt < kFirstLongAnswer
                          ? std::string{'-', static_cast<char>(optopt)}
                          : passed;
      return {std::move(read.options), {}};
    }
    const OptionEntry* known = EntryOf(table, answer);
    entry.id = known != nullptr ? known->id : 0;
    if (optarg != nullptr) entry.value = optarg;
  }
  for (int i = optind; i < count; ++i)
    read.operands.emplace_back(argv[static_cast<std::size_t>(i)]);
  return read;
}

std::string_view OptionName(std::span<const OptionEntry> table, int id) {
  for (const OptionEntry& known : table)
    if (known.id == id) return known.name;
  return {};
}

}  // namespace base
