// chafa turns the rendered frame into what a terminal can show. After the first picture only
// the cells that changed are drawn again: as symbols, or as a sixel or inline image of those
// cells.
#include "hosts/terminal/private/terminal_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <chafa.h>

#include "hosts/terminal/private/inline_image.h"
#include "hosts/terminal/private/sixel.h"

extern char** environ;

namespace hosts::terminal {
namespace {

// The PC's screen is 4:3 in every mode, whatever its pixel count; the picture keeps that shape
// in terminal cells of the shape the terminal reports.
constexpr double kScreenAspect = 4.0 / 3.0;

std::uint8_t* PutRgb(std::uint8_t* out, std::uint32_t pixel) {
  *out++ = static_cast<std::uint8_t>(pixel >> 16);
  *out++ = static_cast<std::uint8_t>(pixel >> 8);
  *out++ = static_cast<std::uint8_t>(pixel);
  return out;
}

// Pieces larger than this share of the area are sent as the whole image instead.
constexpr double kLargestPiece = 0.5;
constexpr std::size_t kCanvasesKept = 16;

ChafaPixelMode ChafaMode(PixelMode mode) {
  switch (mode) {
    case PixelMode::Sixel: return CHAFA_PIXEL_MODE_SIXELS;
    case PixelMode::Kitty: return CHAFA_PIXEL_MODE_KITTY;
    case PixelMode::Iterm2: return CHAFA_PIXEL_MODE_ITERM2;
    case PixelMode::Symbols: break;
  }
  return CHAFA_PIXEL_MODE_SYMBOLS;
}

// The colour of frame pixels [x0, x1) x [y0, y1): the pixel itself, black for none, or the
// average of several (their channels to sixteenths where they differ).
std::uint32_t Average(const pc::Frame& frame, int x0, int x1, int y0, int y1) {
  if (x1 <= x0 || y1 <= y0) return 0;
  const auto pixel = [&](int x, int y) {
    return frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                        static_cast<std::size_t>(x)];
  };
  const std::uint32_t first = pixel(x0, y0);
  if (x1 - x0 == 1 && y1 - y0 == 1) return first;
  std::array<std::uint32_t, 3> sum{};
  bool same = true;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = pixel(x, y);
      same = same && p == first;
      sum[0] += p >> 16;
      sum[1] += (p >> 8) & 0xFFU;
      sum[2] += p & 0xFFU;
    }
  }
  if (same) return first;
  const auto count = static_cast<std::uint32_t>((x1 - x0) * (y1 - y0));
  std::uint32_t rgb = 0;
  for (const std::uint32_t channel : sum) {
    const std::uint32_t sixteenths = (channel * 15 + count * 255 / 2) / (count * 255);  // 0-15
    rgb = (rgb << 8) | (sixteenths * 17);
  }
  return rgb;
}

}  // namespace

PictureArea FitPicture(int rows, int columns, int cellWidth, int cellHeight, PixelMode mode,
                       int frameWidth, int frameHeight) {
  const int usableRows = mode == PixelMode::Symbols ? rows : std::max(1, rows - 1);
  if (mode != PixelMode::Symbols && frameWidth > 0 && frameHeight > 0 && cellWidth > 0 &&
      cellHeight > 0) {
    const int roomWidth = columns * cellWidth;
    const int roomHeight = usableRows * cellHeight;
    const auto fourByThree = [&](int width) { return static_cast<int>(std::lround(width * 0.75)); };
    int width = 0;
    int height = 0;
    for (int step = roomWidth / frameWidth; step >= 1 && width == 0; --step) {
      if (fourByThree(frameWidth * step) <= roomHeight) {
        width = frameWidth * step;
        height = fourByThree(width);
      }
    }
    if (width == 0 && frameWidth <= roomWidth && frameHeight <= roomHeight) {
      width = frameWidth;
      height = std::min(roomHeight, std::max(frameHeight, fourByThree(frameWidth)));
    }
    if (width > 0) {
      const int pictureColumns = (width + cellWidth - 1) / cellWidth;
      const int pictureRows = (height + cellHeight - 1) / cellHeight;
      return PictureArea{(usableRows - pictureRows) / 2,
                         (columns - pictureColumns) / 2,
                         pictureRows,
                         pictureColumns,
                         width,
                         height};
    }
  }
  const double cellAspect = static_cast<double>(std::max(1, cellHeight)) / std::max(1, cellWidth);
  // Fill the height, unless the width runs out first.
  int pictureRows = usableRows;
  int pictureColumns = static_cast<int>(std::lround(pictureRows * cellAspect * kScreenAspect));
  if (pictureColumns > columns) {
    pictureColumns = columns;
    pictureRows =
        std::max(1, static_cast<int>(std::lround(columns / (cellAspect * kScreenAspect))));
    pictureRows = std::min(pictureRows, usableRows);
  }
  pictureColumns = std::max(1, pictureColumns);
  return PictureArea{std::max(0, (usableRows - pictureRows) / 2),
                     std::max(0, (columns - pictureColumns) / 2), pictureRows, pictureColumns};
}

struct PicturePainter::Chafa {
  ChafaSymbolMap* symbols = nullptr;
  ChafaTermInfo* termInfo = nullptr;
  // The canvases of the last few shapes: pieces of a sweep come in a handful of sizes, and a
  // new canvas costs more than drawing a small one.
  struct CanvasShape {
    int columns = 0, rows = 0, cellWidth = 0, cellHeight = 0;
    PixelMode mode = PixelMode::Symbols;
    constexpr bool operator==(const CanvasShape&) const = default;
  };
  struct CanvasUnref {
    void operator()(ChafaCanvas* canvas) const { chafa_canvas_unref(canvas); }
  };
  using CanvasPointer = std::unique_ptr<ChafaCanvas, CanvasUnref>;
  std::vector<std::pair<CanvasShape, CanvasPointer>> canvases;
  std::vector<std::uint8_t> rgb;  // what chafa is given, 3 bytes a pixel

  Chafa() {
    // One thread: the pictures of a waiting program are small pieces, for which waking
    // chafa's helper threads costs several times the work (the setting is chafa's own,
    // for the whole process).
    chafa_set_n_threads(1);
    symbols = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(
        symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
    // The terminal's own sequences, with chafa's general ones for whatever it lacks (the
    // image sequences: whether the terminal shows images is asked of the terminal itself).
    ChafaTermDb* db = chafa_term_db_get_default();
    termInfo = chafa_term_db_detect(db, environ);
    ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(db);
    chafa_term_info_supplement(termInfo, fallback);
    chafa_term_info_unref(fallback);
  }
  ~Chafa() {
    canvases.clear();
    chafa_term_info_unref(termInfo);
    chafa_symbol_map_unref(symbols);
  }
  Chafa(const Chafa&) = delete;
  Chafa& operator=(const Chafa&) = delete;

  ChafaCanvas* CanvasFor(int wantColumns, int wantRows, int wantCellWidth, int wantCellHeight,
                         PixelMode wantMode) {
    const CanvasShape shape{wantColumns, wantRows, wantCellWidth, wantCellHeight, wantMode};
    for (const auto& [kept, canvas] : canvases) {
      if (kept == shape) return canvas.get();
    }
    if (canvases.size() >= kCanvasesKept) canvases.erase(canvases.begin());
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, wantColumns, wantRows);
    chafa_canvas_config_set_cell_geometry(config, wantCellWidth, wantCellHeight);
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_pixel_mode(config, ChafaMode(wantMode));
    chafa_canvas_config_set_symbol_map(config, symbols);
    // The picture has few colours and hard edges: take the cell's colours, not averages.
    chafa_canvas_config_set_color_extractor(config, CHAFA_COLOR_EXTRACTOR_MEDIAN);
    canvases.emplace_back(shape, CanvasPointer(chafa_canvas_new(config)));
    chafa_canvas_config_unref(config);
    return canvases.back().second.get();
  }

  // The cells `box` of `cells` (the whole frame in symbols) from the frame's pixels under
  // them. chafa scales those to the symbols' cells, smoothing across cell edges, so it is
  // given a margin of one cell around the box and only the box is taken from it.
  void DrawSymbols(const pc::Frame& frame, const CellBox& box, CellGrid& cells) {
    const CellBox drawn{std::max(0, box.top - 1), std::max(0, box.left - 1),
                        std::min(cells.rows - 1, box.bottom + 1),
                        std::min(cells.columns - 1, box.right + 1)};
    const int x0 = drawn.left * frame.width / cells.columns;
    const int x1 = (drawn.right + 1) * frame.width / cells.columns;
    const int y0 = drawn.top * frame.height / cells.rows;
    const int y1 = (drawn.bottom + 1) * frame.height / cells.rows;
    rgb.resize(static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(y1 - y0) * 3);
    std::uint8_t* out = rgb.data();
    for (int y = y0; y < y1; ++y) {
      const std::uint32_t* row =
          frame.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width);
      for (int x = x0; x < x1; ++x) out = PutRgb(out, row[x]);
    }
    ChafaCanvas* target = CanvasFor(drawn.right - drawn.left + 1, drawn.bottom - drawn.top + 1, 8,
                                    16, PixelMode::Symbols);
    chafa_canvas_draw_all_pixels(target, CHAFA_PIXEL_RGB8, rgb.data(), x1 - x0, y1 - y0,
                                 (x1 - x0) * 3);
    for (int r = box.top; r <= box.bottom; ++r) {
      for (int c = box.left; c <= box.right; ++c) {
        gint fg = 0;
        gint bg = 0;
        chafa_canvas_get_colors_at(target, c - drawn.left, r - drawn.top, &fg, &bg);
        TermCell& cell =
            cells.cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(cells.columns) +
                        static_cast<std::size_t>(c)];
        cell.ch =
            static_cast<char32_t>(chafa_canvas_get_char_at(target, c - drawn.left, r - drawn.top));
        cell.fg = static_cast<std::uint32_t>(std::max(fg, 0)) & 0xFFFFFFU;
        cell.bg = static_cast<std::uint32_t>(std::max(bg, 0)) & 0xFFFFFFU;
      }
    }
  }

  // The cells `box` of an image of the frame in `area`, as an image of its own. The frame
  // is scaled here, so that a piece is pixel for pixel what the whole image shows in those
  // cells: up by nearest neighbour, down by averaging the frame's pixels under each of the
  // image's (the average's channels to sixteenths, which keeps the colours few), so that
  // thin strokes of text thin out instead of dropping away. Beyond the picture's pixels
  // (a whole-step scale short of the cells) the image is black. Sixels and inline images
  // are our own (exact colours); kitty images chafa's.
  std::string PrintCells(const pc::Frame& frame, const PictureArea& area, int cellWidth,
                         int cellHeight, const CellBox& box, PixelMode wantMode) {
    const int width = (box.right - box.left + 1) * cellWidth;
    const int height = (box.bottom - box.top + 1) * cellHeight;
    const int pictureWidth = area.pixelWidth > 0 ? area.pixelWidth : area.columns * cellWidth;
    const int pictureHeight = area.pixelHeight > 0 ? area.pixelHeight : area.rows * cellHeight;
    // The frame's pixels [first, end) under each of the piece's columns (or rows), or none
    // beyond the picture.
    const auto spans = [](std::vector<std::pair<int, int>>& out, int start, int count, int picture,
                          int source) {
      out.resize(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i) {
        const std::int64_t at = start + i;
        if (at >= picture) {
          out[static_cast<std::size_t>(i)] = {0, 0};
          continue;
        }
        const auto first = static_cast<int>(at * source / picture);
        // Scaled down, every frame pixel a piece of this one covers: none is left out.
        const auto end =
            static_cast<int>(source > picture ? ((at + 1) * source + picture - 1) / picture
                                              : (at + 1) * source / picture);
        out[static_cast<std::size_t>(i)] = {first, std::max(first + 1, end)};
      }
    };
    spans(columnSpans, box.left * cellWidth, width, pictureWidth, frame.width);
    spans(rowSpans, box.top * cellHeight, height, pictureHeight, frame.height);
    crop.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::uint32_t* out = crop.data();
    for (const auto& [y0, y1] : rowSpans) {
      for (const auto& [x0, x1] : columnSpans) *out++ = Average(frame, x0, x1, y0, y1);
    }
    if (wantMode == PixelMode::Sixel) return EncodeSixel(crop, width, height, limits.registers);
    if (wantMode == PixelMode::Iterm2) {
      return EncodeInlineImage(crop, width, height, box.right - box.left + 1,
                               box.bottom - box.top + 1);
    }
    rgb.resize(crop.size() * 3);
    std::uint8_t* bytes = rgb.data();
    for (const std::uint32_t p : crop) bytes = PutRgb(bytes, p);
    ChafaCanvas* target = CanvasFor(box.right - box.left + 1, box.bottom - box.top + 1, cellWidth,
                                    cellHeight, wantMode);
    chafa_canvas_draw_all_pixels(target, CHAFA_PIXEL_RGB8, rgb.data(), width, height, width * 3);
    GString* printed = chafa_canvas_print(target, termInfo);
    std::string text(printed->str, printed->len);
    g_string_free(printed, TRUE);
    return text;
  }

  SixelLimits limits;
  // The last image sent whole or in pieces, and what it was sent for.
  pc::Frame shown;
  PictureArea shownArea;
  int shownCellWidth = 0;
  int shownCellHeight = 0;
  PixelMode shownMode = PixelMode::Symbols;
  std::vector<std::pair<int, int>> columnSpans;  // the frame's pixels under a piece's columns
  std::vector<std::pair<int, int>> rowSpans;     // and rows
  std::vector<std::uint32_t> crop;               // a piece's pixels
  // The last frame drawn in symbols, and those symbols.
  pc::Frame symbolsFrame;
  CellGrid symbolCells;
};

PicturePainter::PicturePainter() : chafa_(std::make_unique<Chafa>()) {}
PicturePainter::~PicturePainter() = default;

void PicturePainter::Symbols(const pc::Frame& frame, int rows, int columns, CellGrid& out) {
  Chafa& c = *chafa_;
  CellGrid& cells = c.symbolCells;
  if (rows <= 0 || columns <= 0 || frame.pixels.empty()) {
    out.rows = rows;
    out.columns = columns;
    out.cells.assign(static_cast<std::size_t>(std::max(0, rows * columns)), TermCell{});
    return;
  }
  const bool same = cells.rows == rows && cells.columns == columns &&
                    c.symbolsFrame.width == frame.width && c.symbolsFrame.height == frame.height;
  std::optional<CellBox> box = CellBox{0, 0, rows - 1, columns - 1};
  if (same) box = ChangedCells(c.symbolsFrame, frame, rows, columns);
  if (box) {
    if ((box->bottom - box->top + 1) * (box->right - box->left + 1) >
        kLargestPiece * rows * columns) {
      box = CellBox{0, 0, rows - 1, columns - 1};
    }
    cells.rows = rows;
    cells.columns = columns;
    cells.cells.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    c.DrawSymbols(frame, *box, cells);
    c.symbolsFrame = frame;
  }
  out = cells;
}

std::string PicturePainter::Image(const pc::Frame& frame, const PictureArea& area, int cellWidth,
                                  int cellHeight, PixelMode mode) {
  if (area.rows <= 0 || area.columns <= 0 || frame.pixels.empty()) return {};
  return chafa_->PrintCells(frame, area, cellWidth, cellHeight,
                            CellBox{0, 0, area.rows - 1, area.columns - 1}, mode);
}

namespace {

// `count` cells cut into the fewest runs of at most `most` cells, as even as can be.
std::vector<std::pair<int, int>> EvenRuns(int first, int count, int most) {
  const int runs = (count + std::max(1, most) - 1) / std::max(1, most);
  std::vector<std::pair<int, int>> out;  // first and last cell of each
  out.reserve(static_cast<std::size_t>(std::max(0, runs)));
  for (int k = 0; k < runs; ++k) {
    out.emplace_back(first + k * count / runs, first + (k + 1) * count / runs - 1);
  }
  return out;
}

// The cells `box` as tiles of whole cells whose pixels each fit the sixel limits (a tile is
// at least one cell, however small the limits).
std::vector<CellBox> SixelTiles(const CellBox& box, int cellWidth, int cellHeight,
                                const SixelLimits& limits) {
  std::vector<CellBox> tiles;
  for (const auto& [top, bottom] :
       EvenRuns(box.top, box.bottom - box.top + 1, limits.height / std::max(1, cellHeight))) {
    for (const auto& [left, right] :
         EvenRuns(box.left, box.right - box.left + 1, limits.width / std::max(1, cellWidth))) {
      tiles.push_back({top, left, bottom, right});
    }
  }
  return tiles;
}

}  // namespace

std::vector<ImagePiece> PicturePainter::ImageUpdate(const pc::Frame& frame, const PictureArea& area,
                                                    int cellWidth, int cellHeight, PixelMode mode) {
  Chafa& c = *chafa_;
  const bool sameImage = !c.shown.pixels.empty() && c.shownArea == area &&
                         c.shownCellWidth == cellWidth && c.shownCellHeight == cellHeight &&
                         c.shownMode == mode && c.shown.width == frame.width &&
                         c.shown.height == frame.height;
  std::vector<ImagePiece> pieces;
  if (area.rows <= 0 || area.columns <= 0 || frame.pixels.empty()) return pieces;
  std::optional<CellBox> box = CellBox{0, 0, area.rows - 1, area.columns - 1};
  bool whole = true;
  if (sameImage && (mode == PixelMode::Sixel || mode == PixelMode::Iterm2)) {
    box = ChangedCells(c.shown, frame, area, cellWidth, cellHeight);
    if (!box) return pieces;
    const int cells = (box->bottom - box->top + 1) * (box->right - box->left + 1);
    whole = cells > kLargestPiece * area.rows * area.columns;
    if (whole) box = CellBox{0, 0, area.rows - 1, area.columns - 1};
  }
  const std::vector<CellBox> tiles = mode == PixelMode::Sixel
                                         ? SixelTiles(*box, cellWidth, cellHeight, c.limits)
                                         : std::vector<CellBox>{*box};
  for (const CellBox& tile : tiles) {
    pieces.push_back({area.top + tile.top, area.left + tile.left,
                      c.PrintCells(frame, area, cellWidth, cellHeight, tile, mode), whole});
  }
  c.shown = frame;
  c.shownArea = area;
  c.shownCellWidth = cellWidth;
  c.shownCellHeight = cellHeight;
  c.shownMode = mode;
  return pieces;
}

void PicturePainter::Forget() { chafa_->shown.pixels.clear(); }

void PicturePainter::SetSixelLimits(const SixelLimits& limits) {
  if (chafa_->limits == limits) return;
  chafa_->limits = limits;
  Forget();
}

namespace {

// The frame pixels that differ between two frames of one size: rows top..bottom, columns
// left..right (inclusive), or nullopt when none does.
std::optional<CellBox> ChangedPixels(const pc::Frame& before, const pc::Frame& after) {
  const auto width = static_cast<std::size_t>(after.width);
  int top = -1, bottom = -1, left = after.width, right = -1;
  for (int y = 0; y < after.height; ++y) {
    const std::uint32_t* a = before.pixels.data() + static_cast<std::size_t>(y) * width;
    const std::uint32_t* b = after.pixels.data() + static_cast<std::size_t>(y) * width;
    if (std::equal(a, a + width, b)) continue;
    if (top < 0) top = y;
    bottom = y;
    const auto [first, unused] = std::mismatch(a, a + width, b);
    left = std::min(left, static_cast<int>(first - a));
    int last = after.width - 1;
    while (a[last] == b[last]) --last;
    right = std::max(right, last);
  }
  if (top < 0) return std::nullopt;
  return CellBox{top, left, bottom, right};
}

bool Comparable(const pc::Frame& before, const pc::Frame& after) {
  return before.width == after.width && before.height == after.height && !after.pixels.empty() &&
         before.pixels.size() == after.pixels.size();
}

}  // namespace

std::optional<CellBox> ChangedCells(const pc::Frame& before, const pc::Frame& after, int rows,
                                    int columns) {
  if (!Comparable(before, after) || rows <= 0 || columns <= 0) {
    return CellBox{0, 0, std::max(0, rows - 1), std::max(0, columns - 1)};
  }
  const std::optional<CellBox> pixels = ChangedPixels(before, after);
  if (!pixels) return std::nullopt;
  // A frame pixel lands in the cell its position says and, where it spans a cell's edge in
  // the scaled image, in the next one as well.
  const auto cell = [](int at, int cells, int size) { return at * cells / size; };
  return CellBox{cell(pixels->top, rows, after.height), cell(pixels->left, columns, after.width),
                 std::min(rows - 1, cell(pixels->bottom, rows, after.height) + 1),
                 std::min(columns - 1, cell(pixels->right, columns, after.width) + 1)};
}

std::optional<CellBox> ChangedCells(const pc::Frame& before, const pc::Frame& after,
                                    const PictureArea& area, int cellWidth, int cellHeight) {
  if (area.pixelWidth <= 0 || area.pixelHeight <= 0 || cellWidth <= 0 || cellHeight <= 0) {
    return ChangedCells(before, after, area.rows, area.columns);
  }
  if (!Comparable(before, after) || area.rows <= 0 || area.columns <= 0) {
    return CellBox{0, 0, std::max(0, area.rows - 1), std::max(0, area.columns - 1)};
  }
  const std::optional<CellBox> pixels = ChangedPixels(before, after);
  if (!pixels) return std::nullopt;
  // A whole-step picture is scaled up: image pixel i shows frame pixel i * size / picture
  // (rounded down), so frame pixel `at` becomes the image pixels from at * picture / size
  // up to (at + 1) * picture / size, both rounded up, and no cell beyond them is touched.
  // (Rounded down, the last would fall one short where the scale is no whole number, as
  // 350 rows are in 960.)
  const auto upTo = [](int at, int size, int picture) {
    return static_cast<int>((static_cast<std::int64_t>(at) * picture + size - 1) / size);
  };
  const auto cell = [&](int at, int size, int picture, int cellSize) {
    return upTo(at, size, picture) / cellSize;
  };
  const auto last = [&](int at, int size, int picture, int cellSize) {
    return std::max(0, upTo(at + 1, size, picture) - 1) / cellSize;
  };
  return CellBox{
      cell(pixels->top, after.height, area.pixelHeight, cellHeight),
      cell(pixels->left, after.width, area.pixelWidth, cellWidth),
      std::min(area.rows - 1, last(pixels->bottom, after.height, area.pixelHeight, cellHeight)),
      std::min(area.columns - 1, last(pixels->right, after.width, area.pixelWidth, cellWidth))};
}

}  // namespace hosts::terminal
