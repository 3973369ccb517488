// Graphics screens in a terminal, drawn by chafa: as coloured block symbols in cells, or as
// a sixel or kitty image where the terminal shows pixels.
#pragma once

#include <memory>
#include <string>

#include "services/hosts/terminal_cells.h"
#include "services/render.h"

namespace services {

enum class PixelMode { Symbols, Sixel, Kitty };

// Where a picture goes, in terminal cells (0-based).
struct PictureArea {
  int top = 0;
  int left = 0;
  int rows = 0;
  int columns = 0;
  constexpr bool operator==(const PictureArea&) const = default;
};

// The largest area of a terminal of `rows` x `columns` cells, each `cellWidth` x `cellHeight`
// pixels, that shows a 4:3 picture, centred. Pixel images keep off the last row, so that
// drawing one never scrolls the terminal.
PictureArea FitPicture(int rows, int columns, int cellWidth, int cellHeight, PixelMode mode);

class PicturePainter {
 public:
  PicturePainter();
  ~PicturePainter();
  PicturePainter(const PicturePainter&) = delete;
  PicturePainter& operator=(const PicturePainter&) = delete;

  // The frame as block symbols, one cell per cell of the area.
  void Symbols(const Frame& frame, int rows, int columns, CellGrid& out);
  // The frame as one sixel or kitty image filling the area (the cursor must be at its
  // top-left cell); cells are cellWidth x cellHeight pixels.
  std::string Image(const Frame& frame, const PictureArea& area, int cellWidth, int cellHeight,
                    PixelMode mode);

 private:
  struct Chafa;
  std::unique_ptr<Chafa> chafa_;
};

}  // namespace services
