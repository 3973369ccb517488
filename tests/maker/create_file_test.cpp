// Creating a file end to end: the confirmation on the graphics screen, the capture, the file
// on disk read back by a reader of the published GET and BSAVE layouts and compared with the
// glyphs the display draws, the size message, the list entry, and a write that fails.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "maker/maker.h"
#include "maker/manage/listing.h"
#include "pc/display/glyphs.h"
#include "support/choice_keys.h"
#include "support/scenario.h"

namespace maker {
namespace {

using support::ChoiceKeys;
using support::HasTextAt;

// Holds the machine's state and the maker together so that a test can look at both after the run.
// Members are destroyed in reverse order, so the maker goes before the scenario.
struct CreateRun {
  std::unique_ptr<support::Scenario> scenario;
  std::unique_ptr<Maker> maker;
  const pc::Display& display() const { return scenario->display(); }
};

// Plays the keys into CreateCommand on a fresh maker. When the command returns, the scenario reads
// as ended; when the keys run out at a question, it reads as waiting, and the display still shows
// that question. Tests choose between the two by giving one answer more or less.
CreateRun RunCreate(const std::filesystem::path& dir, const std::string& keys,
                    const std::function<void(Maker&)>& setUp = {},
                    std::string date = "2026-12-22") {
  CreateRun run;
  support::ScenarioOptions o;
  o.directory = dir;
  o.keys = keys;
  o.date = std::move(date);
  run.scenario = support::RunScenario(o, [&](pc::Machine& pc) {
    run.maker = std::make_unique<Maker>(Maker{pc, {}, {}, {}});
    run.maker->shell.arrowSymbols = "\x19 \x1A \x1B \x18";
    run.maker->shell.enterSymbol = "\x11\xC4\xD9";
    // The set-up runs after the symbols are filled in and before the command, so it can change any
    // state the command starts from. An empty function tests false and is skipped.
    if (setUp) setUp(*run.maker);
    CreateCommand(*run.maker);
  });
  return run;
}

// ---- a reader of the published layouts, independent of the writer ----

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
  // Binary mode keeps every byte as it is on disk. A file that cannot be opened gives an empty
  // vector, which the callers catch by checking the size first.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Low byte first: the bytes 04 01 read as 4 + 256 = 260. Both `at` and `at + 1` must lie inside
// the vector.
int Word(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }

// A GET image at byte `at`: one bit per pixel (planes 1) or four planes per row.
struct Image {
  // A reference, not a copy, so the vector must outlive the image.
  const std::vector<std::uint8_t>& bytes;
  std::size_t at;
  int planes;
  int Width() const { return Word(bytes, at); }
  int Height() const { return Word(bytes, at + 2); }
  int Pixel(int x, int y) const {
    // Rows are padded to whole bytes: 8 pixels take (8 + 7) / 8 = 1 byte and the 9 pixels of mode
    // "3" take 2.
    const int rowBytes = (Width() + 7) / 8;
    int value = 0;
    for (int p = 0; p < planes; ++p) {
      // The 4 skips the width and height words. The planes of one row follow each other before the
      // next row begins: with four planes and one byte per row, row 2 of plane 3 is byte (2 * 4 +
      // 3) * 1 = 11 after those words.
      const std::size_t byte =
          at + 4 + static_cast<std::size_t>((y * planes + p) * rowBytes + x / 8);
      // The leftmost pixel is the highest bit of its byte, and plane p supplies bit p of the
      // colour. Colour 10 therefore has its pixels set in planes 1 and 3 only.
      if ((bytes[byte] >> (7 - x % 8)) & 1) value |= 1 << p;
    }
    return value;
  }
};

// The sizes for one mode letter. An image takes 4 bytes plus row bytes times height times planes,
// so "C" needs 4 + 1 * 16 * 4 = 68. A slot is the room each character gets in the file; it is at
// least as large as the image, and 126 for "C".
struct ModeFacts {
  char code;
  int cellWidth, cellHeight, slotBytes, imageBytes, planes;
};
constexpr ModeFacts kModes[] = {{'2', 8, 8, 22, 12, 1},   {'3', 9, 14, 32, 32, 1},
                                {'9', 8, 14, 60, 60, 4},  {'P', 8, 8, 36, 36, 4},
                                {'C', 8, 16, 126, 68, 4}, {'S', 8, 8, 66, 36, 4}};

// The code must be one of the six in kModes, because the search result is dereferenced directly.
const ModeFacts& FactsOf(char code) {
  return *std::find_if(std::begin(kModes), std::end(kModes),
                       [code](const ModeFacts& f) { return f.code == code; });
}

// The characters of a file in slot order, from the range table as published.
std::vector<int> SlotOrder(const std::set<int>& ranges) {
  // Entry 0 is a filler, so that ranges 1 to 7 index the table by their own number. Value 32
  // belongs to none of them.
  const int bounds[8][2] = {{0, 0},     {0, 31},    {33, 127},  {128, 167},
                            {168, 175}, {176, 223}, {224, 235}, {236, 255}};
  std::vector<int> values;
  for (int r = 1; r <= 7; ++r) {
    if (ranges.count(r) != 0)
      for (int v = bounds[r][0]; v <= bounds[r][1]; ++v) values.push_back(v);
    // The space is added between ranges 1 and 2 whether or not either is chosen, which keeps the
    // values ascending. Range 4 alone gives 32 and then 168 to 175, nine characters; range 2 alone
    // gives 96.
    if (r == 1) values.push_back(32);
  }
  return values;
}

// The file keeps a slot for these values but holds a space's picture in it, so the expected glyph
// is looked up under 32. Their slots still count in the file's size.
int Shown(int v) {
  const std::set<int> blank{0, 7, 9, 10, 11, 12, 13, 28, 29, 30, 31};
  return blank.count(v) != 0 ? 32 : v;
}

// One choice and the file it must make. In the name the mode letter is followed by two characters
// for the ranges and three for the colours. Each colour character adds up powers of two: 10 adds
// 16 to the second and 15 adds 16 to the third, and 16 is written G, so the pair gives "0GG".
// Modes "2" and "3" have a fixed ending instead.
struct FileCase {
  char mode;
  std::set<int> ranges;
  std::vector<int> colours;  // in the order the user picks them
  const char* name;
  // Layers are stored in ascending colour order, whatever the order of picking: 15 then 10 is
  // stored as 10, 15. The one-plane modes have a single layer whose lit pixels read as 1.
  std::vector<int> layerColours;  // the foreground value of each layer, in file order
};

TEST(CreateImageFile, FilesReadBackAsTheDisplayDrawsEachCharacter) {
  const FileCase cases[] = {
      {'9', {1, 4}, {15, 10}, "QB9900GG.AGI", {10, 15}},
      {'2', {2}, {}, "QB220CGA.AGI", {1}},
      {'3', {4}, {}, "QB380HRC.AGI", {1}},
      {'P', {4, 7}, {9}, "QBP82080.AGI", {9}},
      {'C', {4}, {12, 4}, "QBC80802.AGI", {4, 12}},
      {'S', {1}, {13}, "QBS10004.AGI", {13}},
  };
  for (const FileCase& c : cases) {
    support::TempDir dir;
    const CreateRun run =
        RunCreate(dir.path(), ChoiceKeys(c.mode, c.ranges, c.colours) + "\"Y\" \"N\"");
    ASSERT_TRUE(run.scenario->ended) << c.name;
    ASSERT_EQ(run.maker->create.currentFileName, c.name);

    const ModeFacts& facts = FactsOf(c.mode);
    const std::vector<int> order = SlotOrder(c.ranges);
    const std::vector<std::uint8_t> bytes = FileBytes(dir.path() / c.name);
    // For the first case this is 60 bytes * 41 characters * 2 layers = 4920. The file is 7 bytes
    // longer, for the BSAVE header, whose last word, at byte 5, repeats the body's length.
    const std::size_t body =
        static_cast<std::size_t>(facts.slotBytes) * order.size() * c.layerColours.size();
    ASSERT_EQ(bytes.size(), 7 + body) << c.name;
    EXPECT_EQ(bytes[0], 0xFD);
    EXPECT_EQ(static_cast<std::size_t>(Word(bytes, 5)), body);

    const pc::Font& font = pc::FontFor(facts.cellWidth, facts.cellHeight);
    // The first image starts directly after the header.
    std::size_t at = 7;
    // Mismatches are counted and reported once per file, not pixel by pixel. The lit count proves
    // that the comparison met glyph pixels and not just empty ground.
    int wrong = 0, lit = 0;
    // The file holds all characters of one layer before the next layer begins, so the colour is
    // the outer loop.
    for (const int colour : c.layerColours) {
      for (const int value : order) {
        const Image image{bytes, at, facts.planes};
        ASSERT_EQ(image.Width(), facts.cellWidth) << c.name;
        ASSERT_EQ(image.Height(), facts.cellHeight) << c.name;
        for (int y = 0; y < facts.cellHeight; ++y)
          for (int x = 0; x < facts.cellWidth; ++x) {
            // Unlit pixels must be 0, because the capture is made on a black ground.
            const int expected =
                font.Pixel(static_cast<std::uint8_t>(Shown(value)), x, y) ? colour : 0;
            if (image.Pixel(x, y) != expected) ++wrong;
            if (expected != 0) ++lit;
          }
        // The unused end of a slot must be zero. For "C" that is 126 - 68 = 58 bytes; in modes
        // "3", "9" and "P" image and slot are equally long and the loop does not run.
        for (std::size_t tail = at + static_cast<std::size_t>(facts.imageBytes);
             tail < at + static_cast<std::size_t>(facts.slotBytes); ++tail)
          if (bytes[tail] != 0) ++wrong;
        // Moves on by the slot, not by the image, since the next character starts only after the
        // unused bytes.
        at += static_cast<std::size_t>(facts.slotBytes);
      }
    }
    EXPECT_EQ(wrong, 0) << c.name;
    EXPECT_GT(lit, 0) << c.name;
  }
}

TEST(CreateImageFile, TheSameChoiceMakesTheSameBytes) {
  // Separate folders, so that each run writes a new file and does not replace the other's.
  support::TempDir first, second;
  const std::string keys = ChoiceKeys('C', {2}, {3}) + "\"Y\" \"N\"";
  RunCreate(first.path(), keys);
  RunCreate(second.path(), keys);
  const auto a = FileBytes(first.path() / "QBC20400.AGI");
  // The size is checked before the comparison, because two missing files would both read as empty
  // and compare equal. 96 characters of 126 bytes make 12096, plus the header.
  ASSERT_EQ(a.size(), 7U + 96 * 126);
  EXPECT_EQ(a, FileBytes(second.path() / "QBC20400.AGI"));
  // The tool form of the capture writes the very same file.
  support::TempDir third;
  // No keys are supplied here, so the file has to be written without any answer from a user.
  support::ScenarioOptions o;
  o.directory = third.path();
  support::RunScenario(o, [](pc::Machine& pc) {
    imagefile::NameContents contents;
    contents.modeCode = 'C';
    // Both arrays are indexed by the number itself: entry 2 is the range 33 to 127 and entry 3 is
    // colour 3, which give the "20" and "400" of the file name.
    contents.ranges[2] = true;
    contents.colours[3] = true;
    MakeImageFile(pc, contents);
  });
  EXPECT_EQ(a, FileBytes(third.path() / "QBC20400.AGI"));
}

TEST(CreateImageFile, AsksOnTheGraphicsScreenThenReportsTheSize) {
  support::TempDir dir;
  const std::string choice = ChoiceKeys('2', {1, 2, 3, 4, 5, 6, 7}, {});
  // The keys stop after the choice, so the run stays at the confirmation and the question can be
  // read off the screen.
  const CreateRun asking = RunCreate(dir.path(), choice);
  ASSERT_TRUE(asking.scenario->waiting);
  const std::string question = "Create file QB2V3CGA.AGI for sure? (Y/N) ";
  EXPECT_EQ(asking.display().mode, 2);
  // The question is centred on row 13: it is 41 characters long with its trailing space, so it
  // starts at column 40 - 20 = 20.
  EXPECT_TRUE(
      HasTextAt(asking.display(), 13, 40 - static_cast<int>(question.size()) / 2, question));

  const CreateRun done = RunCreate(dir.path(), choice + "\"Y\"");
  const auto& d = done.display();
  EXPECT_EQ(d.mode, 0);
  // All seven ranges and the space make 256 characters of 22 bytes, so the message must say 5639,
  // header included.
  EXPECT_TRUE(
      HasTextAt(d, 1, 1, fmt::format("{}-byte file QB2V3CGA.AGI has been created.", 7 + 256 * 22)));
  EXPECT_TRUE(HasTextAt(d, 3, 1, "Review the file?  (Y/N) "));
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "QB2V3CGA.AGI"), 7U + 256 * 22);
}

TEST(CreateImageFile, ReviewAnswerSetsTheRightFlag) {
  support::TempDir dir;
  const std::string choice = ChoiceKeys('9', {4}, {2});
  const CreateRun no = RunCreate(dir.path(), choice + "\"Y\" \"N\"");
  // The two flags take opposite states. This one is an integer in the BASIC manner, with -1 for
  // true and 0 for false, and the other is a plain bool.
  EXPECT_EQ(no.maker->shell.reviewDeclined, -1);
  EXPECT_FALSE(no.maker->shell.reviewRequested);
  // After any creation the colour choice is empty again.
  EXPECT_EQ(BuildFileName(*no.maker).substr(5), "000.AGI");

  // The same folder is used again, so this run also writes over the file that the first one left.
  const CreateRun yes = RunCreate(dir.path(), choice + "\"Y\" \"Y\"");
  EXPECT_EQ(yes.maker->shell.reviewDeclined, 0);
  EXPECT_TRUE(yes.maker->shell.reviewRequested);
}

TEST(CreateImageFile, DecliningReturnsToTextModeWithoutAFile) {
  support::TempDir dir;
  const CreateRun run = RunCreate(dir.path(), ChoiceKeys('9', {4}, {2}) + "\"N\"");
  ASSERT_TRUE(run.scenario->ended);
  EXPECT_EQ(run.display().mode, 0);
  EXPECT_EQ(run.display().rows, 25);
  // An empty folder shows that neither the file nor any temporary one was made before the answer.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(CreateImageFile, ModeTheAdapterCannotShowIsReportedAndAbandoned) {
  // A mode paired with an adapter that lacks it. The 43-row and 60-row modes need a width
  // statement after the mode statement, and since both fail, they give two notices.
  struct Refusal {
    char mode;
    pc::Adapter adapter;
    const char* notice;
    int notices;  // the mode statement, and the width statement when the mode has one
  };
  const Refusal refusals[] = {
      {'C', pc::Adapter::Ega, "SCREEN 12", 1}, {'9', pc::Adapter::Cga, "SCREEN 9", 1},
      {'3', pc::Adapter::Vga, "SCREEN 3", 1},  {'S', pc::Adapter::Ega, "SCREEN 12", 2},
      {'P', pc::Adapter::Cga, "SCREEN 9", 2},
  };
  for (const Refusal& r : refusals) {
    // Each case runs twice: with one key too few it must still be waiting at the last notice, and
    // with the exact number it must end. For "P" these are 1 and 2 keys.
    for (int keys = r.notices - 1; keys <= r.notices; ++keys) {
      support::TempDir dir;
      // Declared outside the lambda so that its state can still be read after the run.
      std::unique_ptr<Maker> maker;
      support::ScenarioOptions o;
      o.directory = dir.path();
      o.adapter = r.adapter;
      // Mode "3" has no colour choice, so it gets an empty list; the others pick colour 2.
      o.keys = ChoiceKeys(r.mode, {4}, r.mode == '3' ? std::vector<int>{} : std::vector<int>{2});
      for (int k = 0; k < keys; ++k) o.keys += " Space";
      const auto s = support::RunScenario(o, [&](pc::Machine& pc) {
        maker = std::make_unique<Maker>(Maker{pc, {}, {}, {}});
        CreateCommand(*maker);
      });
      const std::string what = fmt::format("mode {} after {} keys", r.mode, keys);
      // Every failing statement waits for its own key; then the menu is due again.
      EXPECT_EQ(s->ended, keys == r.notices) << what;
      // Checked in both runs: the key that answers the last notice does not wipe it from row 25.
      EXPECT_TRUE(HasTextAt(s->display(), 25, 1,
                            fmt::format("Unable to invoke graphics mode {}.  Press any key to "
                                        "continue",
                                        r.notice)))
          << what;
      EXPECT_EQ(s->display().mode, 0) << what;
      if (s->ended) {
        EXPECT_TRUE(maker->shell.proceed) << what;  // the menu is redrawn, no quit question
      }
      // A refused mode must stop the command before anything is captured or written.
      EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << what;
    }
  }
}

TEST(CreateImageFile, EntersEachModeWithItsTextGrid) {
  struct Entry {
    const char* name;
    // `lastWord` is the highest index of the 16-bit array that holds one image, counted from 0. It
    // gives the slot size of the file: 62 means 63 words, or 126 bytes.
    int screen, rows, lastWord, cellHeight;
    // Left empty for SCREEN 2 and 3, where the mode has just one row count here.
    const char* rowsText;
    const char* numberText;
  };
  const Entry entries[] = {
      {"QB220CGA.AGI", 2, 25, 10, 8, "", "2"},      {"QB320HRC.AGI", 3, 25, 15, 14, "", "3"},
      {"QB92000G.AGI", 9, 25, 29, 14, "25", "9"},   {"QBP2000G.AGI", 9, 43, 17, 8, "43", "9"},
      {"QBC2000G.AGI", 12, 30, 62, 16, "30", "12"}, {"QBS2000G.AGI", 12, 60, 32, 8, "60", "12"}};
  for (const Entry& e : entries) {
    support::TempDir dir;
    support::ScenarioOptions o;
    o.directory = dir.path();
    std::unique_ptr<Maker> maker;
    const auto s = support::RunScenario(o, [&](pc::Machine& pc) {
      maker = std::make_unique<Maker>(Maker{pc, {}, {}, {}});
      // The name is all that is set, so every expected value below must come from its mode letter.
      // "9" and "P" share SCREEN 9, and "C" and "S" share SCREEN 12; they differ in rows and cell
      // height.
      maker->create.currentFileName = e.name;
      EnterImageMode(*maker);
    });
    EXPECT_EQ(s->display().mode, e.screen) << e.name;
    EXPECT_EQ(s->display().rows, e.rows) << e.name;
    EXPECT_EQ(maker->create.imageLastWord, e.lastWord) << e.name;
    EXPECT_EQ(maker->create.cellHeight, e.cellHeight) << e.name;
    EXPECT_EQ(maker->create.rowsText, e.rowsText) << e.name;
    EXPECT_EQ(maker->shell.modeNumberText, e.numberText) << e.name;
    EXPECT_TRUE(maker->shell.proceed) << e.name;
  }
}

TEST(CreateImageFile, NewFileJoinsTheListWithTodaysDate) {
  support::TempDir dir;
  // New files are recorded only while this flag is set, so the test sets it on an otherwise fresh
  // maker.
  const auto ready = [](Maker& m) { m.manage.fileListReady = true; };
  const std::string keys = ChoiceKeys('9', {4}, {2}) + "\"Y\" \"N\"";
  const CreateRun run = RunCreate(dir.path(), keys, ready, "2027-03-05");
  const Manage& g = run.maker->manage;
  ASSERT_EQ(FileCount(g), 1);
  // The code is the file name without "QB" and ".AGI". Entries that stand for files start at index
  // 1.
  EXPECT_EQ(g.fileList[1].nameCode, "980200");
  // Range 4 has 8 characters and the space makes 9, so the size is 7 + 540 = 547.
  EXPECT_EQ(g.fileList[1].fileSize, 7 + 9 * 60);
  // The date has the form month-day-year, with a space in place of the month's leading zero and a
  // two-digit year.
  EXPECT_EQ(g.fileList[1].fileDate, " 3-05-27");
  EXPECT_EQ(FileNameAt(g, 1), "QB980200.AGI");

  // Written again: replaced on disk, listed once.
  const CreateRun again = RunCreate(dir.path(), keys, [&](Maker& m) { m.manage = g; });
  EXPECT_EQ(FileCount(again.maker->manage), 1);

  // Without a ready list nothing is recorded.
  const CreateRun unlisted = RunCreate(dir.path(), keys);
  EXPECT_EQ(FileCount(unlisted.maker->manage), 0);
}

// A file written over a listed one of its name: the one entry takes the new size and date,
// also when the list is full.
TEST(CreateImageFile, AReplacedFileKeepsOneEntryWithItsNewSizeAndDate) {
  support::TempDir dir;
  const std::string keys = ChoiceKeys('9', {4}, {2}) + "\"Y\" \"N\"";
  // The list is tried with the old entry alone, with two others beside it, and filled to its
  // capacity.
  for (const int others : {0, 2, kFileListCapacity - 1}) {
    const auto listed = [others](Maker& m) {
      Manage& g = m.manage;
      // Index 0 stands for no file, so the list starts with one blank entry and the files are
      // appended after it.
      g.fileList.assign(1, FileEntry{});
      for (int i = 0; i < others; ++i) {
        FileEntry e;
        // Gives 200000, 200001 and so on. All begin with 2 and so cannot match 980200, the entry
        // under test.
        e.nameCode = fmt::format("2{:05}", i);
        g.fileList.push_back(e);
      }
      FileEntry stale;
      // The entry for the file about to be written gets a size and a date that the run cannot
      // produce, so that an entry left as it was would show.
      stale.nameCode = "980200";
      stale.fileSize = 10;
      stale.fileDate = "12-01-25";
      g.fileList.push_back(stale);
      // The blank entry's order field is given the number of files before sorting, for example 3
      // when there are two others.
      g.fileList[0].order = static_cast<std::int16_t>(others + 1);
      SortFileList(g);
      g.fileListReady = true;
    };
    // A full list is first confirmed: "Continue anyway?"
    const std::string answers = others + 1 == kFileListCapacity ? "\"Y\" " + keys : keys;
    const CreateRun run = RunCreate(dir.path(), answers, listed, "2027-03-05");
    const Manage& g = run.maker->manage;
    ASSERT_EQ(FileCount(g), others + 1) << others;
    int entries = 0;
    // The whole list is searched, because sorting may have put the entry anywhere, and a second
    // entry of the same name has to be found too.
    for (int i = 1; i <= FileCount(g); ++i) {
      const FileEntry& e = g.fileList[static_cast<std::size_t>(i)];
      if (e.nameCode != "980200") continue;
      ++entries;
      EXPECT_EQ(e.fileSize, 7 + 9 * 60) << others;
      EXPECT_EQ(e.fileDate, " 3-05-27") << others;
    }
    EXPECT_EQ(entries, 1) << others;
  }
}

// ---- a write that fails ----

struct Failure {
  const char* what;
  // Brings about the failure. It gets the folder for changes of permission and the maker for a
  // fault in its simulated disk, and it runs when the earlier file already exists but the command
  // has not started.
  std::function<void(const std::filesystem::path&, Maker&)> arrange;
  const char* reason;
};

TEST(CreateImageFile, FailedWriteIsReportedAndDamagesNothing) {
  const char* name = "QB980200.AGI";
  // POSIX lets a rename replace a read-only file when its folder is writable. The last case
  // therefore requires that the file's own permission is respected too.
  const Failure failures[] = {
      {"a full disk", [](const std::filesystem::path&, Maker& m) { m.pc.disk().failWrites = 61; },
       "Disk full"},
      {"a read-only folder",
       [](const std::filesystem::path& dir, Maker&) { ::chmod(dir.c_str(), 0555); },
       "Permission denied"},
      {"a read-only file",
       [name](const std::filesystem::path& dir, Maker&) { ::chmod((dir / name).c_str(), 0444); },
       "Permission denied"},
  };
  for (const Failure& f : failures) {
    support::TempDir dir;
    { std::ofstream(dir.path() / name, std::ios::binary) << "an earlier file"; }
    // There is no key after the "Y", so the run stops at the failure notice and its text can be
    // checked.
    const std::string keys = ChoiceKeys('9', {4}, {2}) + "\"Y\"";
    const CreateRun run = RunCreate(dir.path(), keys, [&](Maker& m) {
      // The list is made ready so that the zero count below means that the failed file was not
      // recorded, and not that recording was off.
      m.manage.fileListReady = true;
      f.arrange(dir.path(), m);
    });
    ASSERT_TRUE(run.scenario->waiting) << f.what;
    const auto& d = run.display();
    EXPECT_EQ(d.mode, 0) << f.what;
    EXPECT_TRUE(HasTextAt(d, 1, 1, fmt::format("Unable to write file {}: {}.", name, f.reason)))
        << f.what;
    EXPECT_TRUE(HasTextAt(d, 3, 1, "Any earlier file of that name is unchanged.  Press any key."));
    EXPECT_EQ(FileCount(run.maker->manage), 0) << f.what;
    ::chmod(dir.path().c_str(), 0755);
    std::ifstream in(dir.path() / name, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "an earlier file") << f.what;
    // One directory entry means the earlier file and nothing beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1)
        << f.what << ": a temporary file was left";
  }
}

TEST(CreateImageFile, NameTakenByAFolderIsReportedAndTheMenuComesBack) {
  support::TempDir dir;
  // A folder under the file's own name makes the write fail without any change of permissions.
  std::filesystem::create_directory(dir.path() / "QB980200.AGI");
  // The closing Space answers the failure notice, so the command returns instead of waiting.
  const CreateRun run = RunCreate(dir.path(), ChoiceKeys('9', {4}, {2}) + "\"Y\" Space");
  ASSERT_TRUE(run.scenario->ended);
  EXPECT_TRUE(run.maker->shell.proceed);
  EXPECT_TRUE(run.maker->shell.redrawMenu);
  EXPECT_FALSE(run.maker->shell.reviewRequested);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "QB980200.AGI"));
  EXPECT_EQ(run.display().mode, 0);
  // The colour choice is emptied after a failure just as after a success. The first five
  // characters, "QB", the mode and the ranges, are cut off before comparing.
  EXPECT_EQ(BuildFileName(*run.maker).substr(5), "000.AGI");
}

TEST(CreateImageFile, AfterAFailedWriteTheProgramGoesOnAtTheMenu) {
  support::TempDir dir;
  std::filesystem::create_directory(dir.path() / "QB980200.AGI");
  support::ScenarioOptions o;
  o.directory = dir.path();
  // The first key answers the missing general-information document.
  o.keys = "Space \"C\" " + ChoiceKeys('9', {4}, {2}) + "\"Y\" Space";
  // Runs the whole program and not just the command, to show that control returns to the main loop
  // after the failure.
  const auto s = support::RunScenario(o, [](pc::Machine& pc) { RunMaker(pc); });
  // Waiting, and not ended, means that the program is still running and wants a key at the menu.
  ASSERT_TRUE(s->waiting);
  EXPECT_EQ(s->display().mode, 0);
  EXPECT_TRUE(HasTextAt(s->display(), 1, 27, "A QuickBASIC GRAPHICS TOOL."));
  EXPECT_TRUE(HasTextAt(s->display(), 9, 30, "CREATE AN .AGI FILE"));
}

}  // namespace
}  // namespace maker
