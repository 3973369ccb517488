// The page's sheets, by glyforge's own code: a file of the folder drawn as a sheet, and a
// sheet the browser decoded read back into the image file it shows. The browser encodes and
// decodes the PNG (a canvas, createImageBitmap); these take and give plain pixels, put the
// note into the PNG the canvas made and find it in the one the user chose. The file read back
// goes to the page, which adds it to the folder the one way it adds any file: asking before
// it replaces one.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "forge/forge.h"
#include "forge/sheet_chunks.h"
#include "forge/sheet_pixels.h"
#include "result.h"

namespace {

// The page's folder, as main.cpp gives it to the programs.
constexpr std::string_view kFolder = "/disk";
constexpr int kSheetScale = 2;  // glyforge sheet's own

std::vector<std::uint8_t> RgbaOf(const pc::Frame& frame) {
  std::vector<std::uint8_t> rgba(frame.pixels.size() * 4);
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
    rgba[4 * i] = static_cast<std::uint8_t>(frame.pixels[i] >> 16);
    rgba[4 * i + 1] = static_cast<std::uint8_t>(frame.pixels[i] >> 8);
    rgba[4 * i + 2] = static_cast<std::uint8_t>(frame.pixels[i]);
    rgba[4 * i + 3] = 0xFF;
  }
  return rgba;
}

}  // namespace

extern "C" {

// The sheet of the folder's file `name`, as glyforge sheet draws it: RGBA pixels and, as the
// text, the note the PNG carries. A damaged file is refused with what is wrong.
EMSCRIPTEN_KEEPALIVE PageResult* glyforge_sheet_draw(const char* name) {
  return Run([name](PageResult& r) {
    const forge::LoadedFile file =
        forge::LoadImageFile(std::filesystem::path(kFolder) / std::filesystem::path(name));
    if (!file.fault.empty()) throw forge::Failure(file.fault);  // the page names the file
    const pc::Frame frame = forge::DrawSheet(*file.choice, file.body, kSheetScale);
    r.width = frame.width;
    r.height = frame.height;
    r.bytes = RgbaOf(frame);
    r.text = forge::SheetNoteText({*file.choice, kSheetScale});
  });
}

// The PNG the canvas made, with the note put in.
EMSCRIPTEN_KEEPALIVE PageResult* glyforge_sheet_with_note(const std::uint8_t* png, int size,
                                                          const char* note) {
  return Run([&](PageResult& r) {
    const std::string out = forge::WithSheetNote(Bytes(png, size), note);
    r.bytes.assign(out.begin(), out.end());
  });
}

// What a PNG the user chose says before it is decoded: its size (refused when far larger
// than any sheet, not a PNG, or a chunk claims more than the file holds) and, as the text,
// its note; width 0 when it has no note.
EMSCRIPTEN_KEEPALIVE PageResult* glyforge_sheet_look(const std::uint8_t* png, int size) {
  return Run([&](PageResult& r) {
    const std::string_view bytes = Bytes(png, size);
    const std::optional<forge::PngSize> picture = forge::PngHeaderSize(bytes);
    if (!picture) throw forge::Failure("is not a PNG picture");
    if (const std::optional<std::string> fault = forge::PngChunkFault(bytes))
      throw forge::Failure(fmt::format("is not a PNG picture that can be read ({})", *fault));
    if (std::uint64_t{picture->width} * picture->height > forge::kMostSheetPixels)
      throw forge::Failure(fmt::format("is {} x {} pixels, far larger than any sheet",
                                       picture->width, picture->height));
    const std::optional<std::string> note = forge::FindSheetNote(bytes);
    r.width = note ? 1 : 0;
    r.text = note.value_or("");
  });
}

// The sheet in `rgba` (width x height, as a canvas gives it; alpha is left out) read back
// with its note (null when it has none), any other colour the nearer kind when `nearest`
// (the choice the messages name `nearestName`): as the text the file's name, its bytes.
EMSCRIPTEN_KEEPALIVE PageResult* glyforge_sheet_import(const std::uint8_t* rgba, int width,
                                                       int height, const char* note, int nearest,
                                                       const char* nearestName) {
  return Run([&](PageResult& r) {
    if (width <= 0 || height <= 0 ||
        std::uint64_t(width) * std::uint64_t(height) > forge::kMostSheetPixels)
      throw forge::Failure("holds no picture of a sheet's size");
    pc::Frame picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
      picture.pixels[i] =
          std::uint32_t{rgba[4 * i]} << 16 | std::uint32_t{rgba[4 * i + 1]} << 8 | rgba[4 * i + 2];
    forge::ImportChoices choices;
    choices.nearest = nearest != 0;
    choices.nearestName = nearestName;
    const forge::ImportedSheet imported = forge::ImportSheet(
        picture, note ? std::optional<std::string_view>(note) : std::nullopt, choices);
    r.text = imported.name;
    r.bytes.assign(imported.bytes.begin(), imported.bytes.end());
  });
}

}  // extern "C"
