// Graphics screens in a terminal, drawn by chafa: as coloured block symbols in cells, or as
// a sixel, kitty or iTerm2 inline image where the terminal shows pixels.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/terminal/private/terminal_cells.h"
#include "pc/display/render.h"

namespace hosts::terminal {

// How pictures reach the terminal: block symbols, or images in one of three protocols
// (sixel, kitty's, iTerm2's inline images).
enum class PixelMode { Symbols, Sixel, Kitty, Iterm2 };

// Where a picture goes, in terminal cells (0-based).
struct PictureArea {
  int top = 0;
  int left = 0;
  int rows = 0;
  int columns = 0;
  // The picture's size in pixels from the area's top-left, when it fills less than the
  // area's cells (a whole-step scale; the rest is black); 0: it fills them.
  int pixelWidth = 0;
  int pixelHeight = 0;
  constexpr bool operator==(const PictureArea&) const = default;
};

// The largest area of a terminal of `rows` x `columns` cells, each `cellWidth` x `cellHeight`
// pixels, that shows a 4:3 picture, centred. Pixel images keep off the last row, so that
// drawing one never scrolls the terminal.
//
// Given the frame's size, a pixel image keeps the frame's pixels whole where the terminal
// has room: the frame scaled by the largest whole step that keeps 4:3 (pixelWidth and
// pixelHeight say the picture's size); failing that at its own width, stretched down only
// as far as the terminal's height allows (a 640 x 350 screen in 384 pixels: 640 x 384); only
// a terminal narrower or lower than the frame gets the largest 4:3 picture scaled down.
PictureArea FitPicture(int rows, int columns, int cellWidth, int cellHeight, PixelMode mode,
                       int frameWidth = 0, int frameHeight = 0);

// A rectangle of cells of a picture area, 0-based and inclusive.
struct CellBox {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  constexpr bool operator==(const CellBox&) const = default;
};

// The cells of a `rows` x `columns` area whose picture differs between two frames of the
// same size (as one rectangle covering them all), or nullopt when nothing differs.
std::optional<CellBox> ChangedCells(const pc::Frame& before, const pc::Frame& after, int rows,
                                    int columns);
// The same for a pixel image in `area` (of its pixel size) with cells of cellWidth x
// cellHeight pixels.
std::optional<CellBox> ChangedCells(const pc::Frame& before, const pc::Frame& after,
                                    const PictureArea& area, int cellWidth, int cellHeight);

// The largest sixel image a terminal shows, and the colour registers it has, as it answers
// XTSMGRAPHICS. A terminal that does not answer gets images of at most 1000 x 1000 pixels
// (xterm's default limit, past which it drops the image whole) in 256 registers.
struct SixelLimits {
  int width = 1000;
  int height = 1000;
  int registers = 256;
  constexpr bool operator==(const SixelLimits&) const = default;
};

// A piece of a pixel image: the bytes to write with the cursor at (row, column) of the
// terminal, 0-based.
struct ImagePiece {
  int row = 0;
  int column = 0;
  std::string bytes;
  bool whole = false;  // the whole picture, not the cells that changed
};

class PicturePainter {
 public:
  PicturePainter();
  ~PicturePainter();
  PicturePainter(const PicturePainter&) = delete;
  PicturePainter& operator=(const PicturePainter&) = delete;

  // The frame as block symbols, one cell per cell of the area (after the first frame of a
  // size, only the cells whose pixels changed are worked out again).
  void Symbols(const pc::Frame& frame, int rows, int columns, CellGrid& out);
  // The frame as one image filling the area (the cursor must be at its top-left cell);
  // cells are cellWidth x cellHeight pixels.
  std::string Image(const pc::Frame& frame, const PictureArea& area, int cellWidth, int cellHeight,
                    PixelMode mode);
  // What brings the terminal from the last picture given here to this one: the whole image
  // the first time, after Forget, or when the area, cells or mode change; otherwise, with
  // sixels and inline images, only the cells that changed (nothing when none did), drawn
  // over the last. A kitty image is always whole: each replaces the last. Sixels come in
  // tiles of whole cells that each fit the terminal's limits.
  std::vector<ImagePiece> ImageUpdate(const pc::Frame& frame, const PictureArea& area,
                                      int cellWidth, int cellHeight, PixelMode mode);
  // The limits of the terminal's sixel images (the next picture is sent whole).
  void SetSixelLimits(const SixelLimits& limits);
  // The terminal no longer shows the last picture (it was cleared or resized).
  void Forget();

 private:
  struct Chafa;
  std::unique_ptr<Chafa> chafa_;
};

}  // namespace hosts::terminal
