// Screen modes, text grids, colours and palettes: SCREEN, WIDTH, COLOR and PALETTE.
#include "pc/display/display.h"

#include "base/basic_error.h"
#include "pc/display/adapters.h"

namespace pc {
namespace {

// Changes the mode, text grid, colours and palette of a Display after checking each request
// against the mode and adapter tables. A refused request throws before anything is written, so the
// display keeps its state. InitDisplay and SetScreen share EnterMode, which rebuilds the whole
// screen. The rgb array is derived from paletteMap, so RefreshRgb must follow each change to that
// map.
[[noreturn]] void Refuse(const char* what) {
  throw base::BasicError(base::err::kIllegalFunctionCall, what);
}

const ModeTraits& CurrentMode(const Display& d) {
  const ModeTraits* traits = FindScreenMode(d.mode);
  // SCREEN 0 stands in for a mode number the table lacks; its row must therefore stay in the
  // table.
  return traits != nullptr ? *traits : *FindScreenMode(0);
}

// A monochrome monitor shows a text colour as off, normal or bright.
std::uint32_t MonochromeRgb(std::uint32_t standardColour) {
  if (standardColour == 0) return StandardRgb(0);
  return StandardRgb(standardColour < 8 ? 7 : 15);
}

// The RGB each attribute shows now, from the palette map.
void RefreshRgb(Display& d) {
  const ModeTraits& mode = CurrentMode(d);
  for (std::size_t a = 0; a < d.rgb.size(); ++a) {
    // Only text is reduced to three shades; SCREEN 3 takes its white from the palette map.
    d.rgb[a] = (d.monochrome && !d.Graphics()) ? MonochromeRgb(d.paletteMap[a] & 15U)
                                               : MappedRgb(mode.palette, d.paletteMap[a]);
  }
}

// Lays out a fresh screen of `mode` with `grid`, in the mode's default colours.
void EnterMode(Display& d, const ModeTraits& mode, const GridTraits& grid) {
  d.mode = mode.mode;
  d.width = mode.width;
  d.height = mode.height;
  d.fg = mode.defaultFg;
  d.bg = 0;
  d.paletteMap = mode.defaultMap;
  // Needs the new mode and paletteMap in place, since it reads both.
  RefreshRgb(d);
  if (mode.mode == 0) {
    d.pixels.clear();
  } else {
    d.pixels.assign(static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height), 0);
  }
  d.rows = grid.rows;
  d.columns = 80;
  d.cellWidth = grid.cellWidth;
  d.cellHeight = grid.cellHeight;
  d.text.assign(static_cast<std::size_t>(d.rows) * static_cast<std::size_t>(d.columns), Cell{});
  // Runs last, once the pixels and the grid have their new sizes.
  ClearScreen(d);
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

void RequirePalette(const Display& d) {
  if (!TraitsOf(d.adapter).palette) Refuse("PALETTE: the adapter has no palette");
  // Tested apart from the adapter: Adapter::All has a palette, yet SCREEN 3 has none.
  if (CurrentMode(d).palette == PaletteKind::Fixed) Refuse("PALETTE: the mode has no palette");
}

}  // namespace

void InitDisplay(Display& display, Adapter adapter) {
  display.adapter = adapter;
  // Set before EnterMode, whose RefreshRgb reads it.
  display.monochrome = TraitsOf(adapter).monochrome;
  const ModeTraits& text = *FindScreenMode(0);
  EnterMode(display, text, text.grids[0]);
  display.cursorVisible = false;
  ++display.version;
}

void SetScreen(Display& display, int mode) {
  const ModeTraits* traits = FindScreenMode(mode);
  if (traits == nullptr) Refuse("SCREEN: no such mode");
  const AdapterTraits& adapter = TraitsOf(display.adapter);
  if (!adapter.ShowsMode(mode) || !adapter.ShowsRows(traits->grids[0].rows)) {
    Refuse("SCREEN: the adapter cannot show this mode");
  }
  // There is no shortcut for the mode already shown: selecting it again also resets its colours,
  // palette and grid.
  EnterMode(display, *traits, traits->grids[0]);
}

void SetWidth(Display& display, int columns, int rows) {
  const ModeTraits& mode = CurrentMode(display);
  // Both the mode and the adapter must offer the row count: a VGA can show 30 rows, but SCREEN 9
  // has only 25 and 43.
  const std::optional<GridTraits> grid = mode.Grid(rows);
  if (columns != 80 || !grid) Refuse("WIDTH: the mode has no such text grid");
  if (!TraitsOf(display.adapter).ShowsRows(rows)) {
    Refuse("WIDTH: the adapter cannot show this many rows");
  }
  display.rows = grid->rows;
  display.cellWidth = grid->cellWidth;
  display.cellHeight = grid->cellHeight;
  display.text.assign(
      static_cast<std::size_t>(display.rows) * static_cast<std::size_t>(display.columns), Cell{});
  ClearScreen(display);
}

void SetColor(Display& display, std::optional<int> fg, std::optional<int> bg) {
  const ModeTraits& mode = CurrentMode(display);
  if (mode.colorFgMax < 0) Refuse("COLOR: not in this mode");
  if (fg && !InRange(*fg, 0, mode.colorFgMax)) Refuse("COLOR: no such foreground");
  // In SCREEN 12 colorBgMax is -1, so the range is empty and any background is refused. Both
  // arguments are checked before either is stored.
  if (bg && !InRange(*bg, 0, mode.colorBgMax)) Refuse("COLOR: no such background");
  if (fg) display.fg = static_cast<std::uint8_t>(*fg);
  if (bg && mode.colorBgIsAttributeZero) {
    // The background is an EGA colour here, so everything drawn in attribute 0 changes at once and
    // display.bg stays as it was.
    display.paletteMap[0] = static_cast<std::uint32_t>(*bg);
    RefreshRgb(display);
  } else if (bg) {
    display.bg = static_cast<std::uint8_t>(*bg);
  }
  ++display.version;
}

void SetPalette(Display& display, int attribute, std::int32_t colour) {
  RequirePalette(display);
  const ModeTraits& mode = CurrentMode(display);
  if (!InRange(attribute, 0, mode.attributes - 1)) Refuse("PALETTE: no such attribute");
  if (!ValidPaletteValue(mode.palette, colour)) Refuse("PALETTE: no such colour");
  // The check above has refused negative colours, so the cast to unsigned keeps the value.
  display.paletteMap[static_cast<std::size_t>(attribute)] = static_cast<std::uint32_t>(colour);
  RefreshRgb(display);
  ++display.version;
}

void ResetPalette(Display& display) {
  RequirePalette(display);
  // In SCREEN 9 this also undoes a background set by COLOR, which lives in entry 0.
  display.paletteMap = CurrentMode(display).defaultMap;
  RefreshRgb(display);
  ++display.version;
}

}  // namespace pc
