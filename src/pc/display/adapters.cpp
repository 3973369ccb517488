// The facts of the display hardware: the modes, their grids and fonts, their default
// palettes, and what each adapter can show.
#include "pc/display/adapters.h"

#include <algorithm>
#include <cctype>

namespace pc {
namespace {

// Holds the display hardware as constant tables and answers questions about them by linear search.
// A mode row carries its default palette map and a PaletteKind, which decides how the numbers in
// that map are read. ValidPaletteValue and MappedRgb both switch on that kind, so the range one
// accepts must match what the other decodes. The tables never change, so the references and
// pointers handed out stay valid while the program runs.
constexpr std::array<std::uint32_t, 16> kStandardRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

constexpr std::array<std::uint32_t, 16> kIdentityMap = {0, 1, 2,  3,  4,  5,  6,  7,
                                                        8, 9, 10, 11, 12, 13, 14, 15};

// The EGA colour each attribute of SCREEN 9 starts with.
constexpr std::array<std::uint32_t, 16> kEgaMap = {0,  1,  2,  3,  4,  5,  20, 7,
                                                   56, 57, 58, 59, 60, 61, 62, 63};

// The DAC colours each attribute of SCREEN 12 starts with: the 16 standard colours, each
// 8-bit channel as the DAC's 6 bits (65536 * blue + 256 * green + red).
constexpr std::array<std::uint32_t, 16> DacOfStandardColours() {
  std::array<std::uint32_t, 16> dac{};
  for (std::size_t i = 0; i < dac.size(); ++i) {
    const auto channel = [rgb = kStandardRgb[i]](int shift) {
      return ((rgb >> shift) & 0xFFU) >> 2;
    };
    // The byte order turns round: red is the high byte of 0xRRGGBB but the low byte of a DAC
    // value. Attribute 6, 0xAA5500, gives red 42, green 21 and blue 0, so 256 * 21 + 42 = 5418.
    dac[i] = 65536 * channel(0) + 256 * channel(8) + channel(16);
  }
  return dac;
}
constexpr std::array<std::uint32_t, 16> kDacMap = DacOfStandardColours();
// Attribute 6 has three different channels, so swapping red and blue above would fail to compile.
static_assert(kDacMap[6] == 256 * 21 + 42 && kDacMap[15] == 65536 * 63 + 256 * 63 + 63);

// SCREEN 2: attribute 1 lights in bright white. SCREEN 3: the monochrome monitor's white.
constexpr std::array<std::uint32_t, 16> kCgaMap = {0, 15};
constexpr std::array<std::uint32_t, 16> kHerculesMap = {0, 7};

// Laid out by hand: one mode to an entry of three lines.
// clang-format off
const std::array<ModeTraits, 5> kModes = {{
    {.mode = 0, .width = 720, .height = 400, .attributes = 16, .planes = 0,
     .grids = {{{25, 9, 16}, {}}}, .defaultFg = 7, .palette = PaletteKind::Standard,
     .defaultMap = kIdentityMap, .colorFgMax = 31, .colorBgMax = 15},
    {.mode = 2, .width = 640, .height = 200, .attributes = 2, .planes = 1,
     .grids = {{{25, 8, 8}, {}}}, .defaultFg = 1, .palette = PaletteKind::Standard,
     .defaultMap = kCgaMap},
    {.mode = 3, .width = 720, .height = 348, .attributes = 2, .planes = 1,
     .grids = {{{25, 9, 14}, {}}}, .defaultFg = 1, .palette = PaletteKind::Fixed,
     .defaultMap = kHerculesMap},
    {.mode = 9, .width = 640, .height = 350, .attributes = 16, .planes = 4,
     .grids = {{{25, 8, 14}, {43, 8, 8}}}, .defaultFg = 15, .palette = PaletteKind::Ega,
     .defaultMap = kEgaMap, .colorFgMax = 15, .colorBgMax = 63, .colorBgIsAttributeZero = true},
    {.mode = 12, .width = 640, .height = 480, .attributes = 16, .planes = 4,
     .grids = {{{30, 8, 16}, {60, 8, 8}}}, .defaultFg = 15, .palette = PaletteKind::Dac,
     .defaultMap = kDacMap, .colorFgMax = 15},
}};
// clang-format on

constexpr std::uint32_t Modes(std::initializer_list<int> list) {
  std::uint32_t bits = 0;
  // Modes({0, 2, 9}) gives 1 + 4 + 512 = 517. A mode number must stay below 32 to have a bit.
  for (const int m : list) bits |= 1U << static_cast<unsigned>(m);
  return bits;
}

// Names must be lower case, as AdapterNamed folds only its argument. Row lists shorter than four
// are filled with 0. The first entry is also the fallback of TraitsOf.
constexpr std::array<AdapterTraits, 6> kAdapters = {{
    {Adapter::All, "all", Modes({0, 2, 3, 9, 12}), {25, 30, 43, 60}, true, false},
    {Adapter::Vga, "vga", Modes({0, 2, 9, 12}), {25, 30, 43, 60}, true, false},
    {Adapter::Ega, "ega", Modes({0, 2, 9}), {25, 43}, true, false},
    {Adapter::Cga, "cga", Modes({0, 2}), {25}, false, false},
    {Adapter::Hercules, "hercules", Modes({0, 3}), {25}, false, true},
    {Adapter::Mda, "mda", Modes({0}), {25}, false, true},
}};

}  // namespace

std::optional<GridTraits> ModeTraits::Grid(int rows) const {
  for (const GridTraits& g : grids) {
    // An unused grid has 0 rows, so without the first test Grid(0) would return an empty grid in
    // SCREEN 0.
    if (g.rows != 0 && g.rows == rows) return g;
  }
  return std::nullopt;
}

const ModeTraits* FindScreenMode(int mode) {
  for (const ModeTraits& m : kModes) {
    if (m.mode == mode) return &m;
  }
  return nullptr;
}

bool AdapterTraits::ShowsRows(int count) const {
  // Unused entries are 0, so a count of 0 would otherwise be found in {25, 0, 0, 0}.
  return count > 0 && std::find(rows.begin(), rows.end(), count) != rows.end();
}

const AdapterTraits& TraitsOf(Adapter adapter) {
  for (const AdapterTraits& a : kAdapters) {
    if (a.adapter == adapter) return a;
  }
  return kAdapters[0];
}

std::optional<Adapter> AdapterNamed(std::string_view name) {
  for (const AdapterTraits& a : kAdapters) {
    // The sizes are compared first because std::equal runs for the length of `name` and would read
    // past a shorter table name.
    if (a.name.size() == name.size() &&
        std::equal(name.begin(), name.end(), a.name.begin(), [](char x, char y) {
          return std::tolower(static_cast<unsigned char>(x)) == y;
        })) {
      return a.adapter;
    }
  }
  return std::nullopt;
}

std::string AdapterNames() {
  std::string names;
  for (const AdapterTraits& a : kAdapters) {
    if (!names.empty()) names += ", ";
    names += a.name;
  }
  return names;
}

std::uint32_t StandardRgb(std::uint32_t colour) { return kStandardRgb[colour & 15U]; }

std::uint32_t MappedRgb(PaletteKind kind, std::uint32_t value) {
  switch (kind) {
    case PaletteKind::Standard:
    case PaletteKind::Fixed: return StandardRgb(value);
    case PaletteKind::Ega: {
      // Bits 0-2 add two thirds of blue, green, red; bits 3-5 one third.
      const auto channel = [value](unsigned strong, unsigned weak) {
        // Colour 20 has bits 2 and 4 set: red gets 0xAA, green 0x55 and blue 0, which is 0xAA5500.
        // Both bits together reach 0xFF, so a channel never overflows.
        return ((value >> strong) & 1U) * 0xAAU + ((value >> weak) & 1U) * 0x55U;
      };
      return (channel(2, 5) << 16) | (channel(1, 4) << 8) | channel(0, 3);
    }
    case PaletteKind::Dac: {
      const auto channel = [value](unsigned shift) {
        const std::uint32_t v = (value >> shift) & 0x3FU;
        // Repeating the top two bits at the bottom stretches 0-63 over 0-255: 63 gives 255, 42
        // gives 0xAA and 21 gives 0x55, so the default map shows the standard colours exactly.
        return (v << 2) | (v >> 4);
      };
      return (channel(0) << 16) | (channel(8) << 8) | channel(16);
    }
  }
  return 0;
}

bool ValidPaletteValue(PaletteKind kind, std::int64_t value) {
  switch (kind) {
    case PaletteKind::Standard: return value >= 0 && value <= 15;
    case PaletteKind::Ega: return value >= 0 && value <= 63;
    // The mask leaves six bits in each of three bytes: 63 and 256 pass, but 64 sets bit 6 and is
    // refused.
    case PaletteKind::Dac: return value >= 0 && (value & ~std::int64_t{0x3F3F3F}) == 0;
    case PaletteKind::Fixed: return false;
  }
  return false;
}

}  // namespace pc
