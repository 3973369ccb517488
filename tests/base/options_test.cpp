// Reading options from a table: what each way of writing an option reads as, and how a
// mistake is named.
#include "base/options.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace base {
namespace {

// Feeds command lines to ReadOptions with a small table of options and compares the outcome as one
// line of text. Read turns a list of words into arguments, ReadOptions sorts them into options and
// operands, and Summary writes the result down for comparison with the expected text. The ids
// count from 0 in the order given here, so help is 0 and output is 6; the expected texts hold
// these numbers, and reordering the ids breaks them.
enum Id { kHelp, kVerbose, kVersion, kKeys, kKeysFile, kColours, kOutput };

// The names are chosen to collide: keys is the beginning of keys-file, and verbose and version
// share their first three letters. Only help and output can also be written as a letter.
constexpr std::array<OptionEntry, 7> kTable{{
    {"help", kHelp, OptionValue::None, 'h'},
    {"verbose", kVerbose},
    {"version", kVersion},
    {"keys", kKeys, OptionValue::Required},
    {"keys-file", kKeysFile, OptionValue::Required},
    {"colours", kColours, OptionValue::Required},
    {"output", kOutput, OptionValue::Required, 'o'},
}};

// Puts a program name in front, since reading starts at the second argument. The pointers lead
// into words, which must not change after the loop; no null pointer closes the list.
OptionsRead Read(std::vector<std::string> words, OptionOrder order = OptionOrder::Anywhere) {
  words.insert(words.begin(), "program");
  std::vector<char*> args;
  args.reserve(words.size());
  for (std::string& w : words) args.push_back(w.data());
  return ReadOptions(args, kTable, order);
}

// Each option read, as "id=value" (or "?written" for a mistake), then "|" and the operands.
std::string Summary(const OptionsRead& read) {
  std::string text;
  for (const OptionRead& o : read.options) {
    if (!text.empty()) text += ' ';
    switch (o.kind) {
      case OptionRead::Kind::Option: text += std::to_string(o.id) + "=" + o.value; break;
      // The option was recognised, so its id is given along with the argument as written: -ho
      // gives novalue6:-ho.
      case OptionRead::Kind::MissingValue:
        text += "novalue" + std::to_string(o.id) + ":" + o.written;
        break;
      case OptionRead::Kind::Unknown: text += "?" + o.written; break;
    }
  }
  // The bar is written even when no option was read, so a line of operands alone gives a text that
  // starts with a blank.
  text += " |";
  for (const std::string& operand : read.operands) text += " " + operand;
  return text;
}

struct ReadCase {
  const char* label;
  std::vector<std::string> words;
  OptionOrder order;
  std::string summary;
};

// Reading stops at the first mistake: --verbose after --frob is not reported, and neither is the
// operand a before a --keys without its value. A prefix counts if one name alone fits, so --verb
// is verbose while --ver is unknown. In -ho x the h takes nothing and the o takes the next word. A
// missing value names the whole argument, -ho, but an unknown letter only itself, -x.
const ReadCase kCases[] = {
    {"LongOptionsAndValues",
     {"--verbose", "--keys", "Enter", "--output=x.png"},
     OptionOrder::Anywhere,
     "1= 3=Enter 6=x.png |"},
    {"AnUnambiguousPrefix",
     {"--verb", "--col", "15", "--keys-f", "k"},
     OptionOrder::Anywhere,
     "1= 5=15 4=k |"},
    {"AnExactNameBeatsLongerOnes", {"--keys", "a"}, OptionOrder::Anywhere, "3=a |"},
    {"AnEmptyValueIsAValue", {"--keys="}, OptionOrder::Anywhere, "3= |"},
    {"LettersClusterAndTakeTheirValueAttached",
     {"-ho", "x", "-ofile"},
     OptionOrder::Anywhere,
     "0= 6=x 6=file |"},
    {"OptionsAfterOperands", {"a", "--verbose", "b"}, OptionOrder::Anywhere, "1= | a b"},
    {"OperandsEndTheOptions", {"a", "--verbose"}, OptionOrder::BeforeOperands, " | a --verbose"},
    {"DoubleDashEndsTheOptions", {"--", "--verbose"}, OptionOrder::Anywhere, " | --verbose"},
    {"MissingValueOfALongOption", {"a", "--keys"}, OptionOrder::Anywhere, "novalue3:--keys |"},
    {"MissingValueOfALetter", {"-o"}, OptionOrder::Anywhere, "novalue6:-o |"},
    {"MissingValueAtTheEndOfACluster", {"-ho"}, OptionOrder::Anywhere, "0= novalue6:-ho |"},
    {"UnknownLongOption", {"--frob", "--verbose"}, OptionOrder::Anywhere, "?--frob |"},
    {"AValueForAnOptionThatTakesNone", {"--help=me"}, OptionOrder::Anywhere, "?--help=me |"},
    {"AnAmbiguousPrefix", {"--ver"}, OptionOrder::Anywhere, "?--ver |"},
    {"AnUnknownLetterInACluster", {"-hx"}, OptionOrder::Anywhere, "0= ?-x |"},
    // A byte above 127 is still named by itself, not by the argument before it.
    {"AnUnknownHighByteInACluster",
     {"--verbose", "-\xE9x"},
     OptionOrder::BeforeOperands,
     "1= ?-\xE9 |"},
};

class ReadOptionsTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadOptionsTest, ReadsAsTheTableSays) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(Summary(Read(c.words, c.order)), c.summary);
}

INSTANTIATE_TEST_SUITE_P(Lines, ReadOptionsTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ReadOptions, EachReadingStartsAfresh) {
  // A mistake in the middle of a cluster leaves the reader inside it; the next line is
  // still read from its start.
  EXPECT_EQ(Summary(Read({"-xh"})), "?-x |");
  EXPECT_EQ(Summary(Read({"-h", "a"})), "0= | a");
}

TEST(ReadOptions, ASecondSpellingSharesTheNameOfTheFirst) {
  // Two entries with one id make two spellings of the same option. Either is read as id 1, and
  // OptionName answers with the entry that comes first in the table.
  constexpr std::array<OptionEntry, 2> table{
      {{"colours", 1, OptionValue::Required}, {"colors", 1, OptionValue::Required}}};
  std::string program = "program", option = "--colors=2";
  const std::array<char*, 2> args{program.data(), option.data()};
  const OptionsRead read = ReadOptions(args, table, OptionOrder::Anywhere);
  // Asserted, because the next lines index the first option.
  ASSERT_EQ(read.options.size(), 1U);
  EXPECT_EQ(read.options[0].id, 1);
  EXPECT_EQ(read.options[0].value, "2");
  EXPECT_EQ(OptionName(table, 1), "colours");
}

}  // namespace
}  // namespace base
