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

namespace {

// The page's folder, as main.cpp gives it to the programs.
constexpr std::string_view kFolder = "/disk";
constexpr int kSheetScale = 2;  // glyforge sheet's own

}  // namespace

// What one call gives the page: an error, or a text and bytes (with the picture's size when
// they are pixels). The page reads it by the accessors below and frees it.
struct SheetResult {
  std::string error;  // empty when the call did what it was asked
  std::string text;   // the note of a sheet; the name of a file read back
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;  // RGBA pixels of a sheet; a PNG; an image file's bytes
};

namespace {

template <typename Work>
SheetResult* Run(Work work) {
  auto result = std::make_unique<SheetResult>();
  try {
    work(*result);
  } catch (const std::exception& e) {
    *result = SheetResult{};
    result->error = e.what();
  }
  return result.release();  // the page frees it with glyforge_result_free
}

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

std::string_view Bytes(const std::uint8_t* data, int size) {
  return {reinterpret_cast<const char*>(data), static_cast<std::size_t>(size > 0 ? size : 0)};
}

}  // namespace

extern "C" {

// The sheet of the folder's file `name`, as glyforge sheet draws it: RGBA pixels and, as the
// text, the note the PNG carries. A damaged file is refused with what is wrong.
EMSCRIPTEN_KEEPALIVE SheetResult* glyforge_sheet_draw(const char* name) {
  return Run([name](SheetResult& r) {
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
EMSCRIPTEN_KEEPALIVE SheetResult* glyforge_sheet_with_note(const std::uint8_t* png, int size,
                                                           const char* note) {
  return Run([&](SheetResult& r) {
    const std::string out = forge::WithSheetNote(Bytes(png, size), note);
    r.bytes.assign(out.begin(), out.end());
  });
}

// What a PNG the user chose says before it is decoded: its size (refused when far larger
// than any sheet, not a PNG, or a chunk claims more than the file holds) and, as the text,
// its note; width 0 when it has no note.
EMSCRIPTEN_KEEPALIVE SheetResult* glyforge_sheet_look(const std::uint8_t* png, int size) {
  return Run([&](SheetResult& r) {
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
EMSCRIPTEN_KEEPALIVE SheetResult* glyforge_sheet_import(const std::uint8_t* rgba, int width,
                                                        int height, const char* note, int nearest,
                                                        const char* nearestName) {
  return Run([&](SheetResult& r) {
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

EMSCRIPTEN_KEEPALIVE const char* glyforge_result_error(const SheetResult* r) {
  return r->error.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* glyforge_result_text(const SheetResult* r) {
  return r->text.c_str();
}
EMSCRIPTEN_KEEPALIVE int glyforge_result_width(const SheetResult* r) { return r->width; }
EMSCRIPTEN_KEEPALIVE int glyforge_result_height(const SheetResult* r) { return r->height; }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* glyforge_result_bytes(const SheetResult* r) {
  return r->bytes.data();
}
EMSCRIPTEN_KEEPALIVE int glyforge_result_size(const SheetResult* r) {
  return static_cast<int>(r->bytes.size());
}
EMSCRIPTEN_KEEPALIVE void glyforge_result_free(SheetResult* r) {
  std::unique_ptr<SheetResult> freed(r);
}

}  // extern "C"
