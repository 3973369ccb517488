// The list of image files in the current directory: the command interpreter's DIR into a
// temporary file, read back item by item, kept in listing order and sorted by name.
#include "maker/manage/listing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "maker/maker.h"

namespace maker {
namespace {

constexpr std::string_view kProbeFile = "QB0DUMMY.AGI";
constexpr std::string_view kListingFile = "G$LY$LST.TMP";
constexpr std::string_view kListPattern = "QB??????.AGI";
constexpr std::string_view kListCommand = "DIR QB??????.AGI > ";  // + the listing file
constexpr std::string_view kCompiling = "Compiling a list of current QB______.AGI files.";
constexpr std::string_view kTruncated =
    "Only the first 100 QB______.AGI files are listed.  Press any key.";
constexpr std::string_view kUnreadable =
    "Unable to read the list of files.  Press any key to continue.";

// The command's word in the notice of an empty folder.
std::string_view PurposeWord(ListPurpose purpose) {
  switch (purpose) {
    case ListPurpose::Analyse: return "analyze.";
    case ListPurpose::Delete: return "delete.";
    case ListPurpose::Refresh: break;
  }
  return "";
}

// A fixed-length field of an item: `length` characters from 1-based column `column`.
std::string Columns(std::string_view item, std::size_t column, std::size_t length) {
  const std::string_view field =
      item.size() >= column ? item.substr(column - 1, length) : std::string_view{};
  return Fixed(field, length);
}

std::int32_t ToLong(double value) {
  const double r = std::nearbyint(value);  // to the nearest, halves to even
  constexpr double lo = std::numeric_limits<std::int32_t>::min();
  constexpr double hi = std::numeric_limits<std::int32_t>::max();
  if (!(r >= lo)) return std::numeric_limits<std::int32_t>::min();
  if (r > hi) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(r);
}

void PrintCentred(pc::Machine& pc, int row, std::string_view text) {
  pc.Locate(row, 40 - static_cast<int>(text.size()) / 2);
  pc.Print(text);
}

// A notice of the listing's own on `row`: tone, key, erased.
void ListingNotice(Maker& m, int row, std::string_view text) {
  auto& pc = m.pc;
  const int column = row == 25 ? 1 : 40 - static_cast<int>(text.size()) / 2;
  pc.Locate(row, column);
  pc.Print(text);
  pc.Drain();
  AlertTone(m);
  pc.WaitKey();
  pc.Locate(row, column);
  pc.Print(std::string(text.size(), ' '));
}

void ListingScreen(Maker& m) {
  auto& pc = m.pc;
  if (m.shell.noGraphics)
    pc.Color(7, 0);
  else
    pc.Color(15, 1);
  pc.Cls();
  PrintCentred(pc, 1, "A QuickBASIC GRAPHICS TOOL.");
  pc.Locate(25, 6);
  pc.Print("Facility to create/analyze/delete ASCII Graphics Image (.AGI) files.");
  pc.Locate(13, 17);
  pc.Print(kCompiling);
}

// The probe and the listing file under names nothing in the folder uses: a user's own
// QB0DUMMY.AGI (or a link, a FIFO, a folder of that name) is left alone and the probe becomes
// QB0DUMM1.AGI, which the listing drops just the same. On the host both are hidden files
// named for this process, so no user's file is ever taken for one. However the listing is
// left, also by an end while one of its notices waits for a key, neither file is left
// behind; a killed process's are removed at the next start.
class ScratchFiles {
 public:
  explicit ScratchFiles(pc::Machine& pc)
      : probe(pc.ScratchName(kProbeFile)), listing(pc.ScratchName(kListingFile)), pc_(pc) {}
  ScratchFiles(const ScratchFiles&) = delete;
  ScratchFiles& operator=(const ScratchFiles&) = delete;
  ~ScratchFiles() {
    for (const std::string& name : {probe, listing}) {
      try {
        if (pc_.FileExists(name)) pc_.Kill(name);
      } catch (const base::BasicError&) {
        // nothing more can be done for it on the way out: the next start removes it
      }
      pc_.ForgetScratch(name);
    }
  }
  const std::string probe, listing;

 private:
  pc::Machine& pc_;
};

// The probe file and the listing, every step under the disk-full trap.
void MakeListingFile(Maker& m, const ScratchFiles& scratch) {
  auto& pc = m.pc;
  const auto trap = [&m](const base::BasicError& e) { DiskFullTrap(m, e.number()); };
  m.shell.tempFileOk = true;
  int probe = 0;
  Guarded(
      [&] {
        probe = pc.FreeFile();
        pc.Open(scratch.probe, pc::FileMode::Output, probe);
      },
      trap);
  if (!m.shell.tempFileOk) return;
  Guarded([&] { pc.Close(probe); }, trap);
  Guarded([&] { m.manage.fileList.assign(1, FileEntry{}); }, trap);
  Guarded([&] { pc.Shell(std::string(kListCommand) + scratch.listing); }, trap);
  Guarded([&] { pc.Kill(scratch.probe); }, trap);
}

// Reads the listing file into fileList; false when it could not be read.
bool ReadListingFile(Maker& m, const ScratchFiles& scratch) {
  auto& pc = m.pc;
  Manage& g = m.manage;
  bool readable = true;
  std::optional<int> open;
  Guarded(
      [&] {
        const int number = pc.FreeFile();
        pc.Open(scratch.listing, pc::FileMode::Input, number);
        open = number;
        while (!pc.Eof(number))
          if (!AddListingLine(g, pc.LineInput(number))) g.listTruncated = true;
        open.reset();
        pc.Close(number);
      },
      [&] { readable = false; });
  if (!readable) {
    if (open) Guarded([&] { pc.Close(*open); }, [] {});
    g.fileList.assign(1, FileEntry{});
  }
  Guarded([&] { pc.Kill(scratch.listing); }, [] {});
  return readable;
}

void NoFilesNotice(Maker& m, ListPurpose purpose) {
  auto& pc = m.pc;
  if (m.shell.noGraphics) pc.Color(15, 0);
  const std::string text = std::string("There are no existing QB______.AGI files to ") +
                           std::string(PurposeWord(purpose)) + "  Press any key.";
  PrintCentred(pc, 13, text);
  AlertTone(m);
}

// True when the file name (any case) is the one the entry lists: "QB" and the entry's name
// code without its padding, extension AGI.
bool NamesEntry(std::string_view name, const FileEntry& e) {
  std::string upper(name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  const std::string code = e.nameCode.substr(0, e.nameCode.find_last_not_of(' ') + 1);
  return upper == "QB" + code + ".AGI";
}

}  // namespace

std::vector<std::string> ListingItems(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::vector<std::string> items;
  for (;;) {
    const auto comma = line.find(',');
    std::string_view item = line.substr(0, comma);
    const auto first = item.find_first_not_of(' ');
    items.emplace_back(first == std::string_view::npos ? std::string_view{} : item.substr(first));
    if (comma == std::string_view::npos) return items;
    line.remove_prefix(comma + 1);
  }
}

bool NamesImageFile(std::string_view item) {
  return item.size() >= 3 && item.substr(0, 2) == "QB" &&
         static_cast<unsigned char>(item[2]) > static_cast<unsigned char>('0');
}

double TextValue(std::string_view text) {
  std::string number;
  bool digits = false, point = false;
  for (char c : text) {
    if (c == ' ' || c == '\t') continue;  // VAL skips blanks anywhere
    if ((c == '-' || c == '+') && number.empty()) {
      number += c;
    } else if (c >= '0' && c <= '9') {
      number += c;
      digits = true;
    } else if (c == '.' && !point) {
      number += c;
      point = true;
    } else {
      break;
    }
  }
  return digits ? std::strtod(number.c_str(), nullptr) : 0.0;
}

FileEntry EntryFromItem(std::string_view item) {
  FileEntry e;
  e.nameCode = Columns(item, 3, 6);
  e.fileSize = ToLong(TextValue(Columns(item, 13, 9)));
  e.fileDate = Columns(item, 24, 8);
  return e;
}

bool AddListingLine(Manage& g, std::string_view line) {
  bool room = true;
  for (const std::string& item : ListingItems(line)) {
    if (!NamesImageFile(item)) continue;
    const int count = FileCount(g);
    if (count >= kFileListCapacity) {
      room = false;
      continue;
    }
    g.fileList.resize(static_cast<std::size_t>(count) + 2);
    g.fileList[static_cast<std::size_t>(count) + 1] = EntryFromItem(item);
    g.fileList[0].order = static_cast<std::int16_t>(count + 1);
  }
  return room;
}

void ReadListing(Manage& g, std::string_view text) {
  g.fileList.assign(1, FileEntry{});
  g.listTruncated = false;
  while (!text.empty()) {
    const auto end = text.find('\n');
    if (!AddListingLine(g, text.substr(0, end))) g.listTruncated = true;
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

void SortFileList(Manage& g) {
  const int count = FileCount(g);
  if (count < 1 || static_cast<std::size_t>(count) >= g.fileList.size()) return;
  auto order = [&g](int p) -> std::int16_t& {
    return g.fileList[static_cast<std::size_t>(p)].order;
  };
  auto name = [&g](int index) -> const std::string& {
    return g.fileList[static_cast<std::size_t>(index)].nameCode;
  };
  for (int p = 1; p <= count; ++p) order(p) = static_cast<std::int16_t>(p);
  int gap = 1;
  while (count >= gap) gap *= 2;
  do {
    gap = (gap - 1) / 2;
    bool sorted;
    do {
      sorted = true;
      for (int i = 1; i <= count - gap; ++i) {
        const int a = order(i), b = order(i + gap);
        // std::string compares as unsigned bytes: char_traits<char> does so by definition.
        if (name(a).compare(name(b)) > 0) {
          std::swap(order(i), order(i + gap));
          sorted = false;
        }
      }
    } while (!sorted);
  } while (gap > 1);
}

std::string FileNameAt(const Manage& g, int position) {
  const int count = FileCount(g);
  if (position < 1 || position > count || static_cast<std::size_t>(count) >= g.fileList.size())
    return {};
  const int index = g.fileList[static_cast<std::size_t>(position)].order;
  if (index < 1 || index > count) return {};
  return "QB" + g.fileList[static_cast<std::size_t>(index)].nameCode + ".AGI";
}

void TakeOutsideChanges(Maker& m) {
  Manage& g = m.manage;
  const std::vector<std::string> changed = m.pc.TakeOutsideChanges();
  if (!g.fileListReady || changed.empty()) return;
  std::vector<FileEntry> entries;  // every listed entry but the changed ones, then these
  const int count = FileCount(g);
  const auto isChanged = [&](const FileEntry& e) {
    return std::any_of(changed.begin(), changed.end(),
                       [&](const std::string& c) { return NamesEntry(c, e); });
  };
  for (int i = 1; i <= count && static_cast<std::size_t>(i) < g.fileList.size(); ++i) {
    const FileEntry& e = g.fileList[static_cast<std::size_t>(i)];
    if (!isChanged(e)) entries.push_back(e);
  }
  for (const std::string& name : changed) {
    const std::optional<std::string> line = m.pc.DirEntryOf(std::string(kListPattern), name);
    if (!line || !NamesImageFile(*line)) continue;
    if (std::ssize(entries) >= kFileListCapacity) break;
    entries.push_back(EntryFromItem(*line));
  }
  g.fileList.assign(1, FileEntry{});
  for (const FileEntry& e : entries) g.fileList.push_back(e);
  g.fileList[0].order = static_cast<std::int16_t>(entries.size());
  SortFileList(g);
  if (entries.empty()) g.fileListReady = false;  // as a listing that found no files leaves it
}

void ListImageFiles(Maker& m, ListPurpose& purpose) {
  auto& pc = m.pc;
  Manage& g = m.manage;
  ListingScreen(m);
  g.listTruncated = false;
  const ScratchFiles scratch(pc);
  MakeListingFile(m, scratch);
  if (!m.shell.tempFileOk) {
    if (purpose != ListPurpose::Refresh) m.shell.proceed = false;
    return;
  }
  const bool readable = ReadListingFile(m, scratch);
  pc.Locate(13, 17);
  pc.Print(std::string(kCompiling.size(), ' '));
  if (!readable) {
    g.fileListReady = false;
    ListingNotice(m, 25, kUnreadable);
    if (purpose != ListPurpose::Refresh) m.shell.proceed = false;
    return;
  }
  if (g.listTruncated) ListingNotice(m, 13, kTruncated);
  if (FileCount(g) > 0) {
    SortFileList(g);
    g.fileListReady = true;
    return;
  }
  if (purpose == ListPurpose::Refresh) return;
  NoFilesNotice(m, purpose);
  purpose = ListPurpose::Refresh;
  m.shell.proceed = false;
}

}  // namespace maker
