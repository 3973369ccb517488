// LOGO.BDL, the picture both programs open with: the upper block's 7 records of 33 characters,
// then the lower block's 5 records of 54, CP437 bytes without separators.
#pragma once

#include <cstddef>
#include <string_view>

namespace imagefile {

inline constexpr std::string_view kLogoFileName = "LOGO.BDL";
inline constexpr int kLogoTopRecords = 7, kLogoTopLength = 33;
inline constexpr int kLogoBottomRecords = 5, kLogoBottomLength = 54;
inline constexpr std::size_t kLogoFileBytes =
    kLogoTopRecords * kLogoTopLength + kLogoBottomRecords * kLogoBottomLength;

}  // namespace imagefile
