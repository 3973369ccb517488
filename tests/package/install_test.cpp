// The installed package and the glyforge binary as a user runs them: what cmake --install
// puts where, each command's --help, --version, quiet success and the exit statuses.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;

struct Ran {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a shell line, its standard output and error kept apart in files of `dir`.
Ran RunLine(const support::TempDir& dir, const std::string& line) {
  const fs::path out = dir.path() / "out.txt";
  const fs::path err = dir.path() / "err.txt";
  const std::string full = line + " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
  const int status = std::system(full.c_str());
  Ran ran;
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ran.out = support::ReadFile(out);
  ran.err = support::ReadFile(err);
  return ran;
}

std::string Glyforge() { return "'" + (fs::path(GLYFORGE_BINARY_DIR) / "glyforge").string() + "'"; }

TEST(Install, PutsTheProgramsTheirManualPagesAndTheDocumentsInPlace) {
  support::TempDir dir;
  const fs::path prefix = dir.path() / "prefix";
  const Ran ran = RunLine(dir, "cmake --install '" + std::string(GLYFORGE_BINARY_DIR) + "' --prefix '" +
                               prefix.string() + "'");
  ASSERT_EQ(ran.status, 0) << ran.err;
  for (const char* program : {"glystart", "glyviewr", "glyforge"}) {
    EXPECT_TRUE(fs::exists(prefix / "bin" / program)) << program;
    const fs::path page = prefix / "share/man/man1" / (std::string(program) + ".1");
    ASSERT_TRUE(fs::exists(page)) << page;
    const Ran man = RunLine(dir, "MANWIDTH=80 man -l '" + page.string() + "'");
    if (man.status == 127) continue;  // no man on this machine: the page is there
    EXPECT_EQ(man.err.find("warning"), std::string::npos) << man.err;
    std::string text;  // without the overstrikes that make bold and underlined letters
    for (const char c : man.out) {
      if (c == '\b' && !text.empty()) text.pop_back();
      else if (c != '\b') text += c;
    }
    EXPECT_NE(text.find("EXIT STATUS"), std::string::npos) << program;
  }
  EXPECT_TRUE(fs::exists(prefix / "share/doc/glyforge/README.md"));
  for (const char* file : {"GLYFINFO.COM", "PUTTUTR.COM", "LOGO.BDL", "QB9V30G0.AGI", "QB9V30G0.BAS"})
    EXPECT_TRUE(fs::exists(prefix / "share/glyforge/disk" / file)) << file;
}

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
  const Ran made = RunLine(dir, Glyforge() + " make -C " + folder + " QB9V30G0.AGI");
  EXPECT_EQ(made.status, 0) << made.err;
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
