// The page's glyph editor, by glyforge's own code, as C functions: a file's bytes opened (its
// characters, their size and shapes, its layers' colours, the mode's pixel shape), a
// character given a shape in every layer, the file's bytes as edited, the programs' own
// font's shapes. The page keeps the history of changes and draws; the file's layout is here.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/cp437.h"
#include "forge/forge.h"
#include "forge/glyph_edit.h"
#include "forge/sheet_pixels.h"

// One file open in the editor; the page frees it with glyforge_edit_close.
struct EditSession {
  std::string error;  // why the file cannot be edited; empty when it can
  std::optional<forge::EditedFile> file;
  std::string info;                  // the file's facts, as JSON
  std::vector<std::uint8_t> shapes;  // every character's shape, slot after slot
  std::vector<std::uint8_t> font;    // the same in the programs' own font, once asked for
  std::string saved;                 // the file's bytes, as last asked for
};

namespace {

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) {
      out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
      continue;
    }
    out += c;
  }
  return out + '"';
}

std::string InfoOf(const forge::EditedFile& file) {
  // Each character by its number and as it is drawn, in Unicode: the page shows it and finds
  // it again by the character typed.
  std::string values;
  std::string shown;
  for (const std::uint8_t v : file.values) {
    values += fmt::format("{}{}", values.empty() ? "" : ",", v);
    shown += fmt::format("{}{}", shown.empty() ? "" : ",",
                         Quoted(base::Cp437ToUtf8(std::string(1, static_cast<char>(v)))));
  }
  std::string layers;
  for (std::size_t i = 0; i < file.layerColours.size(); ++i)
    layers += fmt::format("{}{{\"colour\":{},\"rgb\":\"#{:06X}\",\"label\":{}}}", i == 0 ? "" : ",",
                          file.layerColours[i], file.layerRgb[i] & 0xFFFFFF,
                          Quoted(forge::LayerLabel(file.layerColours[i])));
  return fmt::format(
      "{{\"name\":{},\"mode\":{},\"width\":{},\"height\":{},\"aspect\":{},\"values\":[{}],"
      "\"shown\":[{}],\"layers\":[{}]}}",
      Quoted(file.name), Quoted(forge::ModeWords(*imagefile::FindMode(file.choice.modeCode))),
      file.width, file.height, file.pixelAspect, values, shown, layers);
}

}  // namespace

extern "C" {

// The file `name` with these bytes opened for editing; glyforge_edit_error says why not.
EMSCRIPTEN_KEEPALIVE EditSession* glyforge_edit_open(const char* name, const std::uint8_t* bytes,
                                                     int size) {
  auto session = std::make_unique<EditSession>();
  try {
    session->file =
        forge::OpenForEdit(name, std::string_view(reinterpret_cast<const char*>(bytes),
                                                  static_cast<std::size_t>(size > 0 ? size : 0)));
    session->info = InfoOf(*session->file);
    for (int slot = 0; slot < session->file->layout.charCount; ++slot) {
      const forge::Shape shape = forge::ShapeOf(*session->file, slot);
      session->shapes.insert(session->shapes.end(), shape.begin(), shape.end());
    }
  } catch (const std::exception& e) {
    session->file.reset();
    session->error = e.what();
  }
  return session.release();
}

EMSCRIPTEN_KEEPALIVE const char* glyforge_edit_error(const EditSession* s) {
  return s->error.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* glyforge_edit_info(const EditSession* s) {
  return s->info.c_str();
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* glyforge_edit_shapes(const EditSession* s) {
  return s->shapes.data();
}

// Slot `slot` given the shape at `shape` (width x height bytes) in every layer; 0 when done.
EMSCRIPTEN_KEEPALIVE int glyforge_edit_set(EditSession* s, int slot, const std::uint8_t* shape) {
  if (!s->file) return 1;
  try {
    const std::size_t size =
        static_cast<std::size_t>(s->file->width) * static_cast<std::size_t>(s->file->height);
    forge::SetShape(*s->file, slot, std::span<const std::uint8_t>(shape, size));
  } catch (const std::exception&) {
    return 1;
  }
  return 0;
}

// The file's bytes as edited, valid until the next call; glyforge_edit_saved_size their number.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* glyforge_edit_saved(EditSession* s) {
  s->saved = s->file ? forge::FileBytes(*s->file) : std::string();
  return reinterpret_cast<const std::uint8_t*>(s->saved.data());
}
EMSCRIPTEN_KEEPALIVE int glyforge_edit_saved_size(const EditSession* s) {
  return static_cast<int>(s->saved.size());
}

// Every character's shape in the programs' own font, as glyforge_edit_shapes lays them out.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* glyforge_edit_font(EditSession* s) {
  if (!s->file) return nullptr;
  if (s->font.empty()) {
    try {
      for (const forge::Shape& shape : forge::FontShapes(s->file->choice))
        s->font.insert(s->font.end(), shape.begin(), shape.end());
    } catch (const std::exception&) {
      s->font.clear();
      return nullptr;
    }
  }
  return s->font.data();
}

EMSCRIPTEN_KEEPALIVE void glyforge_edit_close(EditSession* s) {
  std::unique_ptr<EditSession> closed(s);
}

}  // extern "C"
