// glyforge import's reader of sheets, on pictures a paint program may have made of a sheet.
// Either the input is a PNG file (decoded, then read as a sheet), or it edits the pixels of
// a small sheet (three bytes an edit: where, twice, and a colour from a table of the colours a
// sheet holds). Each sheet is read back or refused with a message; a sheet read back without
// --nearest draws exactly the picture it was read from. The first byte picks the path, whether
// the sheet keeps its note and whether --nearest is given.
#include <array>

#include "forge/forge.h"
#include "forge/sheet_chunks.h"
#include "forge/sheet_pixels.h"
#include "forge/sheet_png.h"
#include "fuzz_support.h"

namespace {

constexpr std::array<std::uint32_t, 8> kColours{0x000000, 0x0000AA, 0x00AA00, 0x00AAAA,
                                                0x202020, 0xC0C0C0, 0x123456, 0xFFFFFF};

struct Base {
  imagefile::NameContents choice;
  pc::Frame sheet;
  std::string note;
};

const Base& BaseSheet() {
  static const Base base = [] {
    Base b;
    b.choice = forge::ChoiceOfName("QBS80700.AGI");  // 9 characters in 3 layers
    const imagefile::FileLayout layout = *imagefile::LayoutOf(b.choice);
    std::vector<std::int16_t> body(layout.BodyWords(), 0);
    for (int layer = 0; layer < layout.layers; ++layer)
      for (int slot = 0; slot < layout.charCount; ++slot) {
        body[layout.SlotStart(layer, slot)] = 8;  // an 8 x 8 image, blank
        body[layout.SlotStart(layer, slot) + 1] = 8;
      }
    b.sheet = forge::DrawSheet(b.choice, body, 1);
    b.note = forge::SheetNoteText({b.choice, 1});
    return b;
  }();
  return base;
}

void Check(const pc::Frame& picture, std::optional<std::string_view> note, bool nearest) {
  forge::ImportChoices choices;
  choices.nearest = nearest;
  try {
    const forge::ImportedSheet imported = forge::ImportSheet(picture, note, choices);
    if (imported.bytes.size() != imagefile::LayoutOf(imported.choice)->FileBytes())
      fuzzing::Fault("a file of another size than its name promises");
    if (!nearest &&
        forge::DrawSheet(imported.choice, imported.body, imported.scale).pixels != picture.pixels)
      fuzzing::Fault("a sheet read back that does not draw the picture it was read from");
  } catch (const forge::Failure&) {
  } catch (const forge::Refusal&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool nearest = (data[0] & 1) != 0;
  if ((data[0] & 0x80) != 0) {
    const std::string_view png = fuzzing::AsText(data + 1, size - 1);
    // The web page looks at the chunks of any file the user chose before the browser
    // decodes it: the header's size and the note, with no decoder's checks before.
    const std::optional<forge::PngSize> header = forge::PngHeaderSize(png);
    const std::optional<std::string> note = forge::FindSheetNote(png);
    if (note && note->size() > png.size()) fuzzing::Fault("a note longer than the file");
    // A file whose chunks fit it loses only its text and profile chunks on the way to the
    // decoder.
    if (!forge::PngChunkFault(png) && forge::PngForDecoder(png).size() > png.size())
      fuzzing::Fault("a picture without its text longer than the file");
    if (header) {
      const std::string noted = forge::WithSheetNote(png, "scale 2\n");
      if (forge::FindSheetNote(noted) != "scale 2\n") fuzzing::Fault("a note put in and not found");
    }
    try {
      const forge::DecodedSheet decoded = forge::DecodeSheetPng(png);
      Check(decoded.frame, decoded.note, nearest);
    } catch (const forge::Failure&) {
    }
    return 0;
  }
  const Base& base = BaseSheet();
  pc::Frame picture = base.sheet;
  for (std::size_t i = 1; i + 2 < size; i += 3) {
    const std::size_t at =
        (static_cast<std::size_t>(data[i]) << 8 | data[i + 1]) * 7 % picture.pixels.size();
    picture.pixels[at] = kColours[data[i + 2] % kColours.size()];
  }
  const bool keepNote = (data[0] & 2) != 0;
  Check(picture, keepNote ? std::optional<std::string_view>(base.note) : std::nullopt, nearest);
  return 0;
}
