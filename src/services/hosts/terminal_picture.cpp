// chafa turns the rendered frame into what a terminal can show. One canvas is kept while the
// area and the pixel mode stay the same.
#include "services/hosts/terminal_picture.h"

#include <algorithm>
#include <vector>

#include <chafa.h>

extern char** environ;

namespace services {
namespace {

// The PC's screen is 4:3 in every mode, whatever its pixel count; the picture keeps that shape
// in terminal cells of the shape the terminal reports.
constexpr double kScreenAspect = 4.0 / 3.0;

ChafaPixelMode ChafaMode(PixelMode mode) {
  switch (mode) {
    case PixelMode::Sixel: return CHAFA_PIXEL_MODE_SIXELS;
    case PixelMode::Kitty: return CHAFA_PIXEL_MODE_KITTY;
    case PixelMode::Symbols: break;
  }
  return CHAFA_PIXEL_MODE_SYMBOLS;
}

}  // namespace

PictureArea FitPicture(int rows, int columns, int cellWidth, int cellHeight, PixelMode mode) {
  const int usableRows = mode == PixelMode::Symbols ? rows : std::max(1, rows - 1);
  const double cellAspect = static_cast<double>(std::max(1, cellHeight)) / std::max(1, cellWidth);
  // Fill the height, unless the width runs out first.
  int pictureRows = usableRows;
  int pictureColumns = static_cast<int>(pictureRows * cellAspect * kScreenAspect + 0.5);
  if (pictureColumns > columns) {
    pictureColumns = columns;
    pictureRows = std::max(1, static_cast<int>(columns / (cellAspect * kScreenAspect) + 0.5));
    pictureRows = std::min(pictureRows, usableRows);
  }
  pictureColumns = std::max(1, pictureColumns);
  return PictureArea{(usableRows - pictureRows) / 2, (columns - pictureColumns) / 2, pictureRows,
                     pictureColumns};
}

struct PicturePainter::Chafa {
  ChafaSymbolMap* symbols = nullptr;
  ChafaTermInfo* termInfo = nullptr;
  ChafaCanvas* canvas = nullptr;
  // What the canvas was made for.
  int columns = 0, rows = 0, cellWidth = 0, cellHeight = 0;
  PixelMode mode = PixelMode::Symbols;
  std::vector<std::uint8_t> rgb;  // the frame as 3 bytes a pixel

  Chafa() {
    symbols = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK |
                                                                       CHAFA_SYMBOL_TAG_SPACE));
    // The terminal's own sequences, with chafa's general ones for whatever it lacks (the
    // image sequences: whether the terminal shows images is asked of the terminal itself).
    ChafaTermDb* db = chafa_term_db_get_default();
    termInfo = chafa_term_db_detect(db, environ);
    ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(db);
    chafa_term_info_supplement(termInfo, fallback);
    chafa_term_info_unref(fallback);
  }
  ~Chafa() {
    if (canvas != nullptr) chafa_canvas_unref(canvas);
    chafa_term_info_unref(termInfo);
    chafa_symbol_map_unref(symbols);
  }
  Chafa(const Chafa&) = delete;
  Chafa& operator=(const Chafa&) = delete;

  ChafaCanvas* CanvasFor(int wantColumns, int wantRows, int wantCellWidth, int wantCellHeight,
                         PixelMode wantMode) {
    if (canvas != nullptr && columns == wantColumns && rows == wantRows &&
        cellWidth == wantCellWidth && cellHeight == wantCellHeight && mode == wantMode) {
      return canvas;
    }
    if (canvas != nullptr) chafa_canvas_unref(canvas);
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, wantColumns, wantRows);
    chafa_canvas_config_set_cell_geometry(config, wantCellWidth, wantCellHeight);
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_pixel_mode(config, ChafaMode(wantMode));
    chafa_canvas_config_set_symbol_map(config, symbols);
    // The picture has few colours and hard edges: take the cell's colours, not averages.
    chafa_canvas_config_set_color_extractor(config, CHAFA_COLOR_EXTRACTOR_MEDIAN);
    canvas = chafa_canvas_new(config);
    chafa_canvas_config_unref(config);
    columns = wantColumns;
    rows = wantRows;
    cellWidth = wantCellWidth;
    cellHeight = wantCellHeight;
    mode = wantMode;
    return canvas;
  }

  void Draw(ChafaCanvas* target, const Frame& frame) {
    rgb.resize(frame.pixels.size() * 3);
    std::uint8_t* out = rgb.data();
    for (const std::uint32_t p : frame.pixels) {
      *out++ = static_cast<std::uint8_t>(p >> 16);
      *out++ = static_cast<std::uint8_t>(p >> 8);
      *out++ = static_cast<std::uint8_t>(p);
    }
    chafa_canvas_draw_all_pixels(target, CHAFA_PIXEL_RGB8, rgb.data(), frame.width, frame.height,
                                 frame.width * 3);
  }
};

PicturePainter::PicturePainter() : chafa_(std::make_unique<Chafa>()) {}
PicturePainter::~PicturePainter() = default;

void PicturePainter::Symbols(const Frame& frame, int rows, int columns, CellGrid& out) {
  out.rows = rows;
  out.columns = columns;
  out.cells.resize(static_cast<std::size_t>(rows * columns));
  if (rows <= 0 || columns <= 0 || frame.pixels.empty()) return;
  ChafaCanvas* canvas = chafa_->CanvasFor(columns, rows, 8, 16, PixelMode::Symbols);
  chafa_->Draw(canvas, frame);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      gint fg = 0;
      gint bg = 0;
      chafa_canvas_get_colors_at(canvas, c, r, &fg, &bg);
      TermCell& cell = out.cells[static_cast<std::size_t>(r * columns + c)];
      cell.ch = static_cast<char32_t>(chafa_canvas_get_char_at(canvas, c, r));
      cell.fg = static_cast<std::uint32_t>(std::max(fg, 0)) & 0xFFFFFFU;
      cell.bg = static_cast<std::uint32_t>(std::max(bg, 0)) & 0xFFFFFFU;
    }
  }
}

std::string PicturePainter::Image(const Frame& frame, const PictureArea& area, int cellWidth,
                                  int cellHeight, PixelMode mode) {
  if (area.rows <= 0 || area.columns <= 0 || frame.pixels.empty()) return {};
  ChafaCanvas* canvas = chafa_->CanvasFor(area.columns, area.rows, cellWidth, cellHeight, mode);
  chafa_->Draw(canvas, frame);
  GString* printed = chafa_canvas_print(canvas, chafa_->termInfo);
  std::string text(printed->str, printed->len);
  g_string_free(printed, TRUE);
  return text;
}

}  // namespace services
