// Managing image files: the listing, the browse list, the analysis of a name, the review of
// a file's images and deletion.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/keyboard/key.h"

namespace maker {

struct Maker;
struct Create;

// An entry of the listing. The listing keeps the layout of the BASIC original, whose arrays
// start at 1: element 0 is no file, its `order` holds the count of entries; elements 1 to
// count are the files in the order they were found; the `order` of element p (1 to count) is
// the index of the file that comes p-th by name, so the list positions the browse list shows
// read through it (FileNameAt). Keeping the original's indices keeps its arithmetic as it is.
struct FileEntry {
  std::string nameCode = "      ";  // the six characters after "QB"
  std::int16_t order = 0;           // element 0: the count of entries; then the name order
  std::int32_t fileSize = 0;
  std::string fileDate = "        ";
};

struct DecodedRange {
  bool chosen = false;
  std::string rangeText;  // 9 characters
  std::string runText;    // 9 characters
};

struct DecodedColour {
  bool chosen = false;
  int colourNumber = 0;
  std::string colourName;  // 20 characters
};

struct Manage {
  std::vector<FileEntry> fileList = std::vector<FileEntry>(1);  // elements 0 to count
  bool fileListReady = false;
  bool listTruncated = false;  // the directory held more than 100 image files

  int browseCursor = 0;
  int selectedEntry = 0;

  std::vector<DecodedRange> decodedRanges;  // elements 1 to 8 (element 0 unused)
  int runCount = 0;
  std::vector<DecodedColour> decodedColours;  // elements 1 to 15 (element 0 unused)

  bool deleteReview = false;
};

inline int FileCount(const Manage& g) { return g.fileList.empty() ? 0 : g.fileList[0].order; }
// "QB" + nameCode + ".AGI" of list position p (1-based, in name order).
std::string FileNameAt(const Manage& g, int position);

// ---- the browse list's geometry and keys (no PC needed) ----

// Where a list of `count` entries stands: entries fill columns of `rows` rows, top to bottom,
// at most five columns; the frame's last inner row is `bottomRow`.
struct BrowseLayout {
  int rows = 1;
  int bottomRow = 3;
  int lastColumnIndex = 0;
};
struct ScreenPlace {
  int row = 3;
  int column = 5;
};
BrowseLayout BrowseLayoutOf(int count);
// The screen place of list position `position` (1-based).
ScreenPlace BrowsePlaceOf(const BrowseLayout& layout, int position);
// The highlight's position after the extended key `scan`, clamped to the list.
int BrowseMove(const BrowseLayout& layout, int count, int cursor, pc::Scan scan);

// The entry at list position p (1-based, in name order); nullptr outside the list.
const FileEntry* EntryAt(const Manage& g, int position);

// ---- decoding a name (no PC needed) ----

// Reads a name back into decodedRanges, runCount, decodedColours and the shared charCount,
// colourCount and colourMode. False, with nothing changed, for a name that does not begin
// with "QB" and end with ".AGI".
bool DecodeFileName(Manage& g, Create& c, std::string_view fileName);
// The name as the disk knows it: the blanks a short name is padded with are dropped
// ("QB12    .AGI" is the file QB12.AGI).
std::string DiskFileName(std::string_view fileName);

// What the folder's image files are listed for. A refresh (at start-up, after a deletion)
// passes over an empty folder in silence; Analyze and Delete say that there is nothing to
// analyze or delete, withdraw (proceed false) and leave `purpose` a refresh, so that the
// menu waits for the notice's key.
enum class ListPurpose { Refresh, Analyse, Delete };
void ListImageFiles(Maker& m, ListPurpose& purpose);
// Files the world outside the maker added, replaced or removed in its folder (the web page's
// upload, another tab of the page) reach a compiled list as a file the maker made would: a
// new one is added in name order, a replaced one takes its new size and date, a removed one
// leaves the list. So the next browse list shows the folder as it is. A list not compiled
// yet is read from the folder anyway.
void TakeOutsideChanges(Maker& m);
void SortFileList(Manage& g);
void BrowseFiles(Maker& m, std::string_view objectWord, std::string_view actionWord);
void AnalyseFileName(Maker& m, int headingRow, const std::string& fileName);
void ReviewFile(Maker& m);
void ShowFileImages(Maker& m);
void ConfirmDelete(Maker& m);

}  // namespace maker
