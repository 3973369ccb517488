// A sheet's note among the chunks of its PNG file, without decoding the picture: the command
// line's libpng and the web page's canvas make the PNG, these put the note in and find it
// again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace forge {

// The PNG with `note` in a tEXt chunk under kSheetNoteKeyword, right after the header chunk,
// where readers meet it early. Throws Failure when `png` does not begin as a PNG file does.
std::string WithSheetNote(std::string_view png, std::string_view note);

// The picture's size as the header chunk gives it; nullopt when `png` does not begin as a
// PNG file does.
struct PngSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};
std::optional<PngSize> PngHeaderSize(std::string_view png);

// What is wrong with the chunks' lengths: a chunk that claims more bytes than the file holds
// after it (a damaged or hostile file, which a decoder would trust and allocate for);
// nullopt when every chunk up to the image's end fits the file. A file cut between chunks
// is left to the decoder to name.
std::optional<std::string> PngChunkFault(std::string_view png);

// The PNG without its text chunks (tEXt, zTXt, iTXt) and its colour profile (iCCP), which
// a decoder would keep or inflate (a profile of kilobytes can claim megabytes) but which
// change no pixel a sheet is read by: the decoder gets only what the pixels need. `png` is
// one whose chunks fit it (PngChunkFault).
std::string PngForDecoder(std::string_view png);

// The text of the note, from a tEXt chunk or an uncompressed iTXt chunk (which some programs
// write when they keep text chunks); nullopt when the file has none of that keyword.
std::optional<std::string> FindSheetNote(std::string_view png);

}  // namespace forge
