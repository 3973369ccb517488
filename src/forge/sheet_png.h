// Sheets as PNG files, by libpng: the picture and the note that `sheet` writes beside it in a
// text chunk. The only place where glyforge's sheets meet the PNG format.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pc/display/render.h"

namespace forge {

// An 8-bit RGB PNG of the frame, with `note` (unless empty) in a tEXt chunk under
// kSheetNoteKeyword.
std::string EncodeSheetPng(const pc::Frame& frame, std::string_view note);

struct DecodedSheet {
  pc::Frame frame;                  // 0xRRGGBB; an alpha channel is left out
  std::optional<std::string> note;  // the sheet's note, when the file still carries it
};
// Throws Failure with libpng's reason when the bytes are not a PNG it can read, and for a
// picture far larger than any sheet.
DecodedSheet DecodeSheetPng(std::string_view bytes);

}  // namespace forge
