// What a screen reads as. The display keeps the text grid of what PRINT wrote; on a
// graphics screen a cell counts as text only while its pixels are still that glyph, so a
// picture drawn over text wins. A cell whose pixels are exactly some glyph in one colour
// (a character image PUT on the grid) reads as that character too. The display also notes
// where PUT placed cell-sized images; one that still shows a glyph, wherever it stands,
// reads as its character in the cell under most of its pixels.
#include "pc/display/screen_text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pc/display/adapters.h"
#include "pc/display/glyphs.h"

namespace pc {
namespace {

// Where (row, column), both from 0, sits in a grid of `columns` columns kept row by row.
std::size_t GridIndex(int row, int column, int columns) {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
         static_cast<std::size_t>(column);
}

std::uint8_t AttributeMask(const Display& d) {
  const ModeTraits* mode = FindScreenMode(d.mode);
  return mode != nullptr ? mode->AttributeMask() : std::uint8_t{15};
}

// The order in which codes whose glyphs look alike are read: the printable ASCII first.
constexpr std::array<std::pair<int, int>, 4> kReadingOrder = {
    {{32, 126}, {128, 255}, {1, 31}, {127, 127}}};

// The character of the font whose glyph has exactly these pixel rows, if one has.
std::optional<std::uint8_t> GlyphWithRows(const Font& font, std::span<const std::uint16_t> rows) {
  for (const auto& [first, last] : kReadingOrder) {
    for (int code = first; code <= last; ++code) {
      const auto glyph = font.rows.subspan(GridIndex(code, 0, font.height), rows.size());
      if (std::equal(rows.begin(), rows.end(), glyph.begin()))
        return static_cast<std::uint8_t>(code);
    }
  }
  return std::nullopt;
}

// The font whose glyphs are `width` x `height`: the graphics font where it has that size,
// else the ROM font of that size, else none.
const Font* FontOfSize(const Display& d, int width, int height) {
  if (d.graphicsFont && d.graphicsFont->width == width && d.graphicsFont->height == height) {
    return &*d.graphicsFont;
  }
  const Font& rom = FontFor(width, height);
  return rom.width == width && rom.height == height ? &rom : nullptr;
}

// The characters of the fonts met so far by their glyphs' rows (the first in reading order
// of glyphs alike): a screen of placed images is read with one look-up each.
class GlyphIndex {
 public:
  std::optional<std::uint8_t> Find(const Font& font, std::span<const std::uint16_t> rows) {
    if (rows.size() != static_cast<std::size_t>(font.height)) return GlyphWithRows(font, rows);
    const Table* table = nullptr;
    for (const Table& kept : tables_) {
      if (kept.rows == font.rows.data() && kept.height == font.height) table = &kept;
    }
    if (table == nullptr) {
      Table& made = tables_.emplace_back(Table{font.rows.data(), font.height, {}});
      for (const auto& [first, last] : kReadingOrder) {
        for (int code = first; code <= last; ++code) {
          const auto glyph = font.rows.subspan(
              static_cast<std::size_t>(code) * static_cast<std::size_t>(font.height),
              static_cast<std::size_t>(font.height));
          made.codes.emplace(std::u16string(glyph.begin(), glyph.end()),
                             static_cast<std::uint8_t>(code));
        }
      }
      table = &made;
    }
    const auto found = table->codes.find(std::u16string(rows.begin(), rows.end()));
    if (found == table->codes.end()) return std::nullopt;
    return found->second;
  }

 private:
  struct Table {
    const std::uint16_t* rows;
    int height;
    std::unordered_map<std::u16string, std::uint8_t> codes;
  };
  std::vector<Table> tables_;
};

// The character of the font whose glyph has these rows where `masks` look, if one has; a
// blank glyph counts only when all is looked at.
std::optional<std::uint8_t> GlyphLike(GlyphIndex& index, const Font& font,
                                      std::span<const std::uint16_t> rows,
                                      std::span<const std::uint16_t> masks, bool partial) {
  if (!partial) return index.Find(font, rows);
  for (const auto& [first, last] : kReadingOrder) {
    for (int code = first; code <= last; ++code) {
      const auto glyph = font.rows.subspan(GridIndex(code, 0, font.height), rows.size());
      bool same = true;
      bool lit = false;
      for (std::size_t y = 0; same && y < rows.size(); ++y) {
        same = (glyph[y] & masks[y]) == rows[y];
        lit = lit || rows[y] != 0;
      }
      if (same && lit) return static_cast<std::uint8_t>(code);
    }
  }
  return std::nullopt;
}

// The cells next to a cell, the row's first.
constexpr std::array<std::pair<int, int>, 8> kNeighbours = {
    {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}}};

// The most rules across one image looked past, each way.
constexpr std::size_t kMostRules = 3;

// What a placed image shows, if it is a character: the glyph of one attribute's pixels on
// another's (attribute 0 taken as the background first, then the more common one). Only the
// pixels still its own are looked at (`owner` names the last image placed over each pixel of
// the screen; a neighbour on a slope covers an edge of it), and at least half must be. A rule
// drawn across it afterwards (a row, a column, or one of each, all in one colour unlike the
// background) is looked past: the row label under a rule still reads. A blank image with a
// rule along its edge that goes on beyond it on both sides (a rule under a row of labels)
// reads as a blank, not as an underscore.
std::optional<PlacedCharacter> ReadPlaced(const Display& d, const PlacedImage& place,
                                          GlyphIndex& index, std::span<const int> owner, int self) {
  const Font* font = FontOfSize(d, place.width, place.height);
  if (font == nullptr || place.x < 0 || place.y < 0 || place.x + place.width > d.width ||
      place.y + place.height > d.height) {
    return std::nullopt;
  }
  const auto screen = [&](int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(d.width) +
           static_cast<std::size_t>(x);
  };
  const auto at = [&](int x, int y) { return d.pixels[screen(place.x + x, place.y + y)]; };
  const auto own = [&](int x, int y) {
    return owner.empty() || owner[screen(place.x + x, place.y + y)] == self;
  };
  const auto height = static_cast<std::size_t>(place.height);
  const auto fullMask = static_cast<std::uint16_t>((1U << font->width) - 1U);
  const auto bit = [&](int x) { return static_cast<std::uint16_t>(1U << (font->width - 1 - x)); };
  std::array<std::uint16_t, 16> ownMask{};
  std::array<int, 16> counts{};  // pixels are attributes 0-15
  int owned = 0;
  for (int y = 0; y < place.height; ++y) {
    for (int x = 0; x < place.width; ++x) {
      if (!own(x, y)) continue;
      const std::uint8_t pixel = at(x, y);
      if (pixel > 15) return std::nullopt;
      ++counts[pixel];
      ++owned;
      ownMask[static_cast<std::size_t>(y)] |= bit(x);
    }
  }
  if (2 * owned < place.width * place.height) return std::nullopt;  // mostly drawn over
  const bool whole = owned == place.width * place.height;
  // The backgrounds to try: attribute 0, then the more common colour, then the other.
  std::array<std::uint8_t, 16> colours{};
  std::size_t kinds = 0;
  for (std::uint8_t c = 0; c < 16; ++c) {
    if (counts[c] > 0) colours[kinds++] = c;
  }
  if (kinds == 1) return PlacedCharacter{place, ' ', colours[0], colours[0]};  // blank
  std::stable_sort(colours.begin(), colours.begin() + static_cast<std::ptrdiff_t>(kinds),
                   [&](std::uint8_t a, std::uint8_t b) {
                     if ((a == 0) != (b == 0)) return a == 0;
                     return counts[a] > counts[b];
                   });
  std::array<std::uint16_t, 16> masks{};
  std::array<std::uint16_t, 16> bits{};
  // The character of the own pixels other than `bg`, leaving out row `skipRow` and column
  // `skipColumn` (-1: none), if they are one colour and some glyph's; a blank where the left
  // out line is a rule along the edge going on beyond the image.
  const auto read = [&](std::uint8_t bg, int skipRow,
                        int skipColumn) -> std::optional<PlacedCharacter> {
    const std::uint16_t columnMask =
        skipColumn < 0 ? fullMask : static_cast<std::uint16_t>(fullMask & ~bit(skipColumn));
    std::optional<std::uint8_t> fg;
    bool partial = !whole;
    for (int y = 0; y < place.height; ++y) {
      const auto row = static_cast<std::size_t>(y);
      masks[row] = y == skipRow ? 0 : static_cast<std::uint16_t>(ownMask[row] & columnMask);
      partial = partial || masks[row] != fullMask;
      bits[row] = 0;
      for (int x = 0; x < place.width; ++x) {
        if ((masks[row] & bit(x)) == 0) continue;
        const std::uint8_t pixel = at(x, y);
        if (pixel == bg) continue;
        if (fg && *fg != pixel) return std::nullopt;  // two colours on the background
        fg = pixel;
        bits[row] |= bit(x);
      }
    }
    if (!fg) {
      const auto beyond = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < d.width && y < d.height && d.pixels[screen(x, y)] != bg &&
               d.pixels[screen(x, y)] == at(std::max(0, skipColumn), std::max(0, skipRow));
      };
      const bool edgeRow = (skipRow == 0 || skipRow == place.height - 1) && skipColumn < 0 &&
                           beyond(place.x - 1, place.y + skipRow) &&
                           beyond(place.x + place.width, place.y + skipRow);
      const bool edgeColumn = (skipColumn == 0 || skipColumn == place.width - 1) && skipRow < 0 &&
                              beyond(place.x + skipColumn, place.y - 1) &&
                              beyond(place.x + skipColumn, place.y + place.height);
      if (!edgeRow && !edgeColumn) return std::nullopt;
      return PlacedCharacter{place, ' ', bg, bg, 0, 0, skipRow, skipColumn};
    }
    const auto code = GlyphLike(index, *font, std::span(bits).first(height),
                                std::span(masks).first(height), partial);
    if (!code) return std::nullopt;
    return PlacedCharacter{place, *code, *fg, bg, 0, 0, skipRow, skipColumn};
  };
  const std::size_t backgrounds = std::min<std::size_t>(kinds, 2);
  // The rules: rows and columns whose own pixels are all of one colour that is not the
  // background.
  struct Rules {
    std::vector<int> rows, columns;
  };
  const auto rulesOn = [&](std::uint8_t bg) {
    Rules rules;
    const auto uniform = [&](int x0, int y0, int dx, int dy, int n) {
      std::optional<std::uint8_t> colour;
      int seen = 0;
      for (int k = 0; k < n; ++k) {
        if (!own(x0 + k * dx, y0 + k * dy)) continue;
        const std::uint8_t pixel = at(x0 + k * dx, y0 + k * dy);
        if (pixel == bg || (colour && *colour != pixel)) return false;
        colour = pixel;
        ++seen;
      }
      return 2 * seen > n;
    };
    for (int y = 0; y < place.height && rules.rows.size() <= kMostRules; ++y) {
      if (uniform(0, y, 1, 0, place.width)) rules.rows.push_back(y);
    }
    for (int x = 0; x < place.width && rules.columns.size() <= kMostRules; ++x) {
      if (uniform(x, 0, 0, 1, place.height)) rules.columns.push_back(x);
    }
    return rules;
  };
  // A blank under a rule first: its line is no underscore.
  for (std::size_t b = 0; b < backgrounds && kinds == 2; ++b) {
    const Rules rules = rulesOn(colours[b]);
    for (const int y : {0, place.height - 1}) {
      if (rules.rows.size() == 1 && rules.rows.front() == y && rules.columns.empty()) {
        if (auto blank = read(colours[b], y, -1); blank && blank->ch == ' ') return blank;
      }
    }
  }
  if (kinds == 2) {
    for (std::size_t b = 0; b < backgrounds; ++b) {
      if (auto character = read(colours[b], -1, -1)) return character;
    }
  }
  for (std::size_t b = 0; b < backgrounds; ++b) {
    const std::uint8_t bg = colours[b];
    const Rules rules = rulesOn(bg);
    if (rules.rows.size() > kMostRules || rules.columns.size() > kMostRules) continue;
    for (const int y : rules.rows) {
      if (auto character = read(bg, y, -1)) return character;
    }
    for (const int x : rules.columns) {
      if (auto character = read(bg, -1, x)) return character;
    }
    for (const int y : rules.rows) {
      for (const int x : rules.columns) {
        if (auto character = read(bg, y, x)) return character;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

bool ShowsPrintedText(const Display& d, int row, int column) {
  if (!d.Graphics() || d.pixels.empty()) return false;
  const Font& font = FontFor(d.cellWidth, d.cellHeight);
  const Cell& cell = d.At(row, column);
  const auto fg = static_cast<std::uint8_t>(cell.fg & AttributeMask(d));
  const int x0 = (column - 1) * d.cellWidth;
  const int y0 = (row - 1) * d.cellHeight;
  if (x0 + d.cellWidth > d.width) return false;
  const int bottom = std::min(y0 + d.cellHeight, d.height);
  for (int y = y0; y < bottom; ++y) {
    const std::uint8_t* pixel = d.pixels.data() +
                                static_cast<std::size_t>(y) * static_cast<std::size_t>(d.width) +
                                static_cast<std::size_t>(x0);
    for (int x = 0; x < d.cellWidth; ++x) {
      if (pixel[x] != (font.Pixel(cell.ch, x, y - y0) ? fg : 0)) return false;
    }
  }
  return true;
}

std::optional<Cell> CellText(const Display& d, int row, int column) {
  if (ShowsPrintedText(d, row, column)) {
    Cell cell = d.At(row, column);
    cell.fg &= AttributeMask(d);
    return cell;
  }
  const Font& font = FontFor(d.cellWidth, d.cellHeight);
  const int x0 = (column - 1) * d.cellWidth;
  const int y0 = (row - 1) * d.cellHeight;
  if (x0 + d.cellWidth > d.width || y0 + d.cellHeight > d.height || d.cellHeight > 16 ||
      font.height != d.cellHeight) {
    return std::nullopt;
  }
  std::array<std::uint16_t, 16> bits{};
  std::uint8_t fg = 0;
  for (int y = 0; y < d.cellHeight; ++y) {
    const std::uint8_t* pixel =
        d.pixels.data() + static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(d.width) +
        static_cast<std::size_t>(x0);
    for (int x = 0; x < d.cellWidth; ++x) {
      if (pixel[x] == 0) continue;
      if (fg != 0 && pixel[x] != fg) return std::nullopt;  // two colours: a picture
      fg = pixel[x];
      bits[static_cast<std::size_t>(y)] |= static_cast<std::uint16_t>(1U << (font.width - 1 - x));
    }
  }
  const auto code =
      GlyphWithRows(font, std::span(bits).first(static_cast<std::size_t>(d.cellHeight)));
  if (!code) return std::nullopt;
  // One whole row lit at the cell's top or bottom, going on into the cells on both sides, is a
  // rule drawn through an empty cell (a row's rule in SCREEN 2), not an underscore.
  const auto full = static_cast<std::uint16_t>((1U << font.width) - 1U);
  for (const int y : {0, d.cellHeight - 1}) {
    bool only = true;
    for (int r = 0; r < d.cellHeight; ++r) {
      only = only && bits[static_cast<std::size_t>(r)] == (r == y ? full : 0);
    }
    if (!only || x0 == 0 || x0 + d.cellWidth >= d.width) continue;
    const std::uint8_t* line =
        d.pixels.data() + static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(d.width);
    if (line[x0 - 1] != 0 && line[x0 + d.cellWidth] != 0) return std::nullopt;
  }
  return Cell{*code, fg, 0};
}

std::vector<PlacedCharacter> PlacedCharacters(const Display& d, int rows, int columns) {
  std::vector<PlacedCharacter> shown;
  if (!d.Graphics() || d.pixels.empty() || rows <= 0 || columns <= 0) return shown;
  // The last image placed over each pixel: where a later one covers part of an earlier, those
  // pixels are the later one's.
  std::vector<int> owner(static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height),
                         -1);
  for (std::size_t i = 0; i < d.placed.size(); ++i) {
    const PlacedImage& p = d.placed[i];
    for (int y = std::max(0, p.y); y < std::min(d.height, p.y + p.height); ++y) {
      const auto row = static_cast<std::size_t>(y) * static_cast<std::size_t>(d.width);
      std::fill(owner.begin() + static_cast<std::ptrdiff_t>(row) + std::max(0, p.x),
                owner.begin() + static_cast<std::ptrdiff_t>(row) + std::min(d.width, p.x + p.width),
                static_cast<int>(i));
    }
  }
  std::vector<int> holder(static_cast<std::size_t>(rows * columns), -1);  // index in `shown`
  GlyphIndex index;
  for (std::size_t i = 0; i < d.placed.size(); ++i) {
    const PlacedImage& place = d.placed[i];
    std::optional<PlacedCharacter> character =
        ReadPlaced(d, place, index, owner, static_cast<int>(i));
    if (!character) continue;
    // The cell under the image's centre is the one under most of its pixels.
    const int cx = place.x + place.width / 2;
    const int cy = place.y + place.height / 2;
    const auto printed = [&](int row, int column) {  // of the area, from 0
      const int textRow =
          std::clamp(((2 * row + 1) * d.height / rows / 2) / d.cellHeight + 1, 1, d.rows);
      const int textColumn =
          std::clamp(((2 * column + 1) * d.width / columns / 2) / d.cellWidth + 1, 1, d.columns);
      return ShowsPrintedText(d, textRow, textColumn) && d.At(textRow, textColumn).ch != ' ';
    };
    const int row = std::clamp(cy * rows / d.height, 0, rows - 1);
    const int column = std::clamp(cx * columns / d.width, 0, columns - 1);
    if (printed(row, column)) continue;
    character->row = row;
    character->column = column;
    // Taken by another character (characters closer than a cell, on a slope): the free
    // neighbour nearest the image's centre, before the later one is drawn over the earlier.
    if (holder[GridIndex(row, column, columns)] >= 0) {
      int best = -1;
      for (const auto& [dr, dc] : kNeighbours) {
        const int r = row + dr;
        const int c = column + dc;
        if (r < 0 || r >= rows || c < 0 || c >= columns) continue;
        if (holder[GridIndex(r, c, columns)] >= 0 || printed(r, c)) continue;
        const int ex = (2 * c + 1) * d.width / columns / 2 - cx;  // to the cell's centre
        const int ey = (2 * r + 1) * d.height / rows / 2 - cy;
        const int distance = ex * ex + ey * ey;
        if (best < 0 || distance < best) {
          best = distance;
          character->row = r;
          character->column = c;
        }
      }
    }
    int& at = holder[GridIndex(character->row, character->column, columns)];
    if (at >= 0) shown[static_cast<std::size_t>(at)].place.width = 0;  // drawn over: dropped
    at = static_cast<int>(shown.size());
    shown.push_back(*character);
  }
  std::erase_if(shown, [](const PlacedCharacter& c) { return c.place.width == 0; });
  return shown;
}

int CharacterGridRows(const Display& d) {
  if (!d.Graphics() || d.placed.empty()) return d.rows;
  std::unordered_map<int, std::size_t> heights;  // how many images of each height
  for (const PlacedImage& p : d.placed) ++heights[p.height];
  const auto most =
      std::max_element(heights.begin(), heights.end(), [](const auto& a, const auto& b) {
        return a.second < b.second || (a.second == b.second && a.first > b.first);
      });
  const int height = most->first;
  if (height <= 0 || height >= d.cellHeight || FontOfSize(d, d.cellWidth, height) == nullptr) {
    return d.rows;
  }
  return d.height / height;
}

std::vector<Cell> ScreenCells(const Display& d) {
  if (!d.Graphics() || d.text.empty()) return d.text;
  std::vector<Cell> cells(d.text.size(), Cell{' ', 0, 0});
  for (int row = 1; row <= d.rows; ++row) {
    for (int column = 1; column <= d.columns; ++column) {
      if (const auto cell = CellText(d, row, column)) cells[d.CellIndex(row, column)] = *cell;
    }
  }
  for (const PlacedCharacter& c : PlacedCharacters(d, d.rows, d.columns)) {
    cells[GridIndex(c.row, c.column, d.columns)] = Cell{c.ch, c.fg, c.bg};
  }
  return cells;
}

}  // namespace pc
