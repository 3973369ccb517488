// The maker's reading of a directory listing of any text: at most 100 entries, every kept
// one an image-file name, and each entry's name decodes, lays out in the browse list and is
// analysed on the screen without an error or a read out of bounds.
#include <array>

#include "fuzz_support.h"
#include "maker/maker.h"
#include "maker/manage/listing.h"

namespace {

using pc::Scan;
constexpr std::array<Scan, 8> kMoves{
    {Scan::Home, Scan::Up, Scan::PgUp, Scan::Left, Scan::Right, Scan::End, Scan::Down, Scan::PgDn}};

void CheckBrowseList(const maker::Manage& g) {
  const int count = maker::FileCount(g);
  const maker::BrowseLayout layout = maker::BrowseLayoutOf(count);
  for (int p = 1; p <= count; ++p) {
    const maker::ScreenPlace place = maker::BrowsePlaceOf(layout, p);
    if (place.row < 1 || place.row > 25 || place.column < 1 || place.column > 80)
      fuzzing::Fault("a browse entry lies off the screen");
    for (const Scan scan : kMoves) {
      const int next = maker::BrowseMove(layout, count, p, scan);
      if (next < 1 || next > count) fuzzing::Fault("the browse cursor left the list");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  maker::Manage g;
  maker::ReadListing(g, fuzzing::AsText(data, size));
  const int count = maker::FileCount(g);
  if (count < 0 || count > maker::kFileListCapacity ||
      g.fileList.size() != static_cast<std::size_t>(count) + 1)
    fuzzing::Fault("the file list is not the size it says");
  maker::SortFileList(g);
  for (int p = 1; p <= count; ++p) {
    const std::string name = maker::FileNameAt(g, p);
    if (name.size() != 12 || name.substr(0, 2) != "QB" || name.substr(8) != ".AGI")
      fuzzing::Fault("a listed name is not an image-file name");
    maker::Create c;
    maker::Manage decoded = g;
    maker::DecodeFileName(decoded, c, name);
  }
  CheckBrowseList(g);

  // The analysis screen of the first entry, as the review prints it.
  if (count == 0) return 0;
  fuzzing::RunOnPc("", "glystart", [&](pc::Machine& pc) {
    maker::Maker m{pc, {}, {}, g};
    maker::AnalyseFileName(m, 1, maker::FileNameAt(g, 1));
  });
  return 0;
}
