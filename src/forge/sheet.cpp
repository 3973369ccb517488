// glyforge sheet: a PNG of every image in a file (drawn by sheet_draw.cpp), with a note of
// the file's choice and the scale in a text chunk, for import.
#include <fmt/format.h>

#include "forge/forge.h"
#include "forge/sheet_pixels.h"
#include "forge/sheet_png.h"
#include "pc/display/adapters.h"

namespace forge {

int RunSheet(const SheetRequest& request, Streams io) {
  RefuseOverSource(request.output, request.file);
  // PNG bytes shown as text garble a terminal, and nobody asked to see them there.
  if (request.output == "-" && io.outIsTerminal)
    throw Failure(
        "standard output is a terminal: the picture is not written there (give -o "
        "FILE.png, or send it into a pipe or a file)");
  const LoadedFile file = SoundImageFile(request.file);
  const pc::Frame frame = DrawSheet(*file.choice, file.body, request.scale);
  WriteResult(request.output,
              EncodeSheetPng(frame, SheetNoteText(SheetNote{*file.choice, request.scale})), io);
  if (io.verbose) {
    // The pixel's shape as drawn, beside the 4:3 shape it stands for.
    const imagefile::ModeEntry& mode = *imagefile::FindMode(file.choice->modeCode);
    const pc::ModeTraits& screen = *pc::FindScreenMode(mode.screen);
    const SheetLayout s = LayoutSheet(mode, *imagefile::LayoutOf(*file.choice), request.scale);
    const double tall = s.pixelWidth * (3.0 * screen.width) / (4.0 * screen.height);
    io.err << fmt::format(
        "glyforge: wrote {} ({} x {} pixels; a screen pixel is {} x {}, a 4:3 "
        "screen would make it {} x {:.2f})\n",
        Escaped(request.output.string()), frame.width, frame.height, s.pixelWidth, s.pixelHeight,
        s.pixelWidth, tall);
  }
  return kDone;
}

}  // namespace forge
