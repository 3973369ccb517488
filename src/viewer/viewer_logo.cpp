// The opening logo: the picture of LOGO.BDL built from 3-character pieces in random order in
// dim colours, then dissolved the same way into the program's name and notice.
#include <algorithm>

#include "base/control_codes.h"
#include "viewer/viewer.h"

namespace viewer {
namespace {

constexpr int kTopFirstRow = 6, kBottomFirstRow = 15;
constexpr int kTopPieces = 77;  // 7 rows of 11 pieces
constexpr int kTopPiecesPerRow = 11, kBottomPiecesPerRow = 18;
constexpr int kTopColumn = 24, kBottomColumn = 13;
constexpr int kPieceLength = 3;
constexpr int kRandomPieces = 157;  // the rest are found by stepping to a free piece
constexpr int kPictureTopColour = 6, kPictureBottomColour = 8, kTextColour = 11;
constexpr int kTitleRow = 9, kTitleOffset = 7;
constexpr int kNotice1Row = 15, kNotice1Offset = 8;
constexpr int kNotice2Row = 16, kNotice2Offset = 17;
constexpr int kNoticeEraseRow = 15, kNoticeEraseLength = 160;
constexpr int kShortNoticeRow = 24;

// One record, padded with blanks when the file ends early. A byte that would act when
// printed (a bell, a line end, a cursor move) is kept as a blank.
std::string ReadRecord(pc::Machine& pc, int number, int length) {
  std::string record = base::Printable(pc.GetBytes(number, static_cast<std::size_t>(length)));
  record.resize(static_cast<std::size_t>(length), ' ');
  return record;
}

void ReadLogoFile(Viewer& v) {
  pc::Machine& pc = v.pc;
  Logo& l = v.logo;
  const int number = pc.FreeFile();
  pc.Open(imagefile::kLogoFileName, pc::FileMode::Binary, number);
  for (int r = 0; r < kLogoTopRecords; ++r)
    l.viewerLogoTop[kTopFirstRow + static_cast<std::size_t>(r)] =
        ReadRecord(pc, number, kLogoTopLength);
  for (int r = 0; r < kLogoBottomRecords; ++r)
    l.viewerLogoBottom[kBottomFirstRow + static_cast<std::size_t>(r)] =
        ReadRecord(pc, number, kLogoBottomLength);
  pc.Close(number);
}

void ShowPiece(Viewer& v, int k, int pass) {
  const LogoPiece p = PieceAt(k);
  const std::string& record = p.top ? v.logo.viewerLogoTop[static_cast<std::size_t>(p.row)]
                                    : v.logo.viewerLogoBottom[static_cast<std::size_t>(p.row)];
  v.pc.Locate(p.row, p.column);
  v.pc.Color(pass == 2 ? kTextColour : (p.top ? kPictureTopColour : kPictureBottomColour));
  v.pc.PrintLine(record.substr(static_cast<std::size_t>(p.offset), kPieceLength));
}

// Every piece once, in random order; the last few by stepping to the next free piece.
void ShowAllPieces(Viewer& v, int pass, int& count) {
  auto& shown = v.logo.viewerPieceShown;
  std::fill(shown.begin(), shown.end(), 0);
  int k = 0;
  do {
    if (count % kLogoPieces < kRandomPieces) {
      k = static_cast<int>(v.pc.Rnd() * kLogoPieces);
    } else {
      while (shown[static_cast<std::size_t>(k)] != 0) k = (k + 1) % kLogoPieces;
    }
    if (shown[static_cast<std::size_t>(k)] == 0) {
      shown[static_cast<std::size_t>(k)] = -1;
      ShowPiece(v, k, pass);
      ++count;
    }
  } while (count % kLogoPieces != 0);
}

static_assert(kTitleOffset + kLogoTitle.size() <= kLogoTopLength);
static_assert(kNotice1Offset + kLogoNotice1.size() <= kLogoBottomLength);
static_assert(kNotice2Offset + kLogoNotice2.size() <= kLogoBottomLength);

void Overwrite(std::string& record, std::size_t offset, std::string_view text) {
  record.replace(offset, text.size(), text);
}

// The picture gone: only the name and the notice are left to be dissolved in.
void PrepareClosingTexts(Logo& l) {
  for (int r = 0; r < kLogoTopRecords; ++r)
    l.viewerLogoTop[kTopFirstRow + static_cast<std::size_t>(r)].assign(kLogoTopLength, ' ');
  for (int r = 0; r < kLogoBottomRecords; ++r)
    l.viewerLogoBottom[kBottomFirstRow + static_cast<std::size_t>(r)].assign(kLogoBottomLength,
                                                                             ' ');
  Overwrite(l.viewerLogoTop[kTitleRow], kTitleOffset, kLogoTitle);
  Overwrite(l.viewerLogoBottom[kNotice1Row], kNotice1Offset, kLogoNotice1);
  Overwrite(l.viewerLogoBottom[kNotice2Row], kNotice2Offset, kLogoNotice2);
}

void ShowAnimatedLogo(Viewer& v) {
  pc::Machine& pc = v.pc;
  pc.Locate(1, 1, 0);
  pc.Color(11, 1);
  pc.Cls();
  ReadLogoFile(v);
  pc.Randomize(pc.Timer());
  int count = 0;
  for (int pass = 1; pass <= 2; ++pass) {
    ShowAllPieces(v, pass, count);
    if (pass == 1) {
      PrepareClosingTexts(v.logo);
      PauseWithEcho(v, 0, 0, "", 1);
    }
  }
  PauseWithEcho(v, 0, 0, "", 0.5);
  pc.Locate(kNoticeEraseRow, 1);
  pc.PrintLine(std::string(kNoticeEraseLength, ' '));
}

void ShowNoticeOnly(Viewer& v) {
  pc::Machine& pc = v.pc;
  pc.Locate(1, 1, 0);
  pc.Cls();
  const std::string notice = std::string(kLogoNotice1) + "  " + std::string(kLogoNotice2);
  pc.Locate(kShortNoticeRow, 40 - static_cast<int>(notice.size()) / 2);
  pc.Print(notice);
  PauseWithEcho(v, 0, 0, "", 1.2);
}

}  // namespace

LogoPiece PieceAt(int k) {
  if (k < kTopPieces) {
    const int i = k % kTopPiecesPerRow;
    return {kTopFirstRow + k / kTopPiecesPerRow, kTopColumn + kPieceLength * i, kPieceLength * i,
            true};
  }
  const int q = k - kTopPieces;
  const int i = q % kBottomPiecesPerRow;
  return {kBottomFirstRow + q / kBottomPiecesPerRow, kBottomColumn + kPieceLength * i,
          kPieceLength * i, false};
}

void ShowViewerLogo(Viewer& v) {
  Logo& l = v.logo;
  l.logoFound = CanOpen(v.pc, imagefile::kLogoFileName);
  if (l.logoFound) {
    ShowAnimatedLogo(v);
  } else {
    ShowNoticeOnly(v);
  }
  const bool found = l.logoFound;
  l = Logo{};  // the picture is not kept
  l.logoFound = found;
}

}  // namespace viewer
