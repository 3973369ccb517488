// Decimal numbers read from text: how much of the text they take and their value.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "pc/decimal.h"

namespace pc {
namespace {

// Each row gives a text, the value that ReadDecimal should find at its start and the characters
// this takes, or nullopt for a refusal. The test also holds ParseDecimal to the same row.
struct DecimalCase {
  const char* text;
  std::optional<double> value;
  std::size_t length;  // of the number at the start of the text
};

class ReadsDecimal : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(ReadsDecimal, TakesTheNumberAtTheStart) {
  const auto number = ReadDecimal(GetParam().text);
  ASSERT_EQ(number.has_value(), GetParam().value.has_value()) << GetParam().text;
  // Rows that expect a refusal end here, so their length of 0 is not compared.
  if (!number) return;
  EXPECT_DOUBLE_EQ(number->value, *GetParam().value);
  EXPECT_EQ(number->length, GetParam().length);
  // ParseDecimal has to take the whole text: "5." is used up at length 2 and parses, while "12abc"
  // stops at 2 of 5 and must not.
  EXPECT_EQ(ParseDecimal(GetParam().text).has_value(),
            GetParam().length == std::string(GetParam().text).size());
}

// An exponent without digits is left unread, so "1e+" gives 1 with length 1. "1e400" is too large
// for a double and is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadsDecimal,
    ::testing::Values(DecimalCase{"1.5", 1.5, 3}, DecimalCase{"-12", -12, 3},
                      DecimalCase{".25", 0.25, 3}, DecimalCase{"5.", 5, 2},
                      DecimalCase{"3e2", 300, 3}, DecimalCase{"2E-1", 0.2, 4},
                      DecimalCase{"1e", 1, 1}, DecimalCase{"1e+", 1, 1},
                      DecimalCase{"12abc", 12, 2}, DecimalCase{"0.1,5", 0.1, 3},
                      DecimalCase{"", std::nullopt, 0}, DecimalCase{".", std::nullopt, 0},
                      DecimalCase{"-", std::nullopt, 0}, DecimalCase{"+5", std::nullopt, 0},
                      DecimalCase{" 5", std::nullopt, 0}, DecimalCase{"inf", std::nullopt, 0},
                      DecimalCase{"nan", std::nullopt, 0}, DecimalCase{"1e400", std::nullopt, 0}));

}  // namespace
}  // namespace pc
