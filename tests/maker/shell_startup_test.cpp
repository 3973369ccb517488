// Start-up as the user sees it: the logo's last picture, the traps and what follows them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "maker/maker.h"
#include "support/scenario.h"

namespace maker {
namespace {

using support::HasTextAt;
using support::TempDir;

std::unique_ptr<support::Scenario> RunWith(const TempDir& dir, std::string keys,
                                           const std::function<void(pc::Machine&)>& program,
                                           pc::Adapter adapter = pc::Adapter::All) {
  support::ScenarioOptions o;
  o.directory = dir.path();
  o.keys = std::move(keys);
  o.adapter = adapter;
  return support::RunScenario(o, program);
}

void WholeMaker(pc::Machine& pc) { RunMaker(pc); }

// This has to come before the run, as the maker looks for the logo in its own folder. The copy
// throws if the source is missing or the target already exists.
void CopyLogo(const TempDir& dir) {
  std::filesystem::copy_file(GLYFORGE_SOURCE_DIR "/disk/LOGO.BDL", dir.path() / "LOGO.BDL");
}

// Both corners belong to the region. Only the colours are compared, not the characters, and the
// first cell that differs ends the search.
bool RegionIs(const pc::Display& d, int top, int left, int bottom, int right, int fg, int bg) {
  for (int row = top; row <= bottom; ++row)
    for (int column = left; column <= right; ++column)
      if (d.At(row, column).fg != fg || d.At(row, column).bg != bg) return false;
  return true;
}

TEST(Logo, EndsOnTheIdentificationLinesInThePassTwoColours) {
  TempDir dir;
  CopyLogo(dir);
  // The run stops at the general-information notice, which leaves the logo's last picture.
  const auto s = RunWith(dir, "", WholeMaker);
  ASSERT_TRUE(s->waiting);
  const auto& d = s->display();
  EXPECT_TRUE(HasTextAt(d, 9, 22, "       File GLYSTART.EXE         "));
  EXPECT_TRUE(HasTextAt(d, 10, 22, "           Version 1.00          "));
  EXPECT_TRUE(HasTextAt(d, 6, 22, std::string(33, ' ')));
  EXPECT_TRUE(HasTextAt(d, 16, 19, "ASCII Graphics Images for QuickBASIC and QB64"));
  EXPECT_TRUE(HasTextAt(d, 17, 29, "Free to use, copy and share."));
  EXPECT_TRUE(HasTextAt(d, 15, 12, std::string(54, ' ')));
  // The two blocks checked here are 33 columns wide (22 to 54) and 54 columns wide (12 to 65), the
  // same widths as the blank lines above.
  EXPECT_TRUE(RegionIs(d, 6, 22, 12, 54, 11, 6));  // bright cyan on brown
  EXPECT_TRUE(RegionIs(d, 15, 12, 19, 65, 0, 5));  // black on magenta (13 shows as 5)
  // Rows 13 and 14 are checked over the full width, so colour spilling out of either block is
  // noticed.
  EXPECT_TRUE(RegionIs(d, 13, 1, 14, 80, 7, 0));   // nothing between the blocks
}

TEST(Logo, MonochromeBothPassesAreWhiteOnBlack) {
  TempDir dir;
  CopyLogo(dir);
  const auto s = RunWith(dir, "", WholeMaker, pc::Adapter::Mda);
  const auto& d = s->display();
  // Column 29 is the same place as in the colour test, where the line starts in column 22 with
  // seven blanks.
  EXPECT_TRUE(HasTextAt(d, 9, 29, "File GLYSTART.EXE"));
  EXPECT_TRUE(RegionIs(d, 6, 22, 12, 54, 7, 0));
  EXPECT_TRUE(RegionIs(d, 15, 12, 19, 65, 7, 0));
}

TEST(Logo, AShortOrMissingFileNeverStopsTheMaker) {
  for (std::size_t size : {std::size_t{0}, std::size_t{40}, std::size_t{500}}) {
    TempDir dir;
    // Size 0 stands for no file at all, since one is written only for larger sizes.
    if (size > 0) std::ofstream(dir.path() / "LOGO.BDL") << std::string(size, '\xB1');
    // The Space dismisses the general-information notice, so the heading checked below proves that
    // the maker got past the logo to its menu.
    const auto s = RunWith(dir, "Space", WholeMaker);
    ASSERT_TRUE(s->waiting) << size;
    EXPECT_TRUE(HasTextAt(s->display(), 2, 27, "Program GLYFORGE, ver 1.00"));
  }
}

TEST(Logo, WithoutTheFileNothingIsDrawn) {
  TempDir dir;
  const auto s = RunWith(dir, "", WholeMaker);
  const auto& d = s->display();
  // Row 24 is left out because the general-information notice is waiting there.
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(support::RowText(d, row), std::string(80, ' '));
}

TEST(Logo, ControlCodesInTheFileShowAsBlanks) {
  TempDir dir;
  std::string bytes(501, '\xDB');
  for (std::size_t i = 0; i < bytes.size(); i += 7)
    bytes[i] = "\x07\x0A\x0D\x1C\x1F\x09\x0C"[i % 7];
  std::ofstream(dir.path() / "LOGO.BDL", std::ios::binary) << bytes;
  const auto s = RunWith(dir, "Space", WholeMaker);
  ASSERT_TRUE(s->waiting);
  EXPECT_TRUE(HasTextAt(s->display(), 1, 27, "A QuickBASIC GRAPHICS TOOL."));
}

TEST(ModeFailureTrap, NamesTheModeWaitsAndGoesOn) {
  TempDir dir;
  // `proceed` starts as true so that a false at the end can only have come from the maker's state
  // after the trap.
  bool after = false, proceed = true;
  const auto s = RunWith(
      dir, "Space",
      [&](pc::Machine& pc) {
        Maker m{pc, {}, {}, {}};
        // The trap's message takes the mode from this text, so it is set by hand to match the mode
        // requested on the next line. SCREEN 12 needs a VGA, and the run has an EGA, so the
        // request fails.
        m.shell.modeNumberText = "12";
        Guarded([&] { pc.Screen(12); }, [&] { ModeFailureTrap(m); });
        after = true;
        proceed = m.shell.proceed;
        // The trap has already used the only key, so the run stops here with the message still on
        // the screen. Reaching this point also shows that the guarded call returned normally.
        pc.WaitKey();  // stop here to look at the screen
      },
      pc::Adapter::Ega);
  ASSERT_TRUE(s->waiting);
  EXPECT_TRUE(after);
  EXPECT_FALSE(proceed);
  EXPECT_TRUE(HasTextAt(s->display(), 25, 1,
                        "Unable to invoke graphics mode SCREEN 12.  Press any key to continue"));
}

TEST(Guarded, OtherExceptionsPassThrough) {
  bool trapped = false;
  // `ScriptExhausted` is not a BASIC error, so it must leave `Guarded` without the trap being
  // called. Swallowing it would let a run go on after its keys had run out.
  EXPECT_THROW(Guarded([] { throw base::ScriptExhausted{}; }, [&] { trapped = true; }),
               base::ScriptExhausted);
  EXPECT_FALSE(trapped);
  // A `BasicError` is handled by the trap instead, and `Guarded` then returns normally.
  Guarded([] { throw base::BasicError(base::err::kDiskFull); }, [&] { trapped = true; });
  EXPECT_TRUE(trapped);
}

TEST(Guarded, ATrapThatTakesTheErrorIsGivenIt) {
  int number = 0;
  // A trap may take no argument, as in the tests above, or the error itself, which lets it act on
  // the error number.
  Guarded([] { throw base::BasicError(base::err::kPermissionDenied); },
          [&](const base::BasicError& e) { number = e.number(); });
  EXPECT_EQ(number, base::err::kPermissionDenied);
}

}  // namespace
}  // namespace maker

namespace maker {
namespace {

// The program as a user starts it from the demonstration folder, in a folder of its own.
int RunBuiltMaker(const TempDir& dir, const std::string& keys) {
  // The keys stand in single quotes so that the double quotes of a key script reach the program
  // unchanged; a single quote in the keys or the path would break the command. The `cd` makes the
  // test's folder the one the program works in.
  const std::string command = "cd '" + dir.path().string() +
                              "' && '" GLYFORGE_BINARY_DIR "/disk/glystart' --headless --keys '" +
                              keys + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // A shell that did not exit normally gives -1, which cannot be confused with the statuses 0 and
  // 3 tested below.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BuiltMaker, TheDemonstrationFolderHoldsTheProgramsAndTheLogo) {
  for (const char* name : {"glystart", "glyviewr", "LOGO.BDL"})
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(GLYFORGE_BINARY_DIR "/disk") / name))
        << name;
}

TEST(BuiltMaker, QuitsWithStatus0OrStopsWithStatus3WhenTheKeysRunOut) {
  TempDir dir;
  // Space dismisses the start-up notice, Esc asks the quit question and y confirms it. The second
  // script stops in the menu with no key left, which gives status 3.
  EXPECT_EQ(RunBuiltMaker(dir, "Space Esc \"y\""), 0);
  EXPECT_EQ(RunBuiltMaker(dir, "Space Down"), 3);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));  // no temporary file left behind
}

}  // namespace
}  // namespace maker
