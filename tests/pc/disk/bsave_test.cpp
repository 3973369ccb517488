// Memory-image files: the exact bytes BSAVE writes, BLOAD's bounds, and a failed BSAVE that
// leaves the file it would have replaced as it was.
#include <ctime>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "pc/disk/disk.h"
#include "pc/machine.h"
#include "support/scenario.h"

namespace pc {
namespace {

namespace fs = std::filesystem;
using support::ErrorOf;
using support::FolderNames;
using support::ReadFile;
using support::WriteFile;

// Runs Bsave and Bload of a headless Machine on a temporary folder, and feeds
// base::ReadMemoryImage images held in strings. Expected files are spelt out byte by byte and
// compared with what is on disk. After a save, refused or not, several tests also list the folder,
// so a stray or half-written file fails them too. The error tests compare the number that ErrorOf
// gets from the call.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

class BsaveTest : public ::testing::Test {
 protected:
  BsaveTest() {
    MachineOptions options;
    options.directory = dir.path();
    pc = std::make_unique<Machine>(host, std::move(options));
  }
  // This body runs before the members are destroyed, so a folder that a test left read-only is
  // writable again by the time its TempDir goes.
  ~BsaveTest() override {
    fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
  }
  fs::path At(std::string_view name) const { return dir.path() / std::string(name); }

  // Members are destroyed in reverse order, so the machine goes before the host and the folder it
  // was given.
  support::TempDir dir;
  hosts::headless::HeadlessHost host;
  std::unique_ptr<Machine> pc;
};

TEST_F(BsaveTest, WritesTheHeaderAndTheWordsLowByteFirst) {
  const std::vector<std::int16_t> words{0x0102, -1, 0x7FFF, 0x1234};
  // The 7 counts bytes, not words: three whole words and the low byte 0x34 of the fourth, whose
  // 0x12 must not reach the file.
  pc->Bsave("IMAGE.AGI", words, 7, 0x9A00, 0x0010);
  // After the mark 0xFD come segment 0x9A00 as 00 9A, offset 0x0010 as 10 00 and length 7 as 07
  // 00, then the seven data bytes.
  const std::string expected =
      Bytes({0xFD, 0x00, 0x9A, 0x10, 0x00, 0x07, 0x00, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0x7F, 0x34});
  EXPECT_EQ(ReadFile(At("IMAGE.AGI")), expected);
  pc->Bsave("IMAGE.AGI", words, 7, 0x9A00, 0x0010);  // the same bytes every time
  EXPECT_EQ(ReadFile(At("IMAGE.AGI")), expected);
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"IMAGE.AGI"});
}

// On a PC set to a date, a file written after its clock passed midnight carries the next day.
TEST(BsaveStamp, FileWrittenAfterMidnightCarriesTheNextDay) {
  support::TempDir dir;
  // 86399 is 23:59:59 in seconds of the day, so idling 3 seconds leads to 00:00:02 on the next
  // day, here also the next year.
  hosts::headless::HeadlessHost host(86399);
  MachineOptions options;
  options.directory = dir.path();
  options.date = "2026-12-31";
  Machine pc(host, std::move(options));
  pc.Idle(3);
  const std::vector<std::int16_t> words(2);
  pc.Bsave("IMAGE.AGI", words, 4, 0, 0);
  struct stat info {};
  ASSERT_EQ(::stat((dir.path() / "IMAGE.AGI").c_str(), &info), 0);
  std::tm local{};
  localtime_r(&info.st_mtime, &local);
  EXPECT_EQ(fmt::format("{}-{:02}-{:02} {:02}:{:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1,
                        local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec),
            "2027-01-01 00:00:02");
}

TEST_F(BsaveTest, RefusesWhatItCannotWrite) {
  const std::vector<std::int16_t> words(4);
  // Four words hold 8 bytes, so a length of 9 is one too many.
  EXPECT_EQ(ErrorOf([&] { pc->Bsave("A.AGI", words, 9, 0, 0); }), 5);  // past the array
  // 0x10000 bytes is one more than the header's two length bytes can record.
  const std::vector<std::uint8_t> big(0x10000);
  EXPECT_EQ(ErrorOf([&] { pc->Bsave("A.AGI", big, 0, 0); }), 5);
  EXPECT_EQ(ErrorOf([&] { pc->Bsave("../A.AGI", words, 8, 0, 0); }), 64);
  // The folder is found under a name in other case, and must be neither replaced nor joined by a
  // file "sub.agi".
  fs::create_directory(At("SUB.AGI"));
  EXPECT_EQ(ErrorOf([&] { pc->Bsave("sub.agi", words, 8, 0, 0); }), 75);
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"SUB.AGI"});
}

TEST_F(BsaveTest, ReplacesAFileOfTheSameNameInAnyCase) {
  WriteFile(At("qb1.agi"), "old");
  const std::vector<std::uint8_t> data{1, 2};
  pc->Bsave("QB1.AGI", data, 0, 0);
  // The existing file keeps its own spelling; a second file under the new one would show up in
  // this list.
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"qb1.agi"});
  EXPECT_EQ(ReadFile(At("qb1.agi")), Bytes({0xFD, 0, 0, 0, 0, 2, 0, 1, 2}));
}

TEST_F(BsaveTest, AFailedBsaveLeavesTheExistingFileIntact) {
  const std::string original = Bytes({0xFD, 0, 0, 0, 0, 1, 0, 42});
  const std::vector<std::uint8_t> data{9, 9, 9};
  struct Case {
    std::string_view why;
    std::function<void()> arrange;
    int error;
  };
  const std::vector<Case> cases{
      {"disk full", [&] { pc->disk().failWrites = 61; }, 61},
      {"read-only folder",
       [&] { fs::permissions(dir.path(), fs::perms::owner_write, fs::perm_options::remove); }, 70},
      {"read-only file",
       [&] { fs::permissions(At("KEEP.AGI"), fs::perms::owner_write, fs::perm_options::remove); },
       70},
  };
  for (const Case& c : cases) {
    // The file is written before arrange() runs, since a read-only file or folder would refuse
    // this write as well.
    WriteFile(At("KEEP.AGI"), original);
    c.arrange();
    EXPECT_EQ(ErrorOf([&] { pc->Bsave("KEEP.AGI", data, 0, 0); }), c.error) << c.why;
    // All three obstacles are lifted whichever case ran, so that the checks below can read the
    // folder and the next round can write.
    pc->disk().failWrites.reset();
    fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(At("KEEP.AGI"), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(ReadFile(At("KEEP.AGI")), original) << c.why;
    EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"KEEP.AGI"}) << c.why;
  }
}

TEST(MemoryImage, LoadsNoMoreThanTheRecordThePresentBytesAndTheBufferAllow) {
  struct Case {
    std::string_view why;
    std::string file;
    std::size_t buffer;
    // The length in the header, the bytes found after the header, and the bytes copied, which are
    // the smallest of recorded, data and buffer.
    std::size_t recorded, data, loaded;
  };
  const std::string header4 = Bytes({0xFD, 0, 0, 0, 0, 4, 0});
  // A single 0x1A right after the recorded length is not counted as data, so "abcd" with one mark
  // has 4 bytes. Any other surplus counts in full: 5 with an "X", 6 with two marks. With only "ab"
  // present, the smallest of 4, 2 and 4 gives 2 loaded.
  const std::vector<Case> cases{
      {"exact", header4 + "abcd", 4, 4, 4, 4},
      {"older writer's end mark", header4 + "abcd\x1A", 4, 4, 4, 4},
      {"a fifth byte that is no end mark", header4 + "abcdX", 4, 4, 5, 4},
      {"two end marks", header4 + "abcd\x1A\x1A", 4, 4, 6, 4},
      {"file shorter than its record", header4 + "ab", 4, 4, 2, 2},
      {"buffer smaller than the file", header4 + "abcd", 2, 4, 4, 2},
      {"buffer larger than the file", header4 + "abcd", 8, 4, 4, 4},
      {"empty image", Bytes({0xFD, 0, 0, 0, 0, 0, 0}), 4, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The reader is given only the first c.buffer bytes; the four behind them show a write past
    // the end.
    std::vector<std::uint8_t> memory(c.buffer + 4, 0xEE);  // a guard after the buffer
    const auto result =
        base::ReadMemoryImage(c.file, std::span<std::uint8_t>(memory).first(c.buffer));
    ASSERT_TRUE(result.has_value()) << c.why;
    EXPECT_EQ(result->recordedLength, c.recorded) << c.why;
    EXPECT_EQ(result->dataLength, c.data) << c.why;
    EXPECT_EQ(result->bytesLoaded, c.loaded) << c.why;
    EXPECT_EQ(std::string(memory.begin(), memory.begin() + static_cast<long>(c.loaded)),
              std::string("abcd").substr(0, c.loaded))
        << c.why;
    // Starting at the loaded count covers the unused rest of the buffer as well as the guard.
    for (std::size_t i = c.loaded; i < memory.size(); ++i)
      EXPECT_EQ(memory[i], 0xEE) << c.why << " byte " << i;
  }
  // Refused are an empty file, a header one byte short of seven, a foreign start, and a complete
  // image whose first byte is 0xFC.
  std::vector<std::uint8_t> buffer(4);
  for (const std::string& foreign : {std::string{}, Bytes({0xFD, 0, 0, 0, 0, 4}),
                                     std::string("MZ\x90"), Bytes({0xFC, 0, 0, 0, 0, 1, 0, 1})})
    EXPECT_FALSE(base::ReadMemoryImage(foreign, buffer).has_value());
}

TEST_F(BsaveTest, BloadRaises53ForAMissingFileAnd54ForAForeignOne) {
  std::vector<std::int16_t> words(4);
  EXPECT_EQ(ErrorOf([&] { pc->Bload("NONE.AGI", words); }), 53);
  WriteFile(At("TEXT.AGI"), "plain text, no image");
  EXPECT_EQ(ErrorOf([&] { pc->Bload("text.agi", words); }), 54);
  WriteFile(At("SHORT.AGI"), Bytes({0xFD, 0, 0}));
  EXPECT_EQ(ErrorOf([&] { pc->Bload("SHORT.AGI", words); }), 54);
  // A name with a path in it is refused as a name, with 64, and not reported as missing or
  // foreign.
  EXPECT_EQ(ErrorOf([&] { pc->Bload("/etc/passwd", words); }), 64);
}

TEST_F(BsaveTest, BloadIntoWordsTouchesOnlyTheBytesLoaded) {
  WriteFile(At("ODD.AGI"), Bytes({0xFD, 0, 0, 0, 0, 3, 0, 0x34, 0x12, 0x78}));
  std::vector<std::int16_t> words{-1, -1, -1};
  const base::BloadResult result = pc->Bload("ODD.AGI", words);
  EXPECT_EQ(result.bytesLoaded, 3u);
  EXPECT_FALSE(result.Complete(6));
  // The third byte, 0x78, fills only the low half of the second word; the high half keeps its
  // 0xFF, giving 0xFF78, and the third word stays -1.
  EXPECT_EQ(words, (std::vector<std::int16_t>{0x1234, static_cast<std::int16_t>(0xFF78), -1}));
}

TEST_F(BsaveTest, WhatBsaveWritesBloadReadsBack) {
  // The values run from -9000 up to 32715 at index 81, then wrap to -32306, so both signs and
  // changing high and low bytes make the round trip.
  std::vector<std::int16_t> words(126);
  for (std::size_t i = 0; i < words.size(); ++i)
    words[i] = static_cast<std::int16_t>(i * 515 - 9000);
  pc->Bsave("QBCV300G.AGI", words, words.size() * 2, 0, 0);
  std::vector<std::int16_t> back(words.size());
  EXPECT_TRUE(pc->Bload("QBCV300G.AGI", back).Complete(back.size() * 2));
  EXPECT_EQ(back, words);
}

}  // namespace
}  // namespace pc
