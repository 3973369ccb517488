// glyforge's command line: each kind of mistake has its own message and status, and text from
// outside is shown escaped.
#include <gtest/gtest.h>

#include "forge/forge.h"
#include "support/forge_run.h"
#include "support/scenario.h"

namespace forge {
namespace {

using support::ForgeResult;
using support::RunForge;

// One row of the table below: the suite runs each row as its own test, handing args to RunForge
// and holding the status and standard error that come back against the row.
struct LineCase {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits and underscores, as GoogleTest requires.
  const char* label;
  std::vector<std::string> args;
  int status;
  const char* err;  // the whole of standard error
};

// Some rows pin a choice between two possible answers: an unknown command is refused even with
// --help after it, and a repeated option is reported under one fixed spelling (--output then -o as
// -o, --colours then --colors as --colours). In a new row, a \x escape takes in every hexadecimal
// digit after it, so split the literal if the next character is one.
const LineCase kLineCases[] = {
    {"UnknownCommand",
     {"frob"},
     kRefused,
     "glyforge: no command \"frob\": the commands are make, info, sheet, basic, import\n"},
    {"UnknownCommandWithHelp",
     {"frob", "--help"},
     kRefused,
     "glyforge: no command \"frob\": the commands are make, info, sheet, basic, import\n"},
    {"UnknownOption",
     {"make", "--frob", "QB9V30G0.AGI"},
     kRefused,
     "glyforge: unknown option --frob (see glyforge make --help)\n"},
    {"UnknownShortOption",
     {"info", "-x", "QB9V30G0.AGI"},
     kRefused,
     "glyforge: unknown option -x (see glyforge info --help)\n"},
    {"MissingValueOfALongOption",
     {"make", "QB9V30G0.AGI", "--mode"},
     kRefused,
     "glyforge: --mode needs a value (see glyforge make --help)\n"},
    {"MissingValueOfAShortOption",
     {"sheet", "QB9V30G0.AGI", "-o"},
     kRefused,
     "glyforge: -o needs a value (see glyforge sheet --help)\n"},
    {"ControlCharactersInAName",
     {"make", "QB\x1B[2J\r.AGI"},
     kRefused,
     "glyforge: QB\\x1B[2J\\x0D.AGI: not an image file name"},
    {"ControlCharactersInACommand", {"ma\x07ke"}, kRefused, "glyforge: no command \"ma\\x07ke\""},
    {"RepeatedOutput",
     {"sheet", "QB9V30G0.AGI", "-o", "a.png", "-o", "b.png"},
     kRefused,
     "glyforge: -o is given twice: give it once (see glyforge sheet --help)\n"},
    {"RepeatedOutputLongAndShort",
     {"basic", "QB9V30G0.AGI", "--output", "a.bas", "-o", "-"},
     kRefused,
     "glyforge: -o is given twice: give it once (see glyforge basic --help)\n"},
    {"RepeatedFolderOfMake",
     {"make", "-C", "a", "QB9V30G0.AGI", "--directory", "b"},
     kRefused,
     "glyforge: -C is given twice: give it once (see glyforge make --help)\n"},
    {"ColoursByBothSpellings",
     {"make", "--mode", "9", "--ranges", "2", "--colours", "1", "--colors", "2"},
     kRefused,
     "glyforge: --colours is given twice: give it once (see glyforge make --help)\n"},
};

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, SaysWhatIsWrongWithItsOwnMessage) {
  const LineCase& c = GetParam();
  const ForgeResult result = RunForge(c.args);
  EXPECT_EQ(result.status, c.status);
  // Compared as a prefix: a row ending in a newline pins its full line, while the control
  // character rows stop before the text that follows.
  EXPECT_TRUE(result.err.starts_with(c.err)) << result.err;
  // The prefix check says nothing about the rest of the output, so a raw escape character is
  // looked for in all of it.
  EXPECT_EQ(result.err.find('\x1B'), std::string::npos);
  EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandLineTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.label); });

// The counterpart of UnknownCommandWithHelp: once the command is known, --help wins even over an
// unknown option before it, and the usage goes to standard output.
TEST(CommandLine, AKnownCommandsHelpIsStillStatusZero) {
  const ForgeResult result = RunForge({"make", "--frob", "--help"});
  EXPECT_EQ(result.status, kDone);
  EXPECT_TRUE(result.out.starts_with("usage: glyforge make")) << result.out;
}

TEST(CommandLine, AFileNameWithControlCharactersIsShownEscapedByInfo) {
  support::TempDir dir;
  const std::string name = (dir.path() / "QB9V30G0\x1B]0;x\x07.AGI").string();
  const ForgeResult result = RunForge({"info", name});
  // No such file was created, so info accepts the command line and then fails on the file:
  // kFailed, not kRefused.
  EXPECT_EQ(result.status, kFailed);
  EXPECT_EQ(result.out.find('\x1B'), std::string::npos) << result.out;
  EXPECT_EQ(result.err.find('\x1B'), std::string::npos) << result.err;
  // The doubled backslashes expect the visible characters \x1B and \x07 in the message. Only the
  // file name is matched, as the folder differs from run to run.
  EXPECT_NE(result.err.find("QB9V30G0\\x1B]0;x\\x07.AGI"), std::string::npos) << result.err;
}

// Under --verbose, a name given in lower case is said to be written as the maker spells it.
TEST(CommandLine, ALowerCaseNameIsSaidToBeWrittenUpperCase) {
  support::TempDir dir;
  const ForgeResult result =
      RunForge({"make", "-C", dir.path().string(), "--verbose", "qb9v30g0.agi"});
  EXPECT_EQ(result.status, kDone);
  EXPECT_NE(
      result.err.find("glyforge: qb9v30g0.agi is written QB9V30G0.AGI, as the maker spells it\n"),
      std::string::npos)
      << result.err;
  EXPECT_EQ(support::FolderNames(dir.path()), std::vector<std::string>{"QB9V30G0.AGI"});
  // The same run without --verbose, now over the file the first one left, prints no note.
  EXPECT_EQ(RunForge({"make", "-C", dir.path().string(), "qb9v30g0.agi"}).err, "");
}

TEST(CommandLine, SheetVerboseTellsThePixelShape) {
  support::TempDir dir;
  // An ASSERT, because sheet below has nothing to read if this file was not made.
  ASSERT_EQ(RunForge({"make", "-C", dir.path().string(), "QB9V30G0.AGI"}).status, kDone);
  const ForgeResult result =
      RunForge({"sheet", (dir.path() / "QB9V30G0.AGI").string(), "-o",
                (dir.path() / "s.png").string(), "--scale", "1", "--verbose"});
  EXPECT_EQ(result.status, kDone) << result.err;
  // The 1.37 fits a screen of 640 x 350 pixels: at 4:3, 640 columns call for 480 square rows, and
  // 480 / 350 is 1.37.
  EXPECT_NE(result.err.find("a screen pixel is 1 x 1, a 4:3 screen would make it 1 x 1.37"),
            std::string::npos)
      << result.err;
}

}  // namespace
}  // namespace forge
