// The display hardware as tables: the screen modes, and which of them each adapter shows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pc/display/display.h"

namespace pc {

// How a mode's attributes are mapped to colours by PALETTE.
enum class PaletteKind {
  Standard,  // a standard colour number 0-15 (text mode, SCREEN 2)
  Fixed,     // no palette at all (the Hercules mode)
  Ega,       // an EGA colour 0-63, six bits rgbRGB (SCREEN 9)
  Dac,       // 65536 * blue + 256 * green + red, 6-bit channels (SCREEN 12)
};

// One text grid a mode offers with WIDTH 80, rows, and the font it draws with.
struct GridTraits {
  int rows = 0;
  int cellWidth = 0;
  int cellHeight = 0;
};

struct ModeTraits {
  int mode = 0;
  int width = 0;  // pixels (text mode: as drawn)
  int height = 0;
  int attributes = 16;                // how many attributes a pixel (or text colour) has
  int planes = 0;                     // bit planes of a GET image (0: text, no images)
  std::array<GridTraits, 2> grids{};  // the first is the mode's default; rows 0 = none
  std::uint8_t defaultFg = 7;
  PaletteKind palette = PaletteKind::Standard;
  std::array<std::uint32_t, 16> defaultMap{};
  // What COLOR fg, bg accepts: the highest of each, -1 when refused. In SCREEN 9 the
  // background is the colour attribute 0 shows, not an attribute.
  int colorFgMax = -1;
  int colorBgMax = -1;
  bool colorBgIsAttributeZero = false;

  // The grid WIDTH 80, rows selects, if the mode has it.
  std::optional<GridTraits> Grid(int rows) const;
  std::uint8_t AttributeMask() const { return static_cast<std::uint8_t>(attributes - 1); }
};

// The traits of SCREEN mode; nullptr for a mode no adapter has.
const ModeTraits* FindScreenMode(int mode);

struct AdapterTraits {
  Adapter adapter = Adapter::All;
  std::string_view name;      // as the command line spells it: "all", "vga", ...
  std::uint32_t modes = 0;    // bit m set: SCREEN m works
  std::array<int, 4> rows{};  // the text grid heights it can show (0 = unused entry)
  bool palette = false;       // PALETTE works
  bool monochrome = false;    // a monochrome monitor

  bool ShowsMode(int mode) const {
    return mode >= 0 && mode < 32 && ((modes >> static_cast<unsigned>(mode)) & 1U) != 0;
  }
  bool ShowsRows(int count) const;
};

const AdapterTraits& TraitsOf(Adapter adapter);
// The adapter a command-line name ("ega", any case) stands for.
std::optional<Adapter> AdapterNamed(std::string_view name);
// Every adapter's name, as a list for a message: "all, vga, ega, cga, hercules, mda".
std::string AdapterNames();

// The 16 standard colours (text mode and the CGA set) as 0xRRGGBB.
std::uint32_t StandardRgb(std::uint32_t colour);
// What a palette map entry of `kind` shows as 0xRRGGBB.
std::uint32_t MappedRgb(PaletteKind kind, std::uint32_t value);
// True when `value` is a colour PALETTE accepts for a mode of `kind`.
bool ValidPaletteValue(PaletteKind kind, std::int64_t value);

}  // namespace pc
