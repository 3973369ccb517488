// The seven fixed ranges of character values a file can hold, and the characters that are
// always captured as a space. The space itself (32) belongs to no range and is in every file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace imagefile {

struct RangeEntry {
  int low;
  int high;
  int column;  // the grid column of the range's cell
  int Count() const { return high - low + 1; }
};

inline constexpr int kRangeCount = 7;
inline constexpr int kSpaceValue = 32;
inline constexpr int kSpaceColumn = 24;  // the fixed, unselectable cell of the space

// Indexed 1 to 7; element 0 is unused.
inline constexpr std::array<RangeEntry, kRangeCount + 1> kRangeTable{{
    {0, -1, 0},
    {0, 31, 19},
    {33, 127, 28},
    {128, 167, 37},
    {168, 175, 46},
    {176, 223, 55},
    {224, 235, 64},
    {236, 255, 73},
}};

// Chosen ranges, indexed 1 to 7 (element 0 unused).
using RangeSet = std::array<bool, kRangeCount + 1>;

inline RangeSet AllRanges() {
  RangeSet all{};
  for (int r = 1; r <= kRangeCount; ++r) all[static_cast<std::size_t>(r)] = true;
  return all;
}

// True for the values that would act as control codes when printed (0, 7, 9 to 13 and 28 to
// 31): they are shown and captured as a space.
bool IsSubstituted(int value);
// The character printed for a value: the value itself, or 32 for a substituted one.
std::uint8_t ShownAs(int value);
// The range's characters as two-column cells: a space and the character, or two spaces for a
// substituted value; (high - low + 1) * 2 columns.
std::string RangeCells(int range);
// The characters of a file: the chosen ranges plus one for the space.
int CharCount(const RangeSet& ranges);
// The value held by each slot, in slot order: 0 to 31 when range 1 is chosen, then 32, then
// the chosen ranges 2 to 7 ascending.
std::vector<std::uint8_t> SlotValues(const RangeSet& ranges);
// A run of adjacent values a file holds, low to high.
struct ValueRun {
  int low;
  int high;
};
// The chosen ranges and the space joined into runs of adjacent values: all ranges give one
// run 0-255, range 2 alone gives 32-127.
std::vector<ValueRun> ValueRuns(const RangeSet& ranges);
// The slot of a value in a file of these ranges, or -1 when the file does not hold it.
int SlotOf(const RangeSet& ranges, int value);

}  // namespace imagefile
