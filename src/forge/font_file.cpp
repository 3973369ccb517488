// Fonts for the capture. Console fonts (PSF 1 and 2) are read here, with their Unicode
// tables; everything else goes to FreeType, which must find a bitmap strike of the cell size.
// Every file is read through zlib, so gzipped fonts read as plain ones. Glyphs are looked up
// by the Unicode character each CP437 code shows, or by the code itself in a font encoded
// in code page 437. Every inconsistency of a file is an error naming it: a font read wrong
// would give files of wrong images that still look like the maker's.
#include "forge/font_file.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "base/cp437.h"
#include "base/glyph_bitmap.h"
#include "base/utf8.h"
#include "forge/forge.h"

namespace forge {
namespace {

constexpr std::size_t kLongestFont = 16 << 20;
constexpr int kWidestCell = 16;
// Bounds on a console font's header, so that its sizes multiply without overflow.
constexpr std::size_t kMostGlyphs = 65536;
constexpr std::size_t kLargestGlyph = 4096;
constexpr std::uint32_t kPsf2Magic = 0x864AB572;
constexpr std::size_t kPsf2HeaderBytes = 32;

// The line-drawing characters whose eighth column an MDA or Hercules card repeats in the
// ninth, so that their lines join across cells.
constexpr int kFirstLineDrawing = 192;
constexpr int kLastLineDrawing = 223;

// Where row `y` of character `code` sits in LoadedFont::rows.
std::size_t RowIndex(int code, int height, int y) {
  return static_cast<std::size_t>(code) * static_cast<std::size_t>(height) +
         static_cast<std::size_t>(y);
}

[[noreturn]] void Bad(const std::filesystem::path& file, std::string_view what) {
  throw Failure(fmt::format("{}: {}", file.string(), what));
}

std::string Bytes(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) Bad(file, "is a folder, not a font");
  const std::unique_ptr<gzFile_s, decltype(&gzclose)> in(gzopen(file.c_str(), "rb"), &gzclose);
  if (!in) Bad(file, fmt::format("cannot be read: {}", std::strerror(errno)));
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const int n = gzread(in.get(), buffer, sizeof buffer);
    int error = Z_OK;
    const char* why = gzerror(in.get(), &error);
    if (n < 0 || (error != Z_OK && error != Z_STREAM_END)) {
      // A compressed file cut short reads as far as it goes and then reports it here.
      if (error == Z_ERRNO) Bad(file, fmt::format("cannot be read: {}", std::strerror(errno)));
      Bad(file, fmt::format("is damaged compressed data ({})", why != nullptr ? why : "zlib"));
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > kLongestFont) Bad(file, "is too large for a font");
  }
  return bytes;
}

std::uint32_t Little(std::string_view b, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i)
    value = value << 8 | static_cast<std::uint8_t>(b[at + static_cast<std::size_t>(i)]);
  return value;
}

std::string SizeText(int width, int height) { return fmt::format("{} x {}", width, height); }

// What a mode's cell takes: its own size, and for 9 x 14 also 8 x 14, widened.
struct Cell {
  int width;
  int height;
  bool Takes(int w, int h) const { return h == height && (w == width || Widens(w, h)); }
  bool Widens(int w, int h) const { return width == 9 && height == 14 && w == 8 && h == 14; }
};

[[noreturn]] void WrongSize(const std::filesystem::path& file, const std::string& has, Cell cell) {
  Bad(file, fmt::format("has cells of {} pixels; the mode needs {}{}", has,
                        SizeText(cell.width, cell.height),
                        cell.width == 9 && cell.height == 14 ? " (or 8 x 14, widened)" : ""));
}

// ---- BDF ----

// The whole number after `skip` words of a BDF line; -1 when there is none.
long BdfNumber(std::string_view line, int skip) {
  for (int i = 0; i < skip; ++i) {
    const std::size_t next = line.find_first_not_of(' ', line.find(' '));
    if (next == std::string_view::npos) return -1;
    line.remove_prefix(next);
  }
  long value = 0;
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
  return error == std::errc() && end != line.data() ? value : -1;
}

// A bitmap row of a glyph `width` pixels wide: hexadecimal digits in whole bytes, at least as
// many as the width needs (FreeType would draw a row that is not hexadecimal, or is cut, blank).
void CheckBdfRow(const std::filesystem::path& file, std::string_view row, const std::string& glyph,
                 long width, std::size_t number) {
  const auto digits = [&] { return row.substr(0, 24); };
  if (row.empty() || row.find_first_not_of("0123456789ABCDEFabcdef") != std::string_view::npos)
    Bad(file, fmt::format("has a glyph (STARTCHAR {}) whose bitmap row \"{}\" is not hexadecimal, "
                          "at line {}",
                          glyph, digits(), number));
  if (row.size() % 2 != 0)
    Bad(file, fmt::format("has a glyph (STARTCHAR {}) whose bitmap row \"{}\" is an odd number of "
                          "hexadecimal digits (not whole bytes), at line {}",
                          glyph, digits(), number));
  const auto needs = static_cast<std::size_t>((std::max(width, 0L) + 7) / 8 * 2);
  if (row.size() < needs)
    Bad(file, fmt::format("has a glyph (STARTCHAR {}) whose bitmap row \"{}\" is {} digits where "
                          "its BBX width of {} needs {}, at line {}",
                          glyph, digits(), row.size(), width, needs, number));
}

// What FreeType's BDF reader lets pass: a glyph of more or fewer bitmap rows than its box
// says (it would draw the missing rows blank), rows that are not hexadecimal, a CHARS count
// that is not the number of glyphs (a file cut between glyphs), a file cut inside a glyph. A
// glyph with no bitmap rows at all is a blank one, as some tools write them; FreeType still
// keeps a bitmap of its box, so the boxes of such glyphs may not claim more bytes than the
// whole file holds (every drawn row is in the file itself).
void CheckBdf(const std::filesystem::path& file, std::string_view b) {
  if (!b.starts_with("STARTFONT")) return;
  long declared = -1;
  long glyphs = 0;
  std::string glyph;  // the glyph being read; empty between glyphs
  long width = -1;
  long height = -1;
  long rows = -1;                 // the bitmap rows so far, inside a BITMAP
  std::uintmax_t blankBytes = 0;  // the boxes of the glyphs without rows, in bitmap bytes
  bool ended = false;
  for (std::size_t at = 0, number = 1; at < b.size() && !ended; ++number) {
    const std::size_t end = std::min(b.find('\n', at), b.size());
    std::string_view line = b.substr(at, end - at);
    at = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::string_view word = line.substr(0, line.find(' '));
    if (word == "ENDCHAR") {
      if (rows > 0 && rows != height)
        Bad(file, fmt::format("has a glyph (STARTCHAR {}) of {} bitmap rows where its BBX says {}, "
                              "at line {}",
                              glyph, rows, height, number));
      if (rows == 0 && width > 0 && height > 0)
        blankBytes +=
            static_cast<std::uintmax_t>((width + 7) / 8) * static_cast<std::uintmax_t>(height);
      if (blankBytes > b.size())
        Bad(file, fmt::format("has blank glyphs whose boxes claim more than the file's {} bytes, "
                              "at STARTCHAR {} (line {})",
                              b.size(), glyph, number));
      glyph.clear();
      rows = -1;
    } else if (rows >= 0) {
      ++rows;
      while (line.ends_with(' ') || line.ends_with('\t')) line.remove_suffix(1);
      CheckBdfRow(file, line, glyph, width, number);
    } else if (word == "CHARS") {
      declared = BdfNumber(line, 1);
    } else if (word == "STARTCHAR") {
      ++glyphs;
      glyph = line.substr(std::min(line.size(), word.size() + 1), 40);
      if (glyph.empty()) glyph = "?";
      width = -1;
      height = -1;
    } else if (word == "BBX") {
      width = BdfNumber(line, 1);
      height = BdfNumber(line, 2);
    } else if (word == "BITMAP") {
      rows = 0;
    } else if (word == "ENDFONT") {
      ended = true;
    }
  }
  if (!glyph.empty()) Bad(file, fmt::format("is cut short inside a glyph (STARTCHAR {})", glyph));
  if (!ended) Bad(file, "is cut short: it has no ENDFONT line");
  if (declared >= 0 && declared != glyphs)
    Bad(file, fmt::format("says CHARS {} but holds {} glyphs", declared, glyphs));
}

// ---- PC screen fonts ----

struct ScreenFont {
  int width = 8;
  int height = 0;
  std::size_t glyphs = 0;
  std::size_t glyphBytes = 0;
  std::size_t firstGlyph = 0;
  std::map<char32_t, std::size_t> byCharacter;  // from the Unicode table; empty without one
  bool hasTable = false;
};

// Checks the glyphs' sizes against the file, whatever the version.
void CheckGlyphs(const std::filesystem::path& file, std::string_view b, const ScreenFont& f) {
  if (f.glyphs == 0) Bad(file, "is a console font of no glyphs");
  if (f.height == 0 || f.width == 0)
    Bad(file, fmt::format("is a console font of {} glyphs, which cannot be drawn",
                          SizeText(f.width, f.height)));
  const std::size_t need = f.firstGlyph + f.glyphs * f.glyphBytes;
  if (need > b.size())
    Bad(file, fmt::format("is cut short: its {} glyphs need {} bytes, the file holds {}", f.glyphs,
                          need, b.size()));
}

// The characters the 256 CP437 codes show, sorted.
std::array<char32_t, 256> Cp437Characters() {
  std::array<char32_t, 256> characters{};
  for (int code = 0; code < 256; ++code)
    characters[static_cast<std::size_t>(code)] =
        base::Cp437ToUnicode(static_cast<std::uint8_t>(code));
  std::sort(characters.begin(), characters.end());
  return characters;
}

// The Unicode table after the glyphs: for each glyph its characters, then sequences (after
// the start mark) that the capture does not use, then the end mark. Only the characters of
// code page 437 are kept, so that a table of every character costs no more than one of those.
template <typename Next>
void ReadTable(const std::filesystem::path& file, std::string_view b, ScreenFont& f, Next next) {
  const std::array<char32_t, 256> wanted = Cp437Characters();
  std::size_t at = f.firstGlyph + f.glyphs * f.glyphBytes;
  for (std::size_t glyph = 0; glyph < f.glyphs; ++glyph) {
    bool sequence = false;
    for (;;) {
      if (at >= b.size())
        Bad(file, fmt::format("is cut short inside its Unicode table, at glyph {} of {}", glyph,
                              f.glyphs));
      const std::optional<char32_t> c = next(at);  // nullopt: the end of this glyph's entry
      if (!c) break;
      if (*c == 0xFFFE)
        sequence = true;
      else if (!sequence && std::binary_search(wanted.begin(), wanted.end(), *c))
        f.byCharacter.emplace(*c, glyph);
    }
  }
}

// PSF 1: a glyph count flag, 8-pixel rows, a table of 16-bit characters per glyph.
std::optional<ScreenFont> ReadPsf1(const std::filesystem::path& file, std::string_view b) {
  if (b.size() < 2 || static_cast<std::uint8_t>(b[0]) != 0x36 ||
      static_cast<std::uint8_t>(b[1]) != 0x04)
    return std::nullopt;
  if (b.size() < 4) Bad(file, "is cut short inside its console font header");
  ScreenFont f;
  const auto mode = static_cast<std::uint8_t>(b[2]);
  if ((mode & ~0x07) != 0)
    Bad(file, fmt::format("is a console font of an unknown mode ({})", mode));
  f.height = static_cast<std::uint8_t>(b[3]);
  f.glyphs = (mode & 1) != 0 ? 512 : 256;
  f.glyphBytes = static_cast<std::size_t>(f.height);
  f.firstGlyph = 4;
  CheckGlyphs(file, b, f);
  f.hasTable = (mode & 0x06) != 0;
  if (f.hasTable)
    ReadTable(file, b, f, [&](std::size_t& at) -> std::optional<char32_t> {
      if (at + 1 >= b.size())
        Bad(file, fmt::format("is cut short inside its Unicode table, at byte {}", at));
      const std::uint32_t c = Little(b, at, 2);
      at += 2;
      if (c == 0xFFFF) return std::nullopt;
      return static_cast<char32_t>(c);
    });
  return f;
}

// PSF 2: a header of its own, rows of whole bytes, a table of UTF-8 characters per glyph.
std::optional<ScreenFont> ReadPsf2(const std::filesystem::path& file, std::string_view b) {
  if (b.size() < 4 || Little(b, 0, 4) != kPsf2Magic) return std::nullopt;
  if (b.size() < kPsf2HeaderBytes) Bad(file, "is cut short inside its console font header");
  ScreenFont f;
  const std::uint32_t version = Little(b, 4, 4);
  f.firstGlyph = Little(b, 8, 4);
  const std::uint32_t flags = Little(b, 12, 4);
  f.glyphs = Little(b, 16, 4);
  f.glyphBytes = Little(b, 20, 4);
  f.height = static_cast<int>(std::min<std::uint32_t>(Little(b, 24, 4), 1U << 16));
  f.width = static_cast<int>(std::min<std::uint32_t>(Little(b, 28, 4), 1U << 16));
  if (version != 0) Bad(file, fmt::format("is a console font of an unknown version ({})", version));
  if (f.firstGlyph < kPsf2HeaderBytes || f.firstGlyph > b.size())
    Bad(file, fmt::format("is a console font whose header claims {} bytes (at least {}, at most "
                          "the file's {})",
                          f.firstGlyph, kPsf2HeaderBytes, b.size()));
  if ((flags & ~1U) != 0)
    Bad(file, fmt::format("is a console font of unknown flags ({:#x})", flags));
  if (f.glyphs > kMostGlyphs)
    Bad(file, fmt::format("is a console font of {} glyphs, too many", f.glyphs));
  const std::size_t rowBytes = (static_cast<std::size_t>(f.width) + 7) / 8;
  if (f.glyphBytes > kLargestGlyph || f.glyphBytes != rowBytes * static_cast<std::size_t>(f.height))
    Bad(file, fmt::format("is a console font whose glyphs of {} take {} bytes each, not {}",
                          SizeText(f.width, f.height), f.glyphBytes,
                          rowBytes * static_cast<std::size_t>(f.height)));
  CheckGlyphs(file, b, f);
  f.hasTable = (flags & 1) != 0;
  if (f.hasTable)
    ReadTable(file, b, f, [&](std::size_t& at) -> std::optional<char32_t> {
      const auto byte = static_cast<std::uint8_t>(b[at]);
      if (byte == 0xFF) {
        ++at;
        return std::nullopt;
      }
      if (byte == 0xFE) {
        ++at;
        return 0xFFFE;
      }
      const base::Utf8Step step = base::FirstUtf8(b.substr(at));
      if (step.length == 0)
        Bad(file, fmt::format("is cut short inside its Unicode table, at byte {}", at));
      if (!step.character)
        Bad(file, fmt::format("has a Unicode table that is not UTF-8, at byte {}", at));
      at += step.length;
      return *step.character;
    });
  return f;
}

LoadedFont FromScreenFont(const std::filesystem::path& file, std::string_view b,
                          const ScreenFont& f, Cell cell) {
  if (!cell.Takes(f.width, f.height)) WrongSize(file, SizeText(f.width, f.height), cell);
  const int width = f.width;
  const int height = f.height;
  const std::size_t rowBytes = (static_cast<std::size_t>(width) + 7) / 8;
  LoadedFont font{width,
                  height,
                  std::vector<std::uint16_t>(256 * static_cast<std::size_t>(height), 0),
                  {},
                  false};
  for (int code = 0; code < 256; ++code) {
    std::optional<std::size_t> glyph;
    // Without a table, glyph n is code n, as the console loads it.
    if (!f.hasTable)
      glyph = static_cast<std::size_t>(code);
    else if (const auto it =
                 f.byCharacter.find(base::Cp437ToUnicode(static_cast<std::uint8_t>(code)));
             it != f.byCharacter.end())
      glyph = it->second;
    if (!glyph || *glyph >= f.glyphs) {
      font.lacking[static_cast<std::size_t>(code)] = true;
      continue;
    }
    for (int y = 0; y < height; ++y) {
      std::uint32_t bits = 0;
      const std::size_t row =
          f.firstGlyph + *glyph * f.glyphBytes + static_cast<std::size_t>(y) * rowBytes;
      for (std::size_t i = 0; i < rowBytes; ++i)
        bits = bits << 8 | static_cast<std::uint8_t>(b[row + i]);
      bits >>=
          rowBytes * 8 - static_cast<std::size_t>(width);  // the leftmost pixel in bit width - 1
      font.rows[RowIndex(code, height, y)] = static_cast<std::uint16_t>(bits);
    }
  }
  return font;
}

// ---- everything FreeType reads ----

struct FreeTypeLibrary {
  FT_Library library = nullptr;
  FreeTypeLibrary() {
    if (FT_Init_FreeType(&library) != 0) throw Failure("FreeType cannot start");
  }
  ~FreeTypeLibrary() { FT_Done_FreeType(library); }
  FreeTypeLibrary(const FreeTypeLibrary&) = delete;
  FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
};

struct Face {
  FT_Face face = nullptr;
  Face() = default;
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
  ~Face() {
    if (face != nullptr) FT_Done_Face(face);
  }
};

// The X11 character sets (CHARSET_REGISTRY-CHARSET_ENCODING) that are code page 437.
constexpr std::array<std::string_view, 5> kCodePage437Sets = {"ibm-437", "ibm-cp437", "cp437-0",
                                                              "cp437-1", "microsoft-cp437"};

struct EncodingName {
  FT_Encoding encoding;
  std::string_view name;
};
constexpr std::array<EncodingName, 9> kEncodingNames = {{
    {FT_ENCODING_MS_SYMBOL, "a symbol map (Microsoft symbol)"},
    {FT_ENCODING_SJIS, "Shift JIS"},
    {FT_ENCODING_PRC, "the PRC code page"},
    {FT_ENCODING_BIG5, "Big5"},
    {FT_ENCODING_WANSUNG, "Wansung"},
    {FT_ENCODING_JOHAB, "Johab"},
    {FT_ENCODING_ADOBE_STANDARD, "Adobe Standard"},
    {FT_ENCODING_ADOBE_LATIN_1, "Adobe Latin 1"},
    {FT_ENCODING_APPLE_ROMAN, "an 8-bit code page map (Apple Roman)"},
}};

std::string Lower(std::string_view text) {
  std::string lower;
  for (const char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// How the 256 codes are looked up when the font has no Unicode map: through its own map when
// that is code page 437, code to code; any other encoding is refused by name.
void SelectCodePage437(const std::filesystem::path& file, FT_Face face) {
  const char* encoding = nullptr;
  const char* registry = nullptr;
  if (FT_Get_BDF_Charset_ID(face, &encoding, &registry) == 0) {
    const std::string set = fmt::format("{}-{}", registry != nullptr ? registry : "",
                                        encoding != nullptr ? encoding : "");
    if (registry == nullptr && encoding == nullptr)
      Bad(file,
          "names no character set (CHARSET_REGISTRY and CHARSET_ENCODING): neither Unicode "
          "nor code page 437");
    if (std::find(kCodePage437Sets.begin(), kCodePage437Sets.end(), Lower(set)) ==
        kCodePage437Sets.end())
      Bad(file,
          fmt::format("is encoded in {}: only Unicode and code page 437 fonts are read", set));
    if (face->num_charmaps < 1 || FT_Set_Charmap(face, face->charmaps[0]) != 0)
      Bad(file, "has no character map");
    return;
  }
  if (face->num_charmaps < 1) Bad(file, "has no character map");
  std::string maps;
  for (int i = 0; i < face->num_charmaps; ++i) {
    const FT_CharMap map = face->charmaps[i];
    const auto* known =
        std::find_if(kEncodingNames.begin(), kEncodingNames.end(),
                     [&](const EncodingName& e) { return e.encoding == map->encoding; });
    maps += (maps.empty() ? "" : ", ") +
            (known != kEncodingNames.end()
                 ? std::string(known->name)
                 : fmt::format("platform {} encoding {}", map->platform_id, map->encoding_id));
  }
  Bad(file,
      fmt::format("has no Unicode map, only {}: only Unicode and code page 437 fonts are read",
                  maps));
}

// A TrueType or OpenType bitmap strike's ascent and widest glyph as the strike itself records
// them (the horizontal line metrics of its entry in EBLC, CBLC or Apple's bloc table, which
// share that layout); nullopt for other fonts, and for a value the strike leaves 0. For a font
// that also has outlines FreeType's size metrics are the outlines', scaled to the strike,
// which need not be the strike's: placed by that ascender a whole strike can sit rows low and
// lose its bottom rows, and that advance can make an 8-pixel strike 7 pixels wide.
struct StrikeLine {
  std::optional<int> ascent;
  std::optional<int> width;
};
StrikeLine StrikeMetrics(FT_Face face, int strike, std::size_t fileBytes) {
  constexpr std::size_t kHeaderBytes = 8;
  constexpr std::size_t kStrikeBytes = 48;
  constexpr std::size_t kAscentAt = 16;    // hori.ascender, a signed byte
  constexpr std::size_t kDescentAt = 17;   // hori.descender, a signed byte
  constexpr std::size_t kWidthMaxAt = 18;  // hori.widthMax, an unsigned byte
  constexpr std::size_t kPpemYAt = 45;
  for (const FT_ULong tag : {TTAG_EBLC, TTAG_CBLC, TTAG_bloc}) {
    FT_ULong length = 0;
    // A table no longer than the file that holds it: its length is not taken on trust.
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length < kHeaderBytes ||
        length > fileBytes)
      continue;
    std::vector<FT_Byte> table(length);
    if (FT_Load_Sfnt_Table(face, tag, 0, table.data(), &length) != 0) continue;
    const std::size_t count = std::uint32_t{table[4]} << 24 | std::uint32_t{table[5]} << 16 |
                              std::uint32_t{table[6]} << 8 | std::uint32_t{table[7]};
    if (count > (length - kHeaderBytes) / kStrikeBytes) continue;  // a table cut short
    // FreeType's sizes are the strikes in order; the size's ppem confirms which it is.
    const auto ppem = static_cast<std::size_t>(face->available_sizes[strike].y_ppem >> 6);
    const auto entry = static_cast<std::size_t>(strike);
    if (entry >= count) continue;
    const FT_Byte* line = &table[kHeaderBytes + entry * kStrikeBytes];
    if (line[kPpemYAt] != ppem) continue;
    StrikeLine found;
    const auto ascent = static_cast<std::int8_t>(line[kAscentAt]);
    if (ascent != 0 || line[kDescentAt] != 0) found.ascent = ascent;
    if (line[kWidthMaxAt] != 0) found.width = line[kWidthMaxAt];
    return found;
  }
  return {};
}

LoadedFont FromFreeType(const std::filesystem::path& file, const std::string& bytes, Cell cell) {
  FreeTypeLibrary ft;
  Face f;
  if (FT_New_Memory_Face(ft.library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                         static_cast<FT_Long>(bytes.size()), 0, &f.face) != 0)
    Bad(file, "is not a font FreeType or the console can read");
  if (!FT_HAS_FIXED_SIZES(f.face) || f.face->num_fixed_sizes == 0)
    Bad(file,
        "has no bitmap strikes (an outline font); give a bitmap font: BDF, PCF, PSF or "
        "TrueType with bitmap strikes");
  std::string sizes;
  std::optional<int> match;
  int width = 0;
  for (int i = 0; i < f.face->num_fixed_sizes; ++i) {
    if (FT_Select_Size(f.face, i) != 0) continue;
    const int w = StrikeMetrics(f.face, i, bytes.size())
                      .width.value_or(static_cast<int>(f.face->size->metrics.max_advance >> 6));
    const int h = f.face->available_sizes[i].height;
    sizes += (sizes.empty() ? "" : ", ") + SizeText(w, h);
    // The cell's own size first; 8 x 14 for 9 x 14 only when there is none.
    if (cell.Takes(w, h) && (!match || (w == cell.width && width != cell.width))) {
      match = i;
      width = w;
    }
  }
  if (!match)
    WrongSize(file, sizes.empty() ? std::string("no size FreeType can select") : sizes, cell);
  const int height = cell.height;
  FT_Select_Size(f.face, *match);
  const bool unicode = FT_Select_Charmap(f.face, FT_ENCODING_UNICODE) == 0;
  if (!unicode) SelectCodePage437(file, f.face);
  const int ascender = StrikeMetrics(f.face, *match, bytes.size())
                           .ascent.value_or(static_cast<int>(f.face->size->metrics.ascender >> 6));
  LoadedFont font{width,
                  height,
                  std::vector<std::uint16_t>(256 * static_cast<std::size_t>(height), 0),
                  {},
                  false};
  for (int code = 0; code < 256; ++code) {
    const auto cp437 = static_cast<std::uint8_t>(code);
    const FT_ULong character = unicode ? base::Cp437ToUnicode(cp437) : static_cast<FT_ULong>(code);
    const FT_UInt index = FT_Get_Char_Index(f.face, character);
    if (index == 0) {
      font.lacking[cp437] = true;
      continue;
    }
    if (FT_Load_Glyph(f.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
      Bad(file, fmt::format("has a glyph for code {} that FreeType cannot draw", code));
    const FT_GlyphSlot slot = f.face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // A glyph without bitmap lines is blank; one of rows shorter than its width is damaged.
    if (bitmap.buffer == nullptr || bitmap.rows == 0 || bitmap.width == 0) continue;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
      Bad(file, fmt::format("has a glyph for code {} that is not one bit a pixel", code));
    if (bitmap.pitch < static_cast<int>((bitmap.width + 7) / 8))
      Bad(file, fmt::format("has a glyph for code {} whose rows are shorter than its width", code));
    const base::MonoBitmap mono{
        std::span(bitmap.buffer,
                  static_cast<std::size_t>(bitmap.rows) * static_cast<std::size_t>(bitmap.pitch)),
        static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), bitmap.pitch};
    const int cut = base::DrawMonoBitmap(
        mono, slot->bitmap_left, ascender - slot->bitmap_top, width,
        std::span(font.rows).subspan(RowIndex(code, height, 0), static_cast<std::size_t>(height)));
    font.cut[cp437] = cut > 0;
  }
  return font;
}

}  // namespace

LoadedFont WidenToNineColumns(const LoadedFont& font) {
  LoadedFont wide = font;
  wide.width = 9;
  wide.widened = true;
  for (int code = 0; code < 256; ++code)
    for (int y = 0; y < font.height; ++y) {
      const std::size_t at = RowIndex(code, font.height, y);
      const auto row = static_cast<unsigned>(font.rows[at]);
      const bool repeats = code >= kFirstLineDrawing && code <= kLastLineDrawing;
      wide.rows[at] = static_cast<std::uint16_t>(row << 1 | (repeats ? row & 1U : 0U));
    }
  return wide;
}

LoadedFont LoadFontFile(const std::filesystem::path& file, int width, int height) {
  if (width > kWidestCell) throw Failure("cells wider than 16 pixels are not drawn");
  const Cell cell{width, height};
  const std::string bytes = Bytes(file);
  std::optional<ScreenFont> psf = ReadPsf1(file, bytes);
  if (!psf) psf = ReadPsf2(file, bytes);
  if (!psf) CheckBdf(file, bytes);
  LoadedFont font = psf ? FromScreenFont(file, bytes, *psf, cell) : FromFreeType(file, bytes, cell);
  return cell.Widens(font.width, font.height) ? WidenToNineColumns(font) : font;
}

}  // namespace forge
