// PRINT USING with "&" and runs of "#".
#include <gtest/gtest.h>

#include "pc/dos/private/print_using.h"

namespace pc {
namespace {

// Passes a format and its values to PrintUsing and compares the whole returned string, so padding
// and literal text count as much as the values. A value goes to the next field in order, and text
// between the fields is copied as it stands, control codes included.
TEST(PrintUsing, FieldsAsTheProgramsUseThem) {
  EXPECT_EQ(PrintUsing("##     &", {3.0, std::string("Cyan")}), " 3     Cyan");
  EXPECT_EQ(PrintUsing("##     &", {15.0, std::string("Bright White")}), "15     Bright White");
  EXPECT_EQ(PrintUsing("&-byte file & has been created.",
                       {std::string("5639"), std::string("QB2V3CGA.AGI")}),
            "5639-byte file QB2V3CGA.AGI has been created.");
  EXPECT_EQ(PrintUsing("&& Creating file &.", {std::string("\x11"), std::string("\xCD\xCD\xCD"),
                                               std::string("QB9V30G0.AGI")}),
            "\x11\xCD\xCD\xCD Creating file QB9V30G0.AGI.");
}

TEST(PrintUsing, Numbers) {
  EXPECT_EQ(PrintUsing("###", {7.0}), "  7");
  // The minus sign takes one of the three places.
  EXPECT_EQ(PrintUsing("###", {-7.0}), " -7");
  // Rounding halves to even would give 2 here.
  EXPECT_EQ(PrintUsing("##", {2.5}), " 3") << "halves round away from zero";
  // A value that rounds to zero loses its sign.
  EXPECT_EQ(PrintUsing("##", {-0.2}), " 0");
  EXPECT_EQ(PrintUsing("##", {123.0}), "%123") << "too wide: marked";
  EXPECT_EQ(PrintUsing("&", {42.0}), "42");
}

TEST(PrintUsing, TheFormatRepeatsAndStopsAtAFieldWithoutValue) {
  EXPECT_EQ(PrintUsing("[#]", {1.0, 2.0}), "[1][2]");
  // The text up to the second field is still printed; the field without a value and the "!" after
  // it are not.
  EXPECT_EQ(PrintUsing("& and &!", {std::string("one")}), "one and ");
  EXPECT_EQ(PrintUsing("plain", {}), "plain");
  // With no field to take the value, the format must not repeat, or it would never end.
  EXPECT_EQ(PrintUsing("plain", {1.0}), "plain");
  EXPECT_EQ(PrintUsing("", {}), "");
}

}  // namespace
}  // namespace pc
