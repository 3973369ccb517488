// glyforge sheet: a PNG of every image in a file (drawn by sheet_draw.cpp), with a note of
// the file's choice and the scale in a text chunk, for import.
#include <fmt/format.h>

#include "forge/forge.h"
#include "forge/sheet_pixels.h"
#include "forge/sheet_png.h"

namespace forge {

int RunSheet(const SheetRequest& request, Streams io) {
  const LoadedFile file = SoundImageFile(request.file);
  const services::Frame frame = DrawSheet(*file.choice, file.body, request.scale);
  WriteResult(request.output,
              EncodeSheetPng(frame, SheetNoteText(SheetNote{*file.choice, request.scale})), io);
  if (io.verbose)
    io.err << fmt::format("glyforge: wrote {} ({} x {} pixels; a screen pixel is {} x {}, a 4:3 "
                          "screen would make it {} x {:.2f})\n",
                          Escaped(request.output.string()), frame.width, frame.height,
                          s.pixelWidth, s.pixelHeight, s.pixelWidth,
                          s.pixelWidth * PixelAspect(*services::FindScreenMode(mode.screen)));
  return kDone;
}

}  // namespace forge
