// A sheet read back into the image file it shows. The sheet's note (or, when a paint program
// dropped it, the title in its corner) says which file it is and at what scale it was drawn;
// everything but the images must then be as `sheet` draws it, and every screen pixel of every
// image is black (clear) or its layer's colour (set). The images are put back together on the
// mode's own screen and taken with GET, as the maker takes them, so that an unchanged sheet
// gives back its file byte for byte.
#include <algorithm>
#include <array>
#include <map>

#include <fmt/format.h>

#include "base/cp437.h"
#include "forge/sheet_pixels.h"
#include "imagefile/colours.h"
#include "imagefile/file_layout.h"
#include "imagefile/ranges.h"
#include "pc/display/display.h"
#include "pc/display/glyphs.h"

namespace forge {
namespace {

constexpr int kMostScale = 8;
constexpr std::size_t kLongestTitle = 64;  // more characters than any file's name

// What the sheet is a sheet of, and how it was found.
struct Found {
  imagefile::NameContents choice;
  int scale = 2;
  bool fromNote = false;
};

std::string Hex(std::uint32_t rgb) { return fmt::format("#{:06X}", rgb & 0xFFFFFF); }

std::uint32_t PixelOf(const pc::Frame& p, int x, int y) {
  return p.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
                  static_cast<std::size_t>(x)];
}

std::string RangeDigits(const imagefile::RangeSet& ranges) {
  std::string digits;
  for (int r = 1; r <= imagefile::kRangeCount; ++r)
    if (ranges[static_cast<std::size_t>(r)])
      digits += fmt::format("{}{}", digits.empty() ? "" : ",", r);
  return digits;
}

// "character 65 (A)"; a value shown as a space, or as nothing, by its number alone.
std::string CharacterWords(int value) {
  const bool visible =
      imagefile::ShownAs(value) == value && value != 0 && value != 32 && value != 255;
  if (!visible) return fmt::format("character {}", value);
  return fmt::format("character {} ({})", value,
                     base::Cp437ToUtf8(std::string(1, static_cast<char>(value))));
}

// The glyphs of the labels' font by their pixels, so that a title can be read off a sheet.
// The visible ASCII characters come first, so that a glyph shared with another code reads
// as the letter a name is written in.
using GlyphRows = std::array<std::uint16_t, kSheetLabelCellHeight>;
std::map<GlyphRows, std::uint8_t> GlyphCodes() {
  const pc::Font& font = pc::FontFor(kSheetLabelCellWidth, kSheetLabelCellHeight);
  std::map<GlyphRows, std::uint8_t> codes;
  for (int order = 0; order < 256; ++order) {
    const int code = (order + 33) % 256;
    GlyphRows rows{};
    for (int y = 0; y < kSheetLabelCellHeight; ++y)
      for (int x = 0; x < kSheetLabelCellWidth; ++x)
        if (font.Pixel(static_cast<std::uint8_t>(code), x, y))
          rows[static_cast<std::size_t>(y)] |= static_cast<std::uint16_t>(1U << x);
    codes.emplace(rows, static_cast<std::uint8_t>(code));
  }
  return codes;
}

// The text drawn at (x, y) in the labels' font at `textScale`, up to its first blank cell;
// empty when what stands there is not such text.
std::string ReadText(const pc::Frame& p, int x, int y, int textScale) {
  const std::map<GlyphRows, std::uint8_t> codes = GlyphCodes();
  const int cellWidth = kSheetLabelCellWidth * textScale;
  const int cellHeight = kSheetLabelCellHeight * textScale;
  std::string text;
  for (int left = x; text.size() < kLongestTitle; left += cellWidth) {
    if (left + cellWidth > p.width || y + cellHeight > p.height) return text;
    GlyphRows rows{};
    for (int gy = 0; gy < kSheetLabelCellHeight; ++gy)
      for (int gx = 0; gx < kSheetLabelCellWidth; ++gx) {
        // A pixel of the font is a textScale x textScale square, all ink or all ground.
        const std::uint32_t first = PixelOf(p, left + gx * textScale, y + gy * textScale);
        if (first != kSheetLabelInk && first != kSheetGround) return text;
        for (int dy = 0; dy < textScale; ++dy)
          for (int dx = 0; dx < textScale; ++dx)
            if (PixelOf(p, left + gx * textScale + dx, y + gy * textScale + dy) != first)
              return text;
        if (first == kSheetLabelInk)
          rows[static_cast<std::size_t>(gy)] |= static_cast<std::uint16_t>(1U << gx);
      }
    if (rows == GlyphRows{}) return text;  // a blank cell ends it
    const auto code = codes.find(rows);
    if (code == codes.end()) return text;
    text += static_cast<char>(code->second);
  }
  return text;
}

imagefile::FileLayout LayoutFor(const imagefile::NameContents& choice) {
  return *imagefile::LayoutOf(choice);
}

SheetLayout LayoutFor(const Found& found) {
  return LayoutSheet(*imagefile::FindMode(found.choice.modeCode), LayoutFor(found.choice),
                     found.scale);
}

std::string SizeWords(const pc::Frame& p, const Found& found, std::string_view how) {
  const SheetLayout s = LayoutFor(found);
  return fmt::format(
      "is {} x {} pixels, but the sheet of {} at scale {} ({}) is {} x {}: was it "
      "resized, cropped or extended?",
      p.width, p.height, imagefile::BuildFileName(found.choice), found.scale, how, s.width,
      s.height);
}

bool SizeFits(const pc::Frame& p, const Found& found) {
  const SheetLayout s = LayoutFor(found);
  return s.width == p.width && s.height == p.height;
}

// The sheet's file and scale from its title: tried at every scale, since the title's place
// and letter size follow the scale.
Found FindByTitle(const pc::Frame& p, bool noteDamaged) {
  std::optional<std::string> unreadName;  // a title that is no name the maker writes
  std::optional<Found> misfit;            // a title read, on a picture of another size
  const imagefile::FileLayout anyLayout{1, 1, 1, 1};
  for (int scale = 1; scale <= kMostScale; ++scale) {
    const SheetLayout s = LayoutSheet(imagefile::kModeTable[0], anyLayout, scale);
    const std::string title = ReadText(p, s.margin, s.margin, s.textScale);
    if (title.empty()) continue;
    Found found;
    found.scale = scale;
    try {
      found.choice = ChoiceOfName(title);
    } catch (const Refusal& refusal) {
      if (!unreadName)
        unreadName =
            fmt::format("its title reads \"{}\": {}", base::Cp437ToUtf8(title), refusal.what());
      continue;
    }
    if (SizeFits(p, found)) return found;
    if (!misfit) misfit = found;
  }
  if (misfit)
    throw Failure(SizeWords(
        p, *misfit,
        noteDamaged ? "by its title; its note from glyforge is damaged" : "by its title"));
  if (unreadName)
    throw Failure(fmt::format("{}{}", noteDamaged ? "its note from glyforge is damaged, and " : "",
                              *unreadName));
  throw Failure(fmt::format(
      "is not a sheet glyforge can read: {}no title stands in its top-left corner (the file's "
      "name in light grey {} on dark grey {}, as glyforge sheet draws it, at any scale from 1 "
      "to {})",
      noteDamaged ? "its note from glyforge is damaged and "
                  : "it carries no note from glyforge and ",
      Hex(kSheetLabelInk), Hex(kSheetGround), kMostScale));
}

Found FindSheet(const pc::Frame& p, std::optional<std::string_view> note) {
  if (note) {
    if (const std::optional<SheetNote> read = ReadSheetNote(*note)) {
      const Found found{read->choice, read->scale, true};
      if (!SizeFits(p, found)) throw Failure(SizeWords(p, found, "by its note"));
      return found;
    }
  }
  return FindByTitle(p, note.has_value());
}

// Where on a sheet a pixel outside every image lies, in words.
std::string PlaceWords(const SheetLayout& s, int layers, int y) {
  if (y < s.top) return "in the title";
  const int layer = std::min((y - s.top) / s.layerHeight, layers - 1);
  if (y < s.LabelY(layer) + s.labelHeight)
    return fmt::format("in the label of layer {}", layer + 1);
  return fmt::format("between the images of layer {}", layer + 1);
}

// Everything but the images as `sheet` draws it: a change there would be lost, so it is an
// error, and a sheet of another layout shows it at once.
void CheckGround(const pc::Frame& p, const Found& found, const SheetLayout& s,
                 const imagefile::FileLayout& layout) {
  const imagefile::ModeEntry& mode = *imagefile::FindMode(found.choice.modeCode);
  std::vector<bool> image(p.pixels.size(), false);
  const int w = mode.BoxWidth() * s.pixelWidth;
  const int h = mode.BoxHeight() * s.pixelHeight;
  for (int layer = 0; layer < layout.layers; ++layer)
    for (int slot = 0; slot < layout.charCount; ++slot)
      for (int y = s.ImageY(layer, slot); y < s.ImageY(layer, slot) + h; ++y)
        std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(y) * p.width + s.ImageX(slot), w,
                    true);
  const pc::Frame ground = SheetGround(found.choice, s);
  for (std::size_t i = 0; i < p.pixels.size(); ++i)
    if (!image[i] && p.pixels[i] != ground.pixels[i]) {
      const int x = static_cast<int>(i % static_cast<std::size_t>(p.width));
      const int y = static_cast<int>(i / static_cast<std::size_t>(p.width));
      throw Failure(
          fmt::format("pixel ({}, {}), {}, is {} where the sheet of {} has {}: only "
                      "the images are read back, so nothing else may change",
                      x, y, PlaceWords(s, layout.layers, y), Hex(p.pixels[i]),
                      imagefile::BuildFileName(found.choice), Hex(ground.pixels[i])));
    }
}

std::uint32_t Distance(std::uint32_t a, std::uint32_t b) {
  std::uint32_t sum = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    sum += static_cast<std::uint32_t>(d * d);
  }
  return sum;
}

void CheckTarget(const imagefile::NameContents& sheet, const imagefile::NameContents& as) {
  if (as.modeCode == sheet.modeCode && as.ranges == sheet.ranges &&
      imagefile::LayerCount(as.colours) == imagefile::LayerCount(sheet.colours))
    return;
  const imagefile::FileLayout layout = LayoutFor(sheet);
  throw Refusal(fmt::format(
      "{}: the sheet holds the images of {} (mode {}, characters {}, {} layer{}); another name "
      "for them needs the same mode, characters and number of layers, in other colours",
      imagefile::BuildFileName(as), imagefile::BuildFileName(sheet), sheet.modeCode,
      RunsText(sheet.ranges), layout.layers, layout.layers == 1 ? "" : "s"));
}

}  // namespace

std::string SheetNoteText(const SheetNote& note) {
  std::string colours;
  for (int c = 1; c <= imagefile::kColourCount; ++c)
    if (note.choice.colours[static_cast<std::size_t>(c)])
      colours += fmt::format("{}{}", colours.empty() ? "" : ",", c);
  const imagefile::ModeEntry* mode = imagefile::FindMode(note.choice.modeCode);
  if (colours.empty() || (mode != nullptr && !mode->TakesColours())) colours = "none";
  return fmt::format("name {}\nmode {}\nranges {}\ncolours {}\nscale {}\n",
                     imagefile::BuildFileName(note.choice), note.choice.modeCode,
                     RangeDigits(note.choice.ranges), colours, note.scale);
}

std::optional<SheetNote> ReadSheetNote(std::string_view text) {
  std::map<std::string, std::string, std::less<>> fields;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::size_t blank = line.find(' ');
    if (blank != std::string_view::npos)
      fields.emplace(std::string(line.substr(0, blank)), std::string(line.substr(blank + 1)));
    start = end + 1;
  }
  for (const char* key : {"mode", "ranges", "colours", "scale"})
    if (!fields.contains(key)) return std::nullopt;
  SheetNote note;
  try {
    const std::string& mode = fields["mode"];
    if (mode.size() != 1 || imagefile::FindMode(mode[0]) == nullptr) return std::nullopt;
    note.choice.modeCode = mode[0];
    note.choice.ranges = ParseRanges(fields["ranges"]);
    if (fields["colours"] != "none") note.choice.colours = ParseColours(fields["colours"]);
    CheckChoice(note.choice);
  } catch (const Refusal&) {
    return std::nullopt;
  }
  const std::string& scale = fields["scale"];
  if (scale.size() != 1 || scale[0] < '1' || scale[0] > '0' + kMostScale) return std::nullopt;
  note.scale = scale[0] - '0';
  return note;
}

ImportedSheet ImportSheet(const pc::Frame& picture, std::optional<std::string_view> note,
                          const ImportChoices& choices) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() !=
          static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
    throw Failure("holds no picture");
  const Found found = FindSheet(picture, note);
  const imagefile::NameContents target = choices.as.value_or(found.choice);
  if (choices.as) CheckTarget(found.choice, target);
  const imagefile::ModeEntry& mode = *imagefile::FindMode(found.choice.modeCode);
  const imagefile::FileLayout layout = LayoutFor(found.choice);
  const SheetLayout s = LayoutFor(found);
  CheckGround(picture, found, s, layout);

  pc::Display display;
  pc::InitDisplay(display, pc::Adapter::All);
  pc::SetScreen(display, mode.screen);
  const std::vector<int> sheetColours = LayerColoursOf(found.choice);
  const std::vector<int> fileColours = LayerColoursOf(target);
  const std::vector<std::uint8_t> values = imagefile::SlotValues(found.choice.ranges);
  const int blockPixels = s.pixelWidth * s.pixelHeight;

  ImportedSheet result;
  result.choice = target;
  result.name = imagefile::BuildFileName(target);
  result.scale = found.scale;
  result.fromNote = found.fromNote;
  result.body.assign(layout.BodyWords(), 0);
  for (int layer = 0; layer < layout.layers; ++layer) {
    const int colour = sheetColours[static_cast<std::size_t>(layer)];
    const std::uint32_t ink =
        display.rgb[static_cast<std::size_t>(InkAttribute(mode, colour) & 15)];
    const std::uint32_t clear = display.rgb[0];
    const int fileInk = InkAttribute(mode, fileColours[static_cast<std::size_t>(layer)]);
    const auto where = [&](int slot, int x, int y) {
      return fmt::format(
          "{} in layer {} of {}, {}: pixel ({}, {}) of its image, at ({}, {}) on "
          "the sheet,",
          CharacterWords(values[static_cast<std::size_t>(slot)]), layer + 1, layout.layers,
          LayerLabel(colour), x, y, s.ImageX(slot) + x * s.pixelWidth,
          s.ImageY(layer, slot) + y * s.pixelHeight);
    };
    for (int slot = 0; slot < layout.charCount; ++slot) {
      for (int y = 0; y < mode.BoxHeight(); ++y)
        for (int x = 0; x < mode.BoxWidth(); ++x) {
          int set = 0;
          int cleared = 0;
          const int left = s.ImageX(slot) + x * s.pixelWidth;
          const int top = s.ImageY(layer, slot) + y * s.pixelHeight;
          for (int dy = 0; dy < s.pixelHeight; ++dy)
            for (int dx = 0; dx < s.pixelWidth; ++dx) {
              const std::uint32_t rgb = PixelOf(picture, left + dx, top + dy);
              if (rgb == ink)
                ++set;
              else if (rgb == clear)
                ++cleared;
              else if (choices.nearest)
                ++(Distance(rgb, ink) < Distance(rgb, clear) ? set : cleared);
              else
                throw Failure(fmt::format(
                    "{} is {}; in this layer a pixel is {} (set) or {} "
                    "(clear), and {} takes the nearer of the two",
                    where(slot, x, y), Hex(rgb), Hex(ink), Hex(clear), choices.nearestName));
            }
          if (set != 0 && cleared != 0 && !choices.nearest)
            throw Failure(
                fmt::format("{} is partly {} and partly {}: at scale {} a screen pixel "
                            "is {} x {} pixels of the sheet, set or clear as a whole "
                            "({} takes the greater part)",
                            where(slot, x, y), Hex(ink), Hex(clear), found.scale, s.pixelWidth,
                            s.pixelHeight, choices.nearestName));
          pc::SetPixel(display, x, y, 2 * set > blockPixels ? fileInk : 0);
        }
      pc::GetImage(display, 0, 0, mode.BoxWidth() - 1, mode.BoxHeight() - 1, result.body,
                   layout.SlotStart(layer, slot));
    }
  }
  result.bytes = ImageFileBytes(result.body);
  return result;
}

}  // namespace forge
