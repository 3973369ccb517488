// The installed package and the glyforge binary as a user runs them: what cmake --install
// puts where, the Debian package, each command's --help, --version, quiet success and the
// exit statuses.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;

struct Ran {
  // Stays -1 when the shell did not exit of itself, for example when a signal killed it. Real exit
  // codes run from 0 to 255, so a check for equality with 0, 1 or 2 cannot pass by mistake.
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a shell line, its standard output and error kept apart in files of `dir`.
Ran RunLine(const support::TempDir& dir, const std::string& line) {
  // Each call with the same `dir` overwrites these two files, so both are read into the result
  // before returning and a later run does not disturb an earlier Ran.
  const fs::path out = dir.path() / "out.txt";
  const fs::path err = dir.path() / "err.txt";
  // The redirections stand at the end, so in a line joined with && they apply to its last command
  // only. The empty input gives a program that reads the keyboard an end of file instead of a
  // wait. The quotes hold as long as the path has no single quote in it.
  const std::string full = line + " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
  const int status = std::system(full.c_str());
  Ran ran;
  // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512,
  // and WEXITSTATUS turns it back into 2.
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ran.out = support::ReadFile(out);
  ran.err = support::ReadFile(err);
  return ran;
}

// Quoted for the shell, so that a build path with blanks stays one word; callers append the
// arguments after it.
std::string Glyforge() { return "'" + (fs::path(GLYFORGE_BINARY_DIR) / "glyforge").string() + "'"; }

TEST(Install, PutsTheProgramsTheirManualPagesAndTheDocumentsInPlace) {
  support::TempDir dir;
  const fs::path prefix = dir.path() / "prefix";
  const Ran ran = RunLine(dir, "cmake --install '" + std::string(GLYFORGE_BINARY_DIR) +
                                   "' --prefix '" + prefix.string() + "'");
  ASSERT_EQ(ran.status, 0) << ran.err;
  for (const char* program : {"glystart", "glyviewr", "glyforge"}) {
    EXPECT_TRUE(fs::exists(prefix / "bin" / program)) << program;
    const fs::path page = prefix / "share/man/man1" / (std::string(program) + ".1.gz");
    // Stops the test here, since the man command below needs the page.
    ASSERT_TRUE(fs::exists(page)) << page;
    // A fixed width keeps the layout independent of the terminal the test runs in.
    const Ran man = RunLine(dir, "MANWIDTH=80 man -l '" + page.string() + "'");
    // 127 is what a POSIX shell returns for a command it cannot find.
    if (man.status == 127) continue;  // no man on this machine: the page is there
    EXPECT_EQ(man.err.find("warning"), std::string::npos) << man.err;
    std::string text;  // without the overstrikes that make bold and underlined letters
    for (const char c : man.out) {
      // A bold E comes as E, backspace, E: the first is added, the backspace removes it and the
      // second stays. An underlined E comes as underscore, backspace, E and also leaves one E. The
      // empty check matters because pop_back on an empty string is undefined.
      if (c == '\b' && !text.empty())
        text.pop_back();
      else if (c != '\b')
        text += c;
    }
    EXPECT_NE(text.find("EXIT STATUS"), std::string::npos) << program;
  }
  for (const char* document : {"README.md", "copyright", "changelog.gz"})
    EXPECT_TRUE(fs::exists(prefix / "share/doc/glyforge" / document)) << document;
  for (const char* file :
       {"GLYFINFO.COM", "PUTTUTR.COM", "LOGO.BDL", "QB9V30G0.AGI", "QB9V30G0.BAS"})
    EXPECT_TRUE(fs::exists(prefix / "share/glyforge/disk" / file)) << file;
}

// `cpack -G DEB`: the package holds what the install puts in place, under /usr, names the
// libraries the programs link, and its programs run from a folder it was unpacked into.
TEST(DebianPackage, HoldsTheProgramsAndTheirFilesNamesItsLibrariesAndRuns) {
  support::TempDir dir;
  // Both tools must be found, as && fails when either is absent; GTEST_SKIP then leaves the test
  // at once.
  if (RunLine(dir, "command -v cpack && command -v dpkg-deb").status != 0)
    GTEST_SKIP() << "no cpack or dpkg-deb on this machine";
  const std::string build = std::string(GLYFORGE_BINARY_DIR);
  // -B sends the package to the scratch folder, so the pattern below can match only what this run
  // packed.
  const Ran packed = RunLine(dir, "cpack -G DEB --config '" + build + "/CPackConfig.cmake' -B '" +
                                      dir.path().string() + "/out'");
  ASSERT_EQ(packed.status, 0) << packed.out << packed.err;
  // The pattern stands outside the quotes so that the shell expands it. With no match, ls gets the
  // pattern itself as a name and fails, which the next check catches.
  const Ran found = RunLine(dir, "ls '" + dir.path().string() + "'/out/glyforge_*.deb");
  ASSERT_EQ(found.status, 0) << found.err;
  // Takes the first line without its newline, quoted for the command lines that follow.
  const std::string deb = "'" + found.out.substr(0, found.out.find('\n')) + "'";

  // Asked for several fields, dpkg-deb prints each with its name in front, which the searches
  // below count on; asked for one, as for the description, it prints the value alone.
  const Ran fields = RunLine(dir, "dpkg-deb -f " + deb + " Package Depends Maintainer");
  ASSERT_EQ(fields.status, 0) << fields.err;
  EXPECT_NE(fields.out.find("Package: glyforge\n"), std::string::npos) << fields.out;
  EXPECT_NE(fields.out.find("Maintainer: The GLYFORGE maintainers <maintainers@"),
            std::string::npos)
      << fields.out;
  // Every line of the description within 80 columns, as Debian's tools show it.
  const Ran description = RunLine(dir, "dpkg-deb -f " + deb + " Description");
  ASSERT_EQ(description.status, 0) << description.err;
  for (std::size_t start = 0, end; start < description.out.size(); start = end + 1) {
    // The last line may lack a newline: find then gives npos and min cuts it to the size. For
    // "ab\ncd" the lines are 0 to 2 and 3 to 5, then start is 6 and the loop ends.
    end = std::min(description.out.find('\n', start), description.out.size());
    EXPECT_LE(end - start, 80U) << description.out.substr(start, end - start);
  }
  // A substring search, so a package name with a suffix, such as libpng16-16t64, also matches.
  for (const char* library : {"libsdl2-2.0-0", "libchafa0", "libpng16-16", "libfreetype6", "zlib1g",
                              "libtinfo6", "libfmt9", "libstdc++6"})
    EXPECT_NE(fields.out.find(library), std::string::npos) << library << " in " << fields.out;

  const Ran contents = RunLine(dir, "dpkg-deb -c " + deb);
  ASSERT_EQ(contents.status, 0) << contents.err;
  // The newline added to each name makes it match only at the end of a listing line, so a longer
  // path that merely begins the same does not count.
  for (const char* file :
       {"./usr/bin/glystart", "./usr/bin/glyviewr", "./usr/bin/glyforge",
        "./usr/share/man/man1/glystart.1.gz", "./usr/share/man/man1/glyviewr.1.gz",
        "./usr/share/man/man1/glyforge.1.gz", "./usr/share/doc/glyforge/README.md",
        "./usr/share/doc/glyforge/copyright", "./usr/share/doc/glyforge/changelog.gz",
        "./usr/share/glyforge/disk/LOGO.BDL", "./usr/share/glyforge/disk/GLYFINFO.COM",
        "./usr/share/glyforge/disk/QB9V30G0.AGI", "./usr/share/glyforge/disk/QB9V30G0.BAS"})
    EXPECT_NE(contents.out.find(std::string(file) + "\n"), std::string::npos) << file;
  EXPECT_EQ(contents.out.find("_test"), std::string::npos) << contents.out;

  // Debian's own checks find no error and no warning in it (where lintian is installed).
  if (RunLine(dir, "command -v lintian").status == 0) {
    // The option makes lintian's exit status report warnings as well as errors.
    const Ran checked = RunLine(dir, "lintian --fail-on error,warning " + deb);
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
  }

  // Unpacked into a scratch root: the programs run from there, in a copy of its folder.
  const fs::path root = dir.path() / "root";
  // -x only unpacks the files: it runs no package scripts, registers nothing and needs no root
  // rights.
  ASSERT_EQ(RunLine(dir, "dpkg-deb -x " + deb + " '" + root.string() + "'").status, 0);
  const Ran version = RunLine(dir, "'" + (root / "usr/bin/glyforge").string() + "' --version");
  EXPECT_EQ(version.status, 0) << version.err;
  EXPECT_TRUE(version.out.starts_with("glyforge 1.00")) << version.out;
  const fs::path folder = dir.path() / "mine";
  // glystart writes into the current folder, so it runs in a copy and the unpacked tree stays as
  // packed.
  fs::copy(root / "usr/share/glyforge/disk", folder, fs::copy_options::recursive);
  const Ran made = RunLine(
      dir, "cd '" + folder.string() + "' && '" + (root / "usr/bin/glystart").string() +
               "' --headless --keys 'Esc \"c\" Space Enter Space Enter \"y\" \"n\" \"q\" \"y\"'");
  EXPECT_EQ(made.status, 0) << made.err;
  // Must hold before the size is asked for, as file_size throws on a missing file.
  ASSERT_TRUE(fs::exists(folder / "QB92000G.AGI"));
  EXPECT_EQ(fs::file_size(folder / "QB92000G.AGI"), 5767U);
}

// Status 0 stands for success, 1 for a file that cannot be found, 2 for a command line that is
// incomplete or refused. Help asked for goes to standard output, complaints to standard error.
TEST(GlyforgeBinary, HelpPerCommandVersionAndStatuses) {
  support::TempDir dir;
  const Ran version = RunLine(dir, Glyforge() + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("glyforge 1.00")) << version.out;
  for (const char* command : {"make", "info", "sheet", "basic"}) {
    const Ran help = RunLine(dir, Glyforge() + " " + command + " --help");
    EXPECT_EQ(help.status, 0) << command;
    EXPECT_TRUE(help.out.starts_with(std::string("usage: glyforge ") + command)) << help.out;
    EXPECT_EQ(help.err, "");
  }
  const Ran bare = RunLine(dir, Glyforge());
  EXPECT_EQ(bare.status, 2);
  EXPECT_NE(bare.err.find("usage: glyforge COMMAND"), std::string::npos);

  const std::string folder = "'" + dir.path().string() + "'";
  // Writes the file that the info command below reads, so this step has to come first.
  const Ran made = RunLine(dir, Glyforge() + " make -C " + folder + " QB9V30G0.AGI");
  EXPECT_EQ(made.status, 0) << made.err;
  // The joined text is empty only if both streams are.
  EXPECT_EQ(made.out + made.err, "");
  const Ran good = RunLine(dir, Glyforge() + " info --json " + folder + "/QB9V30G0.AGI");
  EXPECT_EQ(good.status, 0);
  EXPECT_EQ(good.err, "");
  const Ran missing = RunLine(dir, Glyforge() + " info " + folder + "/QB2V3CGA.AGI");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("QB2V3CGA.AGI: cannot be found."), std::string::npos) << missing.err;
  const Ran refused = RunLine(dir, Glyforge() + " make --mode 9 --ranges all --colours 1,2,3,4,5");
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("Too many colors for one file."), std::string::npos);
  EXPECT_EQ(refused.out, "");
}

}  // namespace
