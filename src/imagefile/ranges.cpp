// The ranges' characters, the substituted values and the slot order of a file.
#include "imagefile/ranges.h"

#include "base/control_codes.h"

namespace imagefile {

// Expands a set of chosen ranges into character values and fixes the order in which they fill a
// file's slots. SlotValues defines that order, and ValueRuns and SlotOf walk its list, so a change
// there moves them too. CharCount adds up the ranges separately and has to agree with the length
// of that list.
bool IsSubstituted(int value) {
  return value >= 0 && value <= 255 && base::StandsAsSpace(static_cast<std::uint8_t>(value));
}

std::uint8_t ShownAs(int value) {
  return IsSubstituted(value) ? std::uint8_t{kSpaceValue} : static_cast<std::uint8_t>(value);
}

std::string RangeCells(int range) {
  const RangeEntry& e = kRangeTable[static_cast<std::size_t>(range)];
  std::string cells;
  cells.reserve(static_cast<std::size_t>(e.Count()) * 2);
  for (int v = e.low; v <= e.high; ++v) {
    cells += ' ';
    cells += static_cast<char>(ShownAs(v));
  }
  return cells;
}

int CharCount(const RangeSet& ranges) {
  int count = 1;  // the space
  for (int r = 1; r <= kRangeCount; ++r)
    if (ranges[static_cast<std::size_t>(r)])
      count += kRangeTable[static_cast<std::size_t>(r)].Count();
  return count;
}

std::vector<std::uint8_t> SlotValues(const RangeSet& ranges) {
  std::vector<std::uint8_t> values;
  values.reserve(static_cast<std::size_t>(CharCount(ranges)));
  for (int r = 1; r <= kRangeCount; ++r) {
    const RangeEntry& e = kRangeTable[static_cast<std::size_t>(r)];
    if (ranges[static_cast<std::size_t>(r)])
      for (int v = e.low; v <= e.high; ++v) values.push_back(static_cast<std::uint8_t>(v));
    // Pushed whether or not range 1 is chosen: with range 2 alone the space is slot 0 and value 33
    // is slot 1.
    if (r == 1) values.push_back(kSpaceValue);  // the space stands between 31 and 33
  }
  return values;
}

std::vector<ValueRun> ValueRuns(const RangeSet& ranges) {
  std::vector<ValueRun> runs;
  for (const std::uint8_t v : SlotValues(ranges)) {
    // Relies on the values ascending: ranges 1 and 3 give the runs 0-32 and 128-167.
    if (!runs.empty() && runs.back().high + 1 == v) {
      runs.back().high = v;
    } else {
      runs.push_back({v, v});
    }
  }
  return runs;
}

int SlotOf(const RangeSet& ranges, int value) {
  int slot = 0;
  for (const std::uint8_t v : SlotValues(ranges)) {
    if (v == value) return slot;
    ++slot;
  }
  return -1;
}

}  // namespace imagefile
