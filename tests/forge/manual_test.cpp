// glyforge's manual page and --help against the command line and the image-file rules they
// describe: every option the command line reads is in the page's OPTIONS, and every table of
// the ranges (in `make --help` and in the page) is the ranges table itself.
#include <gtest/gtest.h>

#include <cstddef>
#include <regex>
#include <string>
#include <vector>

#include "forge/forge.h"
#include "imagefile/ranges.h"
#include "support/forge_run.h"
#include "support/scenario.h"

namespace forge {
namespace {

// The page as it reads: font changes dropped, \- as -.
std::string ManualText() {
  std::string page = support::ReadFile(std::string(GLYFORGE_SOURCE_DIR) + "/docs/man/glyforge.1");
  page = std::regex_replace(page, std::regex(R"(\\f[BIRP])"), "");
  return std::regex_replace(page, std::regex(R"(\\-)"), "-");
}

// The part of the page between two section headings.
std::string Section(const std::string& page, const std::string& from, const std::string& to) {
  const std::size_t start = page.find(".SH " + from);
  const std::size_t end = page.find(".SH " + to, start);
  EXPECT_NE(start, std::string::npos) << from;
  EXPECT_NE(end, std::string::npos) << to;
  return start == std::string::npos || end == std::string::npos ? ""
                                                                : page.substr(start, end - start);
}

// Each range as the texts write it: "3 (128-167)".
std::string RangeText(int range) {
  const imagefile::RangeEntry& r = imagefile::kRangeTable[static_cast<std::size_t>(range)];
  return std::to_string(range) + " (" + std::to_string(r.low) + "-" + std::to_string(r.high) + ")";
}

// The ranges a text lists, in its order, as "N (LOW-HIGH)".
std::vector<std::string> RangesIn(const std::string& text) {
  std::vector<std::string> found;
  const std::regex range(R"(\b[1-9] \(\d+-\d+\))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), range);
       it != std::sregex_iterator(); ++it)
    found.push_back(it->str());
  return found;
}

// Every table of ranges in `text` (seven ranges from "1 (", other mentions left aside) is the
// ranges table, 1 to 7, and there are `tables` of them.
void ExpectRangeTables(const std::string& text, std::size_t tables, const char* where) {
  const std::vector<std::string> found = RangesIn(text);
  std::size_t seen = 0;
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (found[i].rfind("1 (", 0) != 0) continue;
    ++seen;
    for (int range = 1; range <= imagefile::kRangeCount; ++range) {
      const std::size_t at = i + static_cast<std::size_t>(range) - 1;
      EXPECT_EQ(at < found.size() ? found[at] : "(none)", RangeText(range)) << where;
    }
  }
  EXPECT_EQ(seen, tables) << where << ": tables of the ranges";
}

TEST(Manual, ItsOptionsNameEveryOptionTheCommandLineReads) {
  const std::string options = Section(ManualText(), "OPTIONS", "EXIT STATUS");
  for (const base::OptionEntry& entry : CommandLineOptions()) {
    const std::string name = "--" + std::string(entry.name);
    EXPECT_TRUE(std::regex_search(options, std::regex("\n[^\n]*" + name + R"(\b)")))
        << name << " is not in the OPTIONS of docs/man/glyforge.1";
    if (entry.letter != 0) {
      const std::string letter = std::string("-") + entry.letter;
      EXPECT_TRUE(std::regex_search(options, std::regex("\n[^\n]*" + letter + "[ ,]")))
          << letter << " is not in the OPTIONS of docs/man/glyforge.1";
    }
  }
}

TEST(Manual, ItsRangesAreTheRangesTable) {
  // One in the description of make --mode, one at --ranges.
  ExpectRangeTables(ManualText(), 2, "docs/man/glyforge.1");
}

TEST(Help, TheRangesOfMakeAreTheRangesTable) {
  const support::ForgeResult help = support::RunForge({"make", "--help"});
  ASSERT_EQ(help.status, 0) << help.err;
  ExpectRangeTables(help.out, 1, "glyforge make --help");
}

}  // namespace
}  // namespace forge
