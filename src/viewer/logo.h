// The viewer's opening logo, built from LOGO.BDL piece by piece.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "imagefile/logo_file.h"

namespace viewer {

struct Viewer;

inline constexpr int kLogoPieces = 167;
using imagefile::kLogoBottomLength;
using imagefile::kLogoBottomRecords;
using imagefile::kLogoTopLength;
using imagefile::kLogoTopRecords;

// The notice under the program's name: 41 and 20 characters.
inline constexpr std::string_view kLogoNotice1 = "Demonstrates PUTting of BSAVEd characters";
inline constexpr std::string_view kLogoNotice2 = "for QuickBASIC users";
inline constexpr std::string_view kLogoTitle = "File GLYVIEWR.EXE";

struct Logo {
  std::array<std::string, 13> viewerLogoTop{};     // rows 6 to 12
  std::array<std::string, 20> viewerLogoBottom{};  // rows 15 to 19
  std::array<std::int16_t, kLogoPieces + 1> viewerPieceShown{};
  bool logoFound = false;
};

// Where piece k (0 to 166) of the picture lies: its screen row and column and the first of
// its three characters in that row's record (0-based).
struct LogoPiece {
  int row;
  int column;
  int offset;
  bool top;
};
LogoPiece PieceAt(int k);

void ShowViewerLogo(Viewer& v);

}  // namespace viewer
