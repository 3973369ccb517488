// Reading the directory listing back: the pieces of ListImageFiles that need no PC, so that
// they can be tried on any listing text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "maker/manage/manage.h"

namespace maker {

inline constexpr int kFileListCapacity = 100;  // elements 1 to 100 of fileList

// The text items of one listing line as INPUT # reads them: the line is cut at each comma,
// and each item loses its leading blanks.
std::vector<std::string> ListingItems(std::string_view line);
// True for an item that names an image file: "QB" and a third character above "0" (so the
// probe file QB0DUMMY.AGI is never listed).
bool NamesImageFile(std::string_view item);
// The entry of a kept item, from the columns of a DIR line: name 3 to 8, size 13 to 21, date
// 24 to 31.
FileEntry EntryFromItem(std::string_view item);
// VAL of a text: blanks skipped, a sign, digits, a decimal point; 0 when no number starts it.
double TextValue(std::string_view text);

// Adds the kept items of one listing line to fileList, at most kFileListCapacity entries;
// returns false when an entry had to be dropped because the list was full.
bool AddListingLine(Manage& g, std::string_view line);
// A whole listing text, line by line (for tests and tools); fileList starts empty.
void ReadListing(Manage& g, std::string_view text);

}  // namespace maker
