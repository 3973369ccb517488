// The demonstration folder as the build leaves it: the ten image files hold what their names
// promise, pixel for pixel; every document program opens in the pager with every page
// reachable; and the README's unattended key script makes the file it promises.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "pc/display/adapters.h"
#include "pc/display/glyphs.h"
#include "pc/dos/private/document.h"
#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDisk = fs::path(GLYFORGE_BINARY_DIR) / "disk";

// What a demonstration file's name says, read off the published scheme by hand: the mode's
// cell and slot size, the layout's bits per pixel, and the one colour of its one layer.
struct DemoFile {
  const char* name;
  int cellWidth, cellHeight, slotWords, planes, colour;
};

constexpr std::array<DemoFile, 10> kDemoFiles{{
    {"QB2V3CGA.AGI", 8, 8, 11, 1, 1},    // SCREEN 2: foreground attribute 1
    {"QB3V3HRC.AGI", 9, 14, 16, 1, 1},   // SCREEN 3
    {"QB9V300G.AGI", 8, 14, 30, 4, 15},  // colour part 0 0 G: colour 15
    {"QB9V30G0.AGI", 8, 14, 30, 4, 10},  // 0 G 0: colour 10
    {"QBPV300G.AGI", 8, 8, 18, 4, 15},
    {"QBPV3080.AGI", 8, 8, 18, 4, 9},  // 0 8 0: colour 9
    {"QBCV300G.AGI", 8, 16, 63, 4, 15},
    {"QBCV3001.AGI", 8, 16, 63, 4, 11},  // 0 0 1: colour 11
    {"QBSV300G.AGI", 8, 8, 33, 4, 15},
    {"QBSV3004.AGI", 8, 8, 33, 4, 13},  // 0 0 4: colour 13
}};

int Word(const std::string& body, std::size_t word) {
  const auto lo = static_cast<std::uint8_t>(body[2 * word]);
  const auto hi = static_cast<std::uint8_t>(body[2 * word + 1]);
  return static_cast<std::int16_t>(lo | (hi << 8));
}

// The attribute of pixel (x, y) of the GET image that starts at byte `at` of the body.
int ImagePixel(const std::string& body, std::size_t at, int planes, int width, int x, int y) {
  const int rowBytes = (width + 7) / 8;
  int attribute = 0;
  for (int p = 0; p < planes; ++p) {
    const std::size_t byte = at + 4 + static_cast<std::size_t>((y * planes + p) * rowBytes + x / 8);
    if ((static_cast<std::uint8_t>(body[byte]) >> (7 - x % 8)) & 1) attribute |= 1 << p;
  }
  return attribute;
}

bool ActsAsControlCode(int c) {
  return c == 0 || c == 7 || (c >= 9 && c <= 13) || (c >= 28 && c <= 31);
}

TEST(DemonstrationFiles, HoldEveryCharacterOfTheirNameInItsColour) {
  for (const DemoFile& f : kDemoFiles) {
    SCOPED_TRACE(f.name);
    const std::string file = support::ReadFile(kDisk / f.name);
    const std::size_t bodyBytes = static_cast<std::size_t>(f.slotWords) * 256 * 2;
    ASSERT_EQ(file.size(), 7 + bodyBytes);
    EXPECT_EQ(static_cast<std::uint8_t>(file[0]), 0xFD);
    EXPECT_EQ(static_cast<std::uint8_t>(file[5]) | (static_cast<std::uint8_t>(file[6]) << 8),
              static_cast<int>(bodyBytes));
    const std::string body = file.substr(7);
    const pc::Font& font = pc::FontFor(f.cellWidth, f.cellHeight);
    for (int c = 0; c < 256; ++c) {
      SCOPED_TRACE(c);
      const std::size_t slot = static_cast<std::size_t>(c) * f.slotWords;
      ASSERT_EQ(Word(body, slot), f.cellWidth);
      ASSERT_EQ(Word(body, slot + 1), f.cellHeight);
      const auto shown = static_cast<std::uint8_t>(ActsAsControlCode(c) ? 32 : c);
      for (int y = 0; y < f.cellHeight; ++y) {
        for (int x = 0; x < f.cellWidth; ++x) {
          const int expected = font.Pixel(shown, x, y) ? f.colour : 0;
          ASSERT_EQ(ImagePixel(body, 2 * slot, f.planes, f.cellWidth, x, y), expected)
              << "pixel " << x << "," << y;
        }
      }
      const int rowBytes = (f.cellWidth + 7) / 8;
      const int imageBytes = 4 + f.cellHeight * f.planes * rowBytes;
      const int imageWords = (imageBytes + 1) / 2;
      for (int w = imageWords; w < f.slotWords; ++w) {
        ASSERT_EQ(Word(body, slot + static_cast<std::size_t>(w)), 0) << "slot tail word " << w;
      }
    }
  }
}

// Making the files again gives the same bytes: nothing in them depends on the run.
TEST(DemonstrationFiles, AreTheSameBytesWhenMadeAgain) {
  support::TempDir dir;
  std::string line = "'" + (fs::path(GLYFORGE_BINARY_DIR) / "glyforge").string() + "' make -C '" +
                     dir.path().string() + "'";
  for (const DemoFile& f : kDemoFiles) line += std::string(" ") + f.name;
  ASSERT_EQ(std::system(line.c_str()), 0);
  for (const DemoFile& f : kDemoFiles) {
    EXPECT_EQ(support::ReadFile(dir.path() / f.name), support::ReadFile(kDisk / f.name)) << f.name;
  }
}

constexpr std::array<const char*, 7> kDocuments{"GLYFINFO", "GLYHST",  "GLYNAMES", "GLYTOUR",
                                                "PUTTUTR",  "GETTUTR", "COLRTUTR"};

TEST(DocumentPrograms, OpenInThePagerWithEveryPageReachable) {
  for (const char* name : kDocuments) {
    SCOPED_TRACE(name);
    const std::string bytes = support::ReadFile(kDisk / (std::string(name) + ".COM"));
    ASSERT_TRUE(pc::IsDocumentText(bytes));
    const pc::Document doc = pc::ParseDocument(bytes);
    EXPECT_FALSE(doc.title.empty());
    const int pages = static_cast<int>(doc.pageCount);
    EXPECT_GE(pages, 2);
    for (int page = 1; page <= pages; ++page) {
      support::TempDir dir;
      fs::copy_file(kDisk / (std::string(name) + ".COM"),
                    dir.path() / (std::string(name) + ".COM"));
      std::string keys;
      for (int k = 1; k < page; ++k) keys += "PgDn ";
      const auto run = support::RunScenario({.directory = dir.path(), .keys = keys},
                                            [&](pc::Machine& pc) { pc.Shell(name); });
      ASSERT_TRUE(run->waiting);
      const std::string status = support::RowText(run->display(), 25);
      EXPECT_NE(status.find("Page " + std::to_string(page) + " of " + std::to_string(pages)),
                std::string::npos)
          << status;
    }
    support::TempDir dir;
    fs::copy_file(kDisk / (std::string(name) + ".COM"), dir.path() / (std::string(name) + ".COM"));
    const auto run = support::RunScenario({.directory = dir.path(), .keys = "End Esc"},
                                          [&](pc::Machine& pc) { pc.Shell(name); });
    EXPECT_TRUE(run->ended) << "Esc leaves the pager";
  }
}

// ---- the numbers the documents state, checked as a reader who types them in ----

struct Sum {
  long value = 0;
  int operators = 0;
};

// "7 + 2 x 11 x 256" ("x" and "*" multiply before "+" adds; thousands may be grouped by
// commas); nullopt unless the text is numbers joined by those operators.
std::optional<Sum> Evaluate(std::string_view text) {
  const auto digit = [&text](std::size_t at) {
    return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0;
  };
  long sum = 0, product = 1;
  int operators = 0;
  bool wantNumber = true;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ' ') {
      ++i;
    } else if (wantNumber) {
      if (!digit(i)) return std::nullopt;
      long n = 0;
      while (digit(i) ||
             (text[i] == ',' && digit(i + 1) && digit(i + 2) && digit(i + 3) && !digit(i + 4))) {
        if (text[i] != ',') n = n * 10 + (text[i] - '0');
        ++i;
      }
      product *= n;
      wantNumber = false;
    } else {
      const char op = text[i++];
      if (op != '+' && op != 'x' && op != '*') return std::nullopt;
      ++operators;
      if (op == '+') {
        sum += product;
        product = 1;
      }
      wantNumber = true;
    }
  }
  if (wantNumber) return std::nullopt;
  return Sum{sum + product, operators};
}

// Every "a + b x c = d" of the documents and the README adds up.
TEST(Documents, EverySumTheyStateIsRight) {
  std::vector<fs::path> files;
  files.reserve(std::size(kDocuments) + 1);
  for (const char* name : kDocuments) files.push_back(kDisk / (std::string(name) + ".COM"));
  files.push_back(fs::path(GLYFORGE_SOURCE_DIR) / "README.md");
  constexpr std::string_view kArithmetic = "0123456789,+x* ";
  int sums = 0;
  for (const fs::path& file : files) {
    std::istringstream text(support::ReadFile(file));
    for (std::string line; std::getline(text, line);) {
      for (std::size_t at = line.find('='); at != std::string::npos; at = line.find('=', at + 1)) {
        std::size_t begin = at, end = at + 1;
        while (begin > 0 && kArithmetic.find(line[begin - 1]) != std::string_view::npos) --begin;
        while (end < line.size() && kArithmetic.find(line[end]) != std::string_view::npos) ++end;
        const auto left = Evaluate(std::string_view(line).substr(begin, at - begin));
        const auto right = Evaluate(std::string_view(line).substr(at + 1, end - at - 1));
        if (!left || !right || left->operators + right->operators == 0) continue;
        ++sums;
        EXPECT_EQ(left->value, right->value) << file.filename().string() << ": " << line;
      }
    }
  }
  EXPECT_GE(sums, 5) << "the sums of the sizes and name digits were found";
}

TEST(Documents, TheSumsAreReadAsWritten) {
  EXPECT_EQ(Evaluate("7 + 2 x 63 x 256 x 2")->value, 64519);
  EXPECT_EQ(Evaluate(" 1+2+4+8+16")->value, 31);
  EXPECT_EQ(Evaluate("5,639")->value, 5639);
  EXPECT_FALSE(Evaluate("40 + 9 * ").has_value());
  EXPECT_FALSE(Evaluate("1, 2").has_value());
  EXPECT_FALSE(Evaluate("").has_value());
}

// Every line of the documents fits the pager's width, so the pager shows it as written
// instead of breaking it at a blank of its own choosing.
TEST(Documents, EveryLineFitsThePage) {
  for (const char* name : kDocuments) {
    std::istringstream text(support::ReadFile(kDisk / (std::string(name) + ".COM")));
    int number = 0;
    for (std::string line; std::getline(text, line);) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      EXPECT_LE(line.size(), pc::kDocumentColumns) << name << " line " << number;
    }
  }
}

// The tutorial's two lines of text in mode 9 stand a cell height (14 pixels) apart, so that
// the second, put with PSET, leaves the first whole.
TEST(Documents, TheTutorialsLinesOfTextDoNotOverlap) {
  const std::string text = support::ReadFile(kDisk / "PUTTUTR.COM");
  const std::regex call(R"(PutText \d+, (\d+), ")");
  std::vector<int> rows;
  for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
    rows.push_back(std::stoi((*it)[1]));
  }
  ASSERT_GE(rows.size(), 2U);
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i] - rows[i - 1], 14) << i;
}

// The colour tutorial's bright green is the standard one, the colour of attribute 10.
TEST(Documents, TheColourTutorialsBrightGreenIsTheStandardOne) {
  const std::string text = support::ReadFile(kDisk / "COLRTUTR.COM");
  const std::regex call(R"(PALETTE 15, ([0-9+ ]+?)\s*' bright green)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, call));
  const auto value = Evaluate(m[1].str());
  ASSERT_TRUE(value.has_value()) << m[1];
  EXPECT_EQ(pc::MappedRgb(pc::PaletteKind::Ega, static_cast<std::uint32_t>(value->value)),
            pc::StandardRgb(10));
}

// The README's example, taken from the README itself and run as a user would type it.
TEST(Readme, ExampleKeyScriptMakesTheFileItPromises) {
  const std::string readme = support::ReadFile(fs::path(GLYFORGE_SOURCE_DIR) / "README.md");
  const std::regex command(R"(\nglystart --headless --keys '([^']*)'\n)");
  std::smatch found;
  ASSERT_TRUE(std::regex_search(readme, found, command));
  const std::regex promise(R"(It writes `(QB[0-9A-Z]{6}\.AGI)` \(([0-9,]+) bytes)");
  std::smatch promised;
  ASSERT_TRUE(std::regex_search(readme, promised, promise));
  std::string size = promised[2];
  std::erase(size, ',');

  // In an empty folder and in the demonstration folder (whose start-up document it leaves).
  for (const bool withDocuments : {false, true}) {
    SCOPED_TRACE(withDocuments ? "demonstration folder" : "empty folder");
    support::TempDir dir;
    if (withDocuments) {
      for (const auto& entry : fs::directory_iterator(kDisk)) {
        if (entry.is_regular_file() && !entry.is_symlink()) {
          fs::copy_file(entry.path(), dir.path() / entry.path().filename());
        }
      }
    }
    const std::string line = "cd '" + dir.path().string() + "' && '" +
                             (fs::path(GLYFORGE_BINARY_DIR) / "glystart").string() +
                             "' --headless --keys '" + found[1].str() + "' </dev/null >/dev/null";
    const int status = std::system(line.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const fs::path made = dir.path() / promised[1].str();
    ASSERT_TRUE(fs::exists(made));
    EXPECT_EQ(fs::file_size(made), std::stoul(size));
  }
}

// `cmake --install` as the README gives it: the programs land stripped and still run.
TEST(Installation, ProgramsAreStrippedAndRun) {
  if (std::system("command -v readelf >/dev/null 2>&1") != 0) GTEST_SKIP() << "no readelf";
  support::TempDir prefix;
  const std::string install = "cmake --install '" + std::string(GLYFORGE_BINARY_DIR) +
                              "' --prefix '" + prefix.path().string() + "' >/dev/null";
  ASSERT_EQ(std::system(install.c_str()), 0);
  for (const char* program : {"glystart", "glyviewr", "glyforge"}) {
    SCOPED_TRACE(program);
    const fs::path binary = prefix.path() / "bin" / program;
    ASSERT_TRUE(fs::exists(binary));
    const fs::path sections = prefix.path() / "sections.txt";
    ASSERT_EQ(
        std::system(("readelf -S '" + binary.string() + "' >'" + sections.string() + "'").c_str()),
        0);
    const std::string table = support::ReadFile(sections);
    EXPECT_EQ(table.find(".symtab"), std::string::npos);
    EXPECT_EQ(table.find(".debug_info"), std::string::npos);
    EXPECT_EQ(std::system(("'" + binary.string() + "' --version >/dev/null").c_str()), 0);
  }
}

}  // namespace
