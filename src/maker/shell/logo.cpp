// The animated logo of start-up: the two blocks of LOGO.BDL appear piece by piece in random
// order, then give way, piece by piece again, to the program's identification lines.
#include <algorithm>
#include <cmath>

#include "base/control_codes.h"
#include "imagefile/logo_file.h"
#include "maker/maker.h"

namespace maker {
namespace {

using imagefile::kLogoBottomLength;
using imagefile::kLogoBottomRecords;
using imagefile::kLogoTopLength;
using imagefile::kLogoTopRecords;
// Lower records go on counting where the upper ones stop, so logoBottom is filled from index
// kLogoTopRecords + 1 and its lower slots stay empty.
constexpr int kLastRecord = kLogoTopRecords + kLogoBottomRecords;  // records count from 1
// 7 lines by 3 pieces across; the pieces from 21 up belong to the lower block.
constexpr int kUpperPieces = 21;
constexpr int kRandomPicks = 66;  // the rest are taken from the highest down

// The maker's notice on the second pass: at most 47 and 37 characters.
constexpr std::string_view kNoticeFirst = "ASCII Graphics Images for QuickBASIC and QB64";
constexpr std::string_view kNoticeSecond = "Free to use, copy and share.";
static_assert(kNoticeFirst.size() <= 47 && kNoticeSecond.size() <= 37);

struct BlockColours {
  int fg, bg;
};
struct PassColours {
  BlockColours upper, lower;
};
constexpr PassColours kMonochrome{{7, 0}, {7, 0}};
constexpr PassColours kColourPass1{{6, 0}, {13, 0}};   // brown; bright magenta
constexpr PassColours kColourPass2{{11, 6}, {0, 13}};  // bright cyan on brown; black on magenta

// `position` counts from 1. The text replaces as many characters as it has, so the record keeps
// its length only while the text ends inside it.
void Overwrite(std::string& record, std::size_t position, std::string_view text) {
  record.replace(position - 1, text.size(), text);
}

// The second pass's picture: blank blocks with the identification lines.
void WriteIdentification(Shell& s) {
  for (int r = 1; r <= kLogoTopRecords; ++r) s.logoTop[r] = std::string(kLogoTopLength, ' ');
  for (int r = kLogoTopRecords + 1; r <= kLastRecord; ++r)
    s.logoBottom[r] = std::string(kLogoBottomLength, ' ');
  Overwrite(s.logoTop[4], 8, "File GLYSTART.EXE");
  Overwrite(s.logoTop[5], 12, "Version 1.00");
  // Starting at 8, 47 characters end exactly at 54, the width of a lower record; the next line's
  // 37 from 18 end there too. Longer text would lengthen the record, and no piece would show the
  // excess.
  Overwrite(s.logoBottom[9], 8, kNoticeFirst);
  Overwrite(s.logoBottom[10], 18, kNoticeSecond);
}

void DrawPiece(Maker& m, const LogoPiece& p, const PassColours& colours) {
  auto& pc = m.pc;
  const Shell& s = m.shell;
  const std::string& record = p.upper ? s.logoTop[p.line] : s.logoBottom[p.line];
  const BlockColours c = p.upper ? colours.upper : colours.lower;
  pc.Locate(p.row, p.column);
  pc.Color(c.fg, c.bg);
  pc.PrintLine(base::Printable(
      record.substr(static_cast<std::size_t>(p.start - 1), static_cast<std::size_t>(p.length))));
  // Only upper pieces wait, so the 21 of them add about half a second to a pass.
  if (p.upper) Pause(m, 0.025);
}

// True when LOGO.BDL opens; the logo trap guards only the opening.
bool LogoFileOpens(Maker& m) {
  auto& pc = m.pc;
  m.shell.logoFound = true;
  int number = 0;
  Guarded(
      [&] {
        number = pc.FreeFile();
        pc.Open(imagefile::kLogoFileName, pc::FileMode::Input, number);
      },
      [&] { m.shell.logoFound = false; });
  if (m.shell.logoFound) pc.Close(number);
  return m.shell.logoFound;
}

// Opens the file again, this time without a trap, so an error here passes to the caller.
void ReadLogoFile(Maker& m) {
  auto& pc = m.pc;
  const int number = pc.FreeFile();
  pc.Open(imagefile::kLogoFileName, pc::FileMode::Binary, number);
  const std::string bytes = pc.GetBytes(number, imagefile::kLogoFileBytes);
  pc.Close(number);
  ReadLogoRecords(m.shell, bytes);
}

}  // namespace

LogoPiece LogoPieceAt(int k) {
  LogoPiece p;
  if (k < kUpperPieces) {
    p.upper = true;
    p.line = k % 7 + 1;
    p.start = k / 7 * 12 + 1;
    p.length = p.start == 25 ? 9 : 13;
    p.row = p.line + 5;
    p.column = p.start + 21;
  } else {
    const int j = k - kUpperPieces;
    p.upper = false;
    p.line = j % 5 + 8;
    p.start = j / 5 * 5 + 1;
    p.length = p.start == 51 ? 4 : 5;
    p.row = p.line + 7;
    p.column = p.start + 11;
  }
  return p;
}

// Each piece index appears exactly once. `random` must keep varying, since a repeated pick is
// drawn again without limit.
std::vector<int> LogoPassOrder(const std::function<double()>& random) {
  std::array<bool, kLogoPieces> shown{};
  std::vector<int> order;
  int scan = kLogoPieces - 1;
  while (static_cast<int>(order.size()) < kLogoPieces) {
    int k;
    if (static_cast<int>(order.size()) < kRandomPicks) {
      k = static_cast<int>(std::floor(random() * kLogoPieces));
      // Keeps the index inside `shown` even if `random` returned 1, which would give 76.
      k = std::clamp(k, 0, kLogoPieces - 1);
    } else {
      while (scan > 0 && shown[static_cast<std::size_t>(scan)]) --scan;
      // `scan` never needs to go back up, because a shown piece stays shown; it always stops on an
      // unshown one while the order is incomplete.
      k = scan;
    }
    if (shown[static_cast<std::size_t>(k)]) continue;  // draw again
    shown[static_cast<std::size_t>(k)] = true;
    order.push_back(k);
  }
  return order;
}

void ReadLogoRecords(Shell& s, std::string_view bytes) {
  std::size_t at = 0;
  auto next = [&](std::size_t length) {
    // substr throws when its start lies past the end, and `at` keeps growing after a short file
    // runs out, hence the test.
    const std::string_view piece = at < bytes.size() ? bytes.substr(at, length) : "";
    at += length;
    return Fixed(piece, length);  // a short file leaves blanks
  };
  // The upper records must be read first, as both loops advance the same offset.
  for (int r = 1; r <= kLogoTopRecords; ++r) s.logoTop[r] = next(kLogoTopLength);
  for (int r = kLogoTopRecords + 1; r <= kLastRecord; ++r)
    s.logoBottom[r] = next(kLogoBottomLength);
}

void ShowLogo(Maker& m) {
  if (!LogoFileOpens(m)) return;
  Shell& s = m.shell;
  ReadLogoFile(m);
  auto& pc = m.pc;
  PassColours colours = s.noGraphics ? kMonochrome : kColourPass1;
  pc.Randomize(pc.Timer());
  const auto random = [&pc] { return pc.Rnd(); };
  for (int pass = 1; pass <= 2; ++pass) {
    // Each pass gets a fresh order. Because the second covers the same pieces, it replaces the
    // whole first picture.
    for (int k : LogoPassOrder(random)) DrawPiece(m, LogoPieceAt(k), colours);
    Pause(m, 0.6);
    if (pass == 1) {
      // Overwrites the file's records in place, so it must wait until the first pass is drawn.
      WriteIdentification(s);
      if (!s.noGraphics) colours = kColourPass2;
    }
  }
  s.logoTop = {};
  s.logoBottom = {};
}

}  // namespace maker
