// Managing image files: the listing, the browse list, the analysis of a name, the review of
// a file's images and deletion.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace maker {

struct Maker;

struct FileEntry {
  std::string nameCode = "      ";  // the six characters after "QB"
  std::int16_t order = 0;           // element 0: the count of entries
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
  bool listTruncated = false;   // the directory held more than 100 image files

  int browseCursor = 0;
  int selectedEntry = 0;

  std::vector<DecodedRange> decodedRanges;    // elements 1 to 8 (element 0 unused)
  int runCount = 0;
  std::vector<DecodedColour> decodedColours;  // elements 1 to 15 (element 0 unused)

  bool deleteReview = false;
};

inline int FileCount(const Manage& g) { return g.fileList.empty() ? 0 : g.fileList[0].order; }
// "QB" + nameCode + ".AGI" of list position p (1-based, in name order).
std::string FileNameAt(const Manage& g, int position);

void ListImageFiles(Maker& m, int& purpose);
void SortFileList(Manage& g);
void BrowseFiles(Maker& m, std::string_view objectWord, std::string_view actionWord);
void AnalyseFileName(Maker& m, int headingRow, std::string fileName);
void ReviewFile(Maker& m);
void ShowFileImages(Maker& m);
void ConfirmDelete(Maker& m);

}  // namespace maker
