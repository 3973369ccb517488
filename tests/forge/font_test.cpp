// glyforge make --font: the images of another font, from a console font (PSF 1 and 2, also
// gzipped) or a bitmap font FreeType reads (BDF, PCF, TrueType of bitmap strikes); a font of
// another cell size is refused with the sizes it has. The small fonts are made here, byte by
// byte.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fmt/format.h>

#include <functional>
#include <vector>

#include "forge/font_file.h"
#include "forge/forge.h"
#include "support/forge_run.h"
#include "support/scenario.h"

namespace forge {
namespace {

using support::ForgeResult;
using support::RunForge;
using support::TempDir;
namespace fs = std::filesystem;

// A glyph every row of which tells its character and row apart.
std::uint8_t Row(int code, int y) {
  return static_cast<std::uint8_t>((code * 7 + y * 29 + 1) & 0xFF);
}

void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// PSF 2 without a Unicode table: glyph n is character n.
std::string Psf2(int height) {
  std::string f;
  for (const std::uint32_t v : {0x864AB572U, 0U, 32U, 0U, 256U, static_cast<std::uint32_t>(height),
                                static_cast<std::uint32_t>(height), 8U})
    Put32(f, v);
  for (int c = 0; c < 256; ++c)
    for (int y = 0; y < height; ++y) f += static_cast<char>(Row(c, y));
  return f;
}

// PSF 1 with a Unicode table that puts the glyphs in reverse order: glyph 255 - n shows the
// character CP437 code n shows.
std::string Psf1Reversed(int height) {
  std::string f = {'\x36', '\x04', '\x02', static_cast<char>(height)};
  for (int g = 0; g < 256; ++g)
    for (int y = 0; y < height; ++y) f += static_cast<char>(Row(255 - g, y));
  for (int g = 0; g < 256; ++g) {
    const int code = 255 - g;
    // only the printable ASCII characters map to themselves; enough for the test
    const char32_t c = code >= 32 && code < 127 ? static_cast<char32_t>(code) : 0xE000 + code;
    f += static_cast<char>(c & 0xFF);
    f += static_cast<char>(c >> 8);
    f += '\xFF';
    f += '\xFF';
  }
  return f;
}

// A BDF of the characters `first` to `last` in one character set, the glyphs at their codes.
std::string Bdf(int width, int height, std::string_view registry = "ISO10646",
                std::string_view encoding = "1", int first = 33, int last = 126) {
  std::string f = fmt::format(
      "STARTFONT 2.1\nFONT -test-fixed-medium-r-normal--{0}-{1}-75-75-c-{2}-{5}-{6}\n"
      "SIZE {0} 75 75\nFONTBOUNDINGBOX {3} {0} 0 -1\nSTARTPROPERTIES 4\nFONT_ASCENT {4}\n"
      "FONT_DESCENT 1\nCHARSET_REGISTRY \"{5}\"\nCHARSET_ENCODING \"{6}\"\nENDPROPERTIES\n"
      "CHARS {7}\n",
      height, height * 10, width * 10, width, height - 1, registry, encoding, last - first + 1);
  for (int c = first; c <= last; ++c) {
    f += fmt::format(
        "STARTCHAR c{0}\nENCODING {0}\nSWIDTH 500 0\nDWIDTH {1} 0\nBBX {1} {2} 0 -1\nBITMAP\n", c,
        width, height);
    for (int y = 0; y < height; ++y) f += fmt::format("{:02X}\n", Row(c, y));
    f += "ENDCHAR\n";
  }
  return f + "ENDFONT\n";
}

// Bdf(8, 8) with row `y` of the glyph of "A" (c65) replaced by `row`.
std::string BdfWithRow(int y, std::string_view row) {
  std::string f = Bdf(8, 8);
  const std::size_t at =
      f.find("BITMAP\n", f.find("STARTCHAR c65\n")) + 7 + static_cast<std::size_t>(y) * 3;
  return f.replace(at, 2, row);
}

void Put16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

// A PCF (the X server's compiled form of a BDF) of the characters `first` to `last` in one
// character set, at most 8 pixels wide: the five tables FreeType needs, little-endian, rows
// of one byte, most significant bit first. Glyph 0 is a blank no code names.
std::string Pcf(int width, int height, std::string_view registry = "ISO10646",
                std::string_view encoding = "1", int first = 33, int last = 126) {
  const int glyphs = last - first + 2;
  const auto metric = [&](std::string& t) {
    for (const int v : {0, width, width, height - 1, 1, 0}) Put16(t, static_cast<std::uint16_t>(v));
  };
  // PCF_PROPERTIES: name, whether a string, value; then the strings they point into.
  std::string properties, strings;
  const auto text = [&strings](std::string_view s) {
    const auto at = static_cast<std::uint32_t>(strings.size());
    strings += std::string(s) + '\0';
    return at;
  };
  struct Property {
    std::string_view name;
    bool isString;
    std::uint32_t value;
  };
  const Property props[] = {
      {"FONT_ASCENT", false, static_cast<std::uint32_t>(height - 1)},
      {"FONT_DESCENT", false, 1},
      {"PIXEL_SIZE", false, static_cast<std::uint32_t>(height)},
      {"CHARSET_REGISTRY", true, text(registry)},
      {"CHARSET_ENCODING", true, text(encoding)},
  };
  Put32(properties, 0);
  Put32(properties, std::size(props));
  for (const Property& p : props) {
    Put32(properties, text(p.name));
    properties += static_cast<char>(p.isString ? 1 : 0);
    Put32(properties, p.value);
  }
  properties += std::string(4 - std::size(props) % 4, '\0');
  Put32(properties, static_cast<std::uint32_t>(strings.size()));
  properties += strings;
  // PCF_ACCELERATORS: constant metrics, the ascent and descent, the bounds.
  std::string accelerators;
  Put32(accelerators, 0);
  accelerators += std::string{1, 1, 1, 1, 1, 0, 0, 0};
  for (const int v : {height - 1, 1, 0}) Put32(accelerators, static_cast<std::uint32_t>(v));
  metric(accelerators);
  metric(accelerators);
  // PCF_METRICS: every glyph the same box.
  std::string metrics;
  Put32(metrics, 0);
  Put32(metrics, static_cast<std::uint32_t>(glyphs));
  for (int g = 0; g < glyphs; ++g) metric(metrics);
  // PCF_BITMAPS: rows padded to one byte, bits most significant first (format bit 3).
  std::string bitmaps;
  Put32(bitmaps, 8);
  Put32(bitmaps, static_cast<std::uint32_t>(glyphs));
  for (int g = 0; g < glyphs; ++g) Put32(bitmaps, static_cast<std::uint32_t>(g * height));
  for (const int pad : {1, 2, 4, 8})
    Put32(bitmaps, static_cast<std::uint32_t>(glyphs * height * pad));
  bitmaps += std::string(static_cast<std::size_t>(height), '\0');
  for (int c = first; c <= last; ++c)
    for (int y = 0; y < height; ++y)
      bitmaps += static_cast<char>(Row(c, y) & (0xFF << (8 - width)));
  // PCF_BDF_ENCODINGS: one row of codes, each naming its glyph.
  std::string encodings;
  Put32(encodings, 0);
  for (const int v : {first, last, 0, 0, first}) Put16(encodings, static_cast<std::uint16_t>(v));
  for (int c = first; c <= last; ++c) Put16(encodings, static_cast<std::uint16_t>(c - first + 1));

  // The table of contents: each table's type, its format (as its first word), size and place.
  const std::pair<std::uint32_t, const std::string*> tables[] = {
      {1, &properties}, {2, &accelerators}, {4, &metrics}, {8, &bitmaps}, {32, &encodings}};
  std::string f =
      "\x01"
      "fcp";
  Put32(f, std::size(tables));
  std::uint32_t offset = 8 + 16 * std::size(tables);
  std::string body;
  for (const auto& [type, table] : tables) {
    Put32(f, type);
    f += table->substr(0, 4);
    Put32(f, static_cast<std::uint32_t>(table->size()));
    Put32(f, offset);
    const std::string padded = *table + std::string((4 - table->size() % 4) % 4, '\0');
    body += padded;
    offset += static_cast<std::uint32_t>(padded.size());
  }
  return f + body;
}

void Put16Big(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v >> 8);
  out += static_cast<char>(v & 0xFF);
}

void Put32Big(std::string& out, std::uint32_t v) {
  Put16Big(out, static_cast<std::uint16_t>(v >> 16));
  Put16Big(out, static_cast<std::uint16_t>(v & 0xFFFF));
}

// A TrueType font of one 8 x 8 bitmap strike, the characters 33 to 126 at glyphs 1 to 94,
// through one byte-encoding cmap of the given platform and encoding (3 1: Unicode, 3 0: a
// symbol map, 1 0: Apple Roman). Big-endian, as TrueType is. The strike's glyphs stand 7
// rows above the baseline and 1 below, as its line metrics say. With `outlines` the font
// also has (empty) outlines, whose ascender and widest advance in hhea are `ascender` and
// `advance` units of the 1024 an em has: FreeType then gives those, scaled to the strike, as
// the size's ascender and widest advance.
std::string TrueTypeBitmapFont(std::uint16_t platform, std::uint16_t encoding,
                               bool outlines = false, int ascender = 896, int advance = 1024) {
  constexpr int kFirst = 33, kLast = 126, kGlyphs = kLast - kFirst + 2, kSize = 8;
  std::string head;  // units per em, the glyphs' box, no outlines to locate
  for (const std::uint32_t v : {0x00010000U, 0x00010000U, 0U, 0x5F0F3CF5U}) Put32Big(head, v);
  Put16Big(head, 0);
  Put16Big(head, 1024);
  head += std::string(16, '\0');  // created, modified
  for (const int v : {0, -128, 1024, 896, 0, kSize, 2, 0, 0})
    Put16Big(head, static_cast<std::uint16_t>(v));
  std::string maxp;
  Put32Big(maxp, 0x00005000);
  Put16Big(maxp, kGlyphs);
  std::string hhea;
  Put32Big(hhea, 0x00010000);
  for (const int v : {ascender, -128, 0, advance, 0, 0, 1024, 1, 0, 0, 0, 0, 0, 0, 0, 1})
    Put16Big(hhea, static_cast<std::uint16_t>(v));
  std::string hmtx;
  Put16Big(hmtx, 1024);
  Put16Big(hmtx, 0);
  hmtx += std::string(std::size_t{2} * (kGlyphs - 1), '\0');
  std::string cmap;  // one subtable of format 0: a glyph for each byte
  for (const int v : {0, 1, int{platform}, int{encoding}})
    Put16Big(cmap, static_cast<std::uint16_t>(v));
  Put32Big(cmap, 12);
  for (const std::uint16_t v : {0, 262, 0}) Put16Big(cmap, v);
  for (int c = 0; c < 256; ++c)
    cmap += static_cast<char>(c >= kFirst && c <= kLast ? c - kFirst + 1 : 0);
  // EBLC: one strike, one index subtable of format 2 (images of one size, metrics here) for
  // image format 5 (the bits alone); EBDT: the images, glyph after glyph.
  std::string eblc;
  Put32Big(eblc, 0x00020000);
  Put32Big(eblc, 1);
  const std::uint32_t arrayAt = 8 + 48;
  for (const std::uint32_t v : {arrayAt, 8U + 20U, 1U, 0U}) Put32Big(eblc, v);
  const std::string lineMetrics = {7, -1, kSize, 1, 0, 0, 0, 0, 7, -1, 0, 0};
  eblc += lineMetrics + lineMetrics;
  for (const std::uint16_t v : {1, kGlyphs - 1}) Put16Big(eblc, v);
  eblc += std::string{kSize, kSize, 1, 1};
  for (const std::uint16_t v : {1, kGlyphs - 1}) Put16Big(eblc, v);
  Put32Big(eblc, 8);  // the subtable, after this array
  for (const std::uint16_t v : {2, 5}) Put16Big(eblc, v);
  Put32Big(eblc, 4);  // the images start after EBDT's version
  Put32Big(eblc, kSize);
  eblc += std::string{kSize, kSize, 0, 7, kSize, 0, 0, kSize};
  std::string ebdt;
  Put32Big(ebdt, 0x00020000);
  for (int c = kFirst; c <= kLast; ++c)
    for (int y = 0; y < kSize; ++y) ebdt += static_cast<char>(Row(c, y));

  // Outlines: every glyph empty (short offsets, all zero, into a glyf table of nothing).
  const std::string glyf(4, '\0');
  const std::string loca(std::size_t{2} * (kGlyphs + 1), '\0');

  std::vector<std::pair<const char*, const std::string*>> tables = {
      {"EBDT", &ebdt}, {"EBLC", &eblc}, {"cmap", &cmap}, {"head", &head},
      {"hhea", &hhea}, {"hmtx", &hmtx}, {"maxp", &maxp}};
  if (outlines) {
    tables.insert(tables.begin() + 3, {"glyf", &glyf});
    tables.insert(tables.begin() + 7, {"loca", &loca});
  }
  std::string f;
  Put32Big(f, 0x00010000);
  // the table count, then the binary search fields for it (16 times the largest power of 2
  // not above it, its log 2, the rest)
  const auto count = static_cast<std::uint16_t>(tables.size());
  const std::uint16_t range = count >= 8 ? 128 : 64;
  for (const std::uint16_t v : {count, range, static_cast<std::uint16_t>(range == 128 ? 3 : 2),
                                static_cast<std::uint16_t>(16 * count - range)})
    Put16Big(f, v);
  auto offset = static_cast<std::uint32_t>(12 + 16 * tables.size());
  std::string body;
  for (const auto& [tag, table] : tables) {
    f += tag;
    Put32Big(f, 0);  // the checksum, which readers do not check
    Put32Big(f, offset);
    Put32Big(f, static_cast<std::uint32_t>(table->size()));
    const std::string padded = *table + std::string((4 - table->size() % 4) % 4, '\0');
    body += padded;
    offset += static_cast<std::uint32_t>(padded.size());
  }
  return f + body;
}

void WriteGzipped(const fs::path& file, const std::string& bytes) {
  gzFile out = gzopen(file.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size())),
            static_cast<int>(bytes.size()));
  gzclose(out);
}

// Row y of the image in slot `slot` of a one-layer file: one byte per row (mode 2), or the
// four planes of a row with the layer's colour in planes that are set (mode 9).
std::uint8_t ImageRow(const std::string& file, int slotBytes, int planes, int plane, int slot,
                      int y) {
  return static_cast<std::uint8_t>(file[7 + static_cast<std::size_t>(slot) * slotBytes + 4 +
                                        static_cast<std::size_t>(y) * planes + plane]);
}

TEST(MakeWithFont, APsf2FontGzippedGivesItsGlyphsAndTheFileStaysTheMakers) {
  TempDir dir;
  WriteGzipped(dir.path() / "t814.psf.gz", Psf2(14));
  ASSERT_EQ(RunForge({"make", "-C", dir.path().string(), "QB9V30G0.AGI"}).status, kDone);
  const std::string rom = support::ReadFile(dir.path() / "QB9V30G0.AGI");
  fs::create_directory(dir.path() / "font");
  const ForgeResult made = RunForge({"make", "-C", (dir.path() / "font").string(), "--font",
                                     (dir.path() / "t814.psf.gz").string(), "QB9V30G0.AGI"});
  ASSERT_EQ(made.status, kDone) << made.err;
  const std::string file = support::ReadFile(dir.path() / "font" / "QB9V30G0.AGI");
  ASSERT_EQ(file.size(), rom.size());
  EXPECT_EQ(file.substr(0, 7), rom.substr(0, 7));
  EXPECT_NE(file, rom);
  // colour 10 sets planes 1 and 3; slot 65 holds "A", slot 7 a blank (the bell stands as one)
  for (int y = 0; y < 14; ++y) {
    EXPECT_EQ(ImageRow(file, 60, 4, 1, 65, y), Row(65, y)) << y;
    EXPECT_EQ(ImageRow(file, 60, 4, 3, 65, y), Row(65, y)) << y;
    EXPECT_EQ(ImageRow(file, 60, 4, 0, 65, y), 0) << y;
    EXPECT_EQ(ImageRow(file, 60, 4, 1, 7, y), Row(32, y)) << y;
  }
  EXPECT_EQ(RunForge({"info", (dir.path() / "font" / "QB9V30G0.AGI").string()}).status, kDone);
}

TEST(MakeWithFont, APsf1FontsUnicodeTableChoosesTheGlyphs) {
  TempDir dir;
  support::WriteFile(dir.path() / "rev.psf", Psf1Reversed(8));
  const ForgeResult made = RunForge({"make", "-C", dir.path().string(), "--font",
                                     (dir.path() / "rev.psf").string(), "QB220CGA.AGI"});
  ASSERT_EQ(made.status, kDone) << made.err;
  const std::string file = support::ReadFile(dir.path() / "QB220CGA.AGI");
  // slot 1 holds "!" (33), slot 33 holds "A" (65)
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(ImageRow(file, 22, 1, 0, 1, y), Row(33, y)) << y;
    EXPECT_EQ(ImageRow(file, 22, 1, 0, 33, y), Row(65, y)) << y;
  }
}

struct NamedFont {
  const char* name;
  std::string font;
};

// Writes the font into the folder under its name and makes the file there with it.
ForgeResult MakeWithFontIn(const TempDir& dir, const NamedFont& font, const char* file) {
  support::WriteFile(dir.path() / font.name, font.font);
  return RunForge(
      {"make", "-C", dir.path().string(), "--font", (dir.path() / font.name).string(), file});
}

// The bitmap fonts FreeType reads besides BDF, each of the characters 33 to 126.
TEST(MakeWithFont, APcfOrTrueTypeBitmapFontThroughFreeType) {
  const NamedFont cases[] = {{"t88.pcf", Pcf(8, 8)}, {"t88.ttf", TrueTypeBitmapFont(3, 1)}};
  for (const NamedFont& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const ForgeResult made = MakeWithFontIn(dir, c, "QB220CGA.AGI");
    ASSERT_EQ(made.status, kDone) << made.err;
    EXPECT_EQ(made.err, "glyforge: " + (dir.path() / c.name).string() +
                            ": lacks 1 of the 95 chosen characters, drawn blank: 127\n");
    const std::string file = support::ReadFile(dir.path() / "QB220CGA.AGI");
    for (int y = 0; y < 8; ++y) {
      EXPECT_EQ(ImageRow(file, 22, 1, 0, 33, y), Row(65, y)) << y;   // "A"
      EXPECT_EQ(ImageRow(file, 22, 1, 0, 94, y), Row(126, y)) << y;  // "~"
      EXPECT_EQ(ImageRow(file, 22, 1, 0, 0, y), 0) << y;             // the space, blank
    }
  }
}

// A bitmap strike is measured and placed by its own line metrics, not by the outlines'
// ascender and widest advance scaled to its size: here 9 rows against the strike's 7, which
// would put every glyph two rows low and cut its last two rows off, and 7 columns against
// its 8, which would make it no 8 x 8 font.
TEST(MakeWithFont, ATrueTypeStrikeStandsWhereItsOwnMetricsSay) {
  for (const bool outlines : {false, true}) {
    SCOPED_TRACE(outlines ? "with outlines" : "bitmaps only");
    TempDir dir;
    const ForgeResult made = MakeWithFontIn(
        dir, {"t88.ttf", TrueTypeBitmapFont(3, 1, outlines, 1152, 896)}, "QB220CGA.AGI");
    ASSERT_EQ(made.status, kDone) << made.err;
    EXPECT_EQ(made.err.find("reaching past"), std::string::npos) << made.err;
    const std::string file = support::ReadFile(dir.path() / "QB220CGA.AGI");
    for (int y = 0; y < 8; ++y) EXPECT_EQ(ImageRow(file, 22, 1, 0, 33, y), Row(65, y)) << y;
  }
}

// A glyph that reaches past its cell (here "A", its box raised two rows above the font's
// ascent) is named with what else a file would lose; --strict makes nothing.
TEST(MakeWithFont, AGlyphReachingPastTheCellIsNamedAndStrictRefuses) {
  TempDir dir;
  std::string bdf = Bdf(8, 8);
  bdf.replace(bdf.find("BBX 8 8 0 -1", bdf.find("STARTCHAR c65\n")), 12, "BBX 8 8 0 1");
  support::WriteFile(dir.path() / "high.bdf", bdf);
  const std::string font = (dir.path() / "high.bdf").string();
  fs::create_directory(dir.path() / "out");
  const ForgeResult made =
      RunForge({"make", "-C", (dir.path() / "out").string(), "--font", font, "QB220CGA.AGI"});
  ASSERT_EQ(made.status, kDone) << made.err;
  EXPECT_EQ(made.err, "glyforge: " + font +
                          ": lacks 1 of the 95 chosen characters, drawn blank: 127\n"
                          "glyforge: " +
                          font +
                          ": has 1 of the 95 chosen characters reaching past the 8 x 8 cell, "
                          "drawn cut: 65\n");
  const std::string file = support::ReadFile(dir.path() / "out" / "QB220CGA.AGI");
  for (int y = 0; y < 6; ++y) EXPECT_EQ(ImageRow(file, 22, 1, 0, 33, y), Row(65, y + 2)) << y;
  fs::remove_all(dir.path() / "out");
  fs::create_directory(dir.path() / "out");
  const ForgeResult strict = RunForge(
      {"make", "-C", (dir.path() / "out").string(), "--font", font, "--strict", "QB220CGA.AGI"});
  EXPECT_EQ(strict.status, kFailed);
  EXPECT_NE(
      strict.err.find(font + ": has 1 of the 95 chosen characters reaching past the 8 x 8 cell: "
                             "65 (--strict: nothing is made)"),
      std::string::npos)
      << strict.err;
  EXPECT_TRUE(support::FolderNames(dir.path() / "out").empty());
}

// The TrueType strikes and the PCFs of one design, as Debian packages them (fonts-terminus and
// xfonts-terminus), give the same files, 8 x 14 and 8 x 16, but for what their two builds
// draw differently: the TrueType build lacks the triangles 16 and 17, and its tilde (126) is
// the raised one where the PCF's is centred.
TEST(MakeWithFont, TheTrueTypeAndThePcfOfOneDesignGiveTheSameFile) {
  const fs::path ttf = "/usr/share/fonts/truetype/terminus/TerminusTTF-4.46.0.ttf";
  const fs::path misc = "/usr/share/fonts/X11/misc";
  for (const fs::path& font : {ttf, misc / "ter-u14n_unicode.pcf.gz"})
    if (!fs::exists(font))
      GTEST_SKIP() << font << " is not installed (Debian's fonts-terminus and xfonts-terminus)";
  const std::pair<const char*, const char*> pairs[] = {{"ter-u14n_unicode.pcf.gz", "QB9V300G.AGI"},
                                                       {"ter-u16n_unicode.pcf.gz", "QBCV300G.AGI"}};
  for (const auto& [pcf, name] : pairs) {
    SCOPED_TRACE(name);
    TempDir dir;
    std::string made[2];
    for (const int i : {0, 1}) {
      const fs::path out = dir.path() / std::to_string(i);
      fs::create_directory(out);
      const ForgeResult r = RunForge(
          {"make", "-C", out.string(), "--font", (i == 0 ? ttf : misc / pcf).string(), name});
      ASSERT_EQ(r.status, kDone) << r.err;
      EXPECT_EQ(r.err.find("reaching past"), std::string::npos) << r.err;
      made[i] = support::ReadFile(out / name);
    }
    ASSERT_EQ(made[0].size(), made[1].size());
    const std::size_t slot = (made[0].size() - 7) / 256;
    for (int code = 0; code < 256; ++code) {
      if (code == 16 || code == 17 || code == 126) continue;
      const std::size_t at = 7 + static_cast<std::size_t>(code) * slot;
      EXPECT_EQ(made[0].substr(at, slot), made[1].substr(at, slot)) << "character " << code;
    }
  }
}

TEST(MakeWithFont, ABdfFontThroughFreeType) {
  TempDir dir;
  support::WriteFile(dir.path() / "t88.bdf", Bdf(8, 8));
  const ForgeResult made =
      RunForge({"make", "-C", dir.path().string(), "--font", (dir.path() / "t88.bdf").string(),
                "--mode", "2", "--ranges", "2"});
  ASSERT_EQ(made.status, kDone) << made.err;
  const std::string file = support::ReadFile(dir.path() / "QB220CGA.AGI");
  for (int y = 0; y < 8; ++y) EXPECT_EQ(ImageRow(file, 22, 1, 0, 33, y), Row(65, y)) << y;
}

struct WrongSizeCase {
  const char* label;
  const char* fontName;
  std::function<std::string()> font;
  const char* fileName;
  const char* says;
};

const WrongSizeCase kWrongSizes[] = {
    {"Psf1ForEga25", "f.psf", [] { return Psf1Reversed(16); }, "QB9V30G0.AGI",
     "has cells of 8 x 16 pixels; the mode needs 8 x 14"},
    {"Psf2ForVga30", "f.psf", [] { return Psf2(14); }, "QBCV3001.AGI",
     "has cells of 8 x 14 pixels; the mode needs 8 x 16"},
    {"BdfForHercules", "f.bdf", [] { return Bdf(8, 16); }, "QB3V3HRC.AGI",
     "has cells of 8 x 16 pixels; the mode needs 9 x 14 (or 8 x 14, widened)"},
    {"Psf2ForHercules", "f.psf", [] { return Psf2(16); }, "QB3V3HRC.AGI",
     "has cells of 8 x 16 pixels; the mode needs 9 x 14 (or 8 x 14, widened)"},
    {"BdfForVga60", "f.bdf", [] { return Bdf(8, 16); }, "QBSV3004.AGI",
     "has cells of 8 x 16 pixels; the mode needs 8 x 8"},
    {"NotAFont", "f.psf", [] { return std::string("hello"); }, "QB9V30G0.AGI",
     "is not a font FreeType or the console can read"},
};

class WrongFontTest : public ::testing::TestWithParam<WrongSizeCase> {};

TEST_P(WrongFontTest, IsRefusedWithTheSizesItHasAndWritesNothing) {
  const WrongSizeCase& c = GetParam();
  TempDir dir;
  fs::create_directory(dir.path() / "out");
  support::WriteFile(dir.path() / c.fontName, c.font());
  const ForgeResult made = RunForge({"make", "-C", (dir.path() / "out").string(), "--font",
                                     (dir.path() / c.fontName).string(), c.fileName});
  EXPECT_EQ(made.status, kFailed);
  EXPECT_NE(made.err.find((dir.path() / c.fontName).string() + ": " + c.says), std::string::npos)
      << made.err;
  EXPECT_TRUE(support::FolderNames(dir.path() / "out").empty());
}

INSTANTIATE_TEST_SUITE_P(Fonts, WrongFontTest, ::testing::ValuesIn(kWrongSizes),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(MakeWithFont, OneFontServesOneCellSize) {
  TempDir dir;
  support::WriteFile(dir.path() / "f.psf", Psf2(8));
  const ForgeResult made =
      RunForge({"make", "-C", dir.path().string(), "--font", (dir.path() / "f.psf").string(),
                "QB2V3CGA.AGI", "QB9V30G0.AGI"});
  EXPECT_EQ(made.status, kRefused);
  EXPECT_NE(made.err.find("one font serves one cell size"), std::string::npos) << made.err;
}

// A BDF glyph that declares a box but carries no bitmap lines: the file is still made, the
// glyph drawn blank, and no pixel is read from rows the font does not have.
TEST(MakeWithFont, AGlyphWithoutBitmapLinesIsBlank) {
  TempDir dir;
  support::WriteFile(
      dir.path() / "empty.bdf",
      "STARTFONT 2.1\nFONT -t-f-m-r-n--14-140-75-75-c-90-iso10646-1\nSIZE 14 75 75\n"
      "FONTBOUNDINGBOX 9 14 0 -3\nSTARTPROPERTIES 4\nFONT_ASCENT 11\nFONT_DESCENT 3\n"
      "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 1\n"
      "STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 9 0\nBBX 9 14 0 \nENDCHAR\nENDFONT\n");
  const ForgeResult made = RunForge({"make", "-C", dir.path().string(), "--font",
                                     (dir.path() / "empty.bdf").string(), "QB3V3HRC.AGI"});
  ASSERT_EQ(made.status, kDone) << made.err;
  const std::string file = support::ReadFile(dir.path() / "QB3V3HRC.AGI");
  EXPECT_EQ(file.find_first_not_of('\0', 7 + 65 * 32 + 4), 7 + 66 * 32);  // "A" has no pixels
}

// ---- damaged and foreign fonts ----

std::string Gzipped(const std::string& bytes) {
  TempDir dir;
  WriteGzipped(dir.path() / "f.gz", bytes);
  return support::ReadFile(dir.path() / "f.gz");
}

// A PSF 2 header with one field changed: `field` is its word (0 magic ... 7 width).
std::string Psf2With(int field, std::uint32_t value, int height = 14) {
  std::string f = Psf2(height);
  const std::string word = [&] {
    std::string w;
    Put32(w, value);
    return w;
  }();
  f.replace(static_cast<std::size_t>(field) * 4, 4, word);
  return f;
}

// PSF 2 of 14 rows with a Unicode table: glyph n shows character n, as UTF-8.
std::string Psf2WithTable() {
  std::string f = Psf2With(3, 1);
  for (int g = 0; g < 256; ++g) {
    std::string c;
    if (g < 128)
      c = std::string(1, static_cast<char>(g));
    else
      c = {static_cast<char>(0xC0 | (g >> 6)), static_cast<char>(0x80 | (g & 0x3F))};
    f += c + "\xFF";
  }
  return f;
}

const std::vector<WrongSizeCase>& DamagedFonts() {
  static const std::vector<WrongSizeCase> cases = {
      {"TruncatedGzip", "f.psf.gz",
       [] {
         const std::string gz = Gzipped(Psf2(14));
         return gz.substr(0, gz.size() / 2);
       },
       "QB9V30G0.AGI", "is damaged compressed data"},
      {"Psf1CutInItsUnicodeTable", "f.psf",
       [] {
         const std::string f = Psf1Reversed(8);
         return f.substr(0, 4 + 256 * 8 + 100 * 4 + 2);
       },
       "QB2V3CGA.AGI", "is cut short inside its Unicode table, at glyph 100 of 256"},
      {"Psf1CutInItsGlyphs", "f.psf", [] { return Psf1Reversed(8).substr(0, 1000); },
       "QB2V3CGA.AGI", "is cut short: its 256 glyphs need 2052 bytes, the file holds 1000"},
      {"Psf2NoGlyphs", "f.psf", [] { return Psf2With(4, 0); }, "QB9V30G0.AGI",
       "is a console font of no glyphs"},
      {"Psf2HeaderOfFourBytes", "f.psf", [] { return Psf2With(2, 4); }, "QB9V30G0.AGI",
       "is a console font whose header claims 4 bytes (at least 32"},
      {"Psf2GlyphSizeDisagrees", "f.psf", [] { return Psf2With(5, 15); }, "QB9V30G0.AGI",
       "is a console font whose glyphs of 8 x 14 take 15 bytes each, not 14"},
      {"Psf2TableNotUtf8", "f.psf",
       [] {
         std::string f = Psf2WithTable();
         f[32 + 256 * 14 + 2 * 65] = '\x80';  // the entry of "A"
         return f;
       },
       "QB9V30G0.AGI", "has a Unicode table that is not UTF-8, at byte"},
      {"Psf2CutInItsUnicodeTable", "f.psf",
       [] { return Psf2WithTable().substr(0, 32 + 256 * 14 + 50); }, "QB9V30G0.AGI",
       "is cut short inside its Unicode table, at glyph 25 of 256"},
      {"BdfOfLatin2", "f.bdf", [] { return Bdf(8, 8, "ISO8859", "2", 33, 255); }, "QB2V3CGA.AGI",
       "is encoded in ISO8859-2: only Unicode and code page 437 fonts are read"},
      {"BdfGlyphOfTooFewRows", "f.bdf",
       [] {
         std::string f = Bdf(8, 8);
         const std::size_t bitmap = f.find("BITMAP\n", f.find("STARTCHAR c65\n"));
         return f.erase(bitmap + 7, std::size_t{3} * 3);  // 5 of its 8 rows of "XX\n"
       },
       "QB2V3CGA.AGI",
       "has a glyph (STARTCHAR c65) of 5 bitmap rows where its BBX says 8, at line"},
      // A row of c65's bitmap (its first at line 498) replaced: what FreeType draws blank.
      {"BdfRowNotHexadecimal", "f.bdf", [] { return BdfWithRow(0, "ZZ"); }, "QB2V3CGA.AGI",
       "has a glyph (STARTCHAR c65) whose bitmap row \"ZZ\" is not hexadecimal, at line 498"},
      {"BdfRowOfAnOddLength", "f.bdf", [] { return BdfWithRow(3, "F0F"); }, "QB2V3CGA.AGI",
       "has a glyph (STARTCHAR c65) whose bitmap row \"F0F\" is an odd number of hexadecimal "
       "digits (not whole bytes), at line 501"},
      {"BdfRowOfHexAndSpace", "f.bdf", [] { return BdfWithRow(7, "F 0"); }, "QB2V3CGA.AGI",
       "has a glyph (STARTCHAR c65) whose bitmap row \"F 0\" is not hexadecimal, at line 505"},
      {"BdfRowNarrowerThanItsBox", "f.bdf",
       [] {
         std::string f = Bdf(8, 8);
         const std::size_t box = f.find("BBX 8 8", f.find("STARTCHAR c65\n"));
         return f.replace(box, 7, "BBX 9 8");
       },
       "QB2V3CGA.AGI",
       "has a glyph (STARTCHAR c65) whose bitmap row \"C8\" is 2 digits where its BBX width of 9 "
       "needs 4, at line 498"},
      {"BdfCharsCountDisagrees", "f.bdf",
       [] {
         std::string f = Bdf(8, 8);
         return f.replace(f.find("CHARS 94"), 8, "CHARS 200");
       },
       "QB2V3CGA.AGI", "says CHARS 200 but holds 94 glyphs"},
      {"BdfCutInsideAGlyph", "f.bdf",
       [] {
         const std::string f = Bdf(8, 8);
         return f.substr(0, f.find("BITMAP\n", f.find("STARTCHAR c65\n")) + 10);
       },
       "QB2V3CGA.AGI", "is cut short inside a glyph (STARTCHAR c65)"},
      {"TrueTypeOfASymbolMap", "f.ttf", [] { return TrueTypeBitmapFont(3, 0); }, "QB2V3CGA.AGI",
       "has no Unicode map, only a symbol map (Microsoft symbol): only Unicode and code page 437 "
       "fonts are read"},
      {"TrueTypeOfAnEightBitCodePage", "f.ttf", [] { return TrueTypeBitmapFont(1, 0); },
       "QB2V3CGA.AGI",
       "has no Unicode map, only an 8-bit code page map (Apple Roman): only Unicode and code page "
       "437 fonts are read"},
      {"PcfOfKoi8", "f.pcf", [] { return Pcf(8, 8, "KOI8", "R", 33, 255); }, "QB2V3CGA.AGI",
       "is encoded in KOI8-R: only Unicode and code page 437 fonts are read"},
      {"PcfCutShort", "f.pcf", [] { return Pcf(8, 8).substr(0, 600); }, "QB2V3CGA.AGI",
       "is not a font FreeType or the console can read"},
  };
  return cases;
}

// ---- lengths a font gives that its file does not hold ----

constexpr std::uint32_t kHostile = 0x7FFFFFFF;

std::uint32_t Get32(const std::string& in, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = v << 8 | static_cast<std::uint8_t>(in[at + static_cast<std::size_t>(i)]);
  return v;
}

// Pcf(8, 8) with the word at byte `at` of its table of type `type` (0: the table of
// contents itself) set to `value`; `bytes` 2 for a 16-bit field.
std::string PcfWith(std::uint32_t type, std::size_t at, std::uint32_t value, int bytes = 4) {
  std::string f = Pcf(8, 8);
  std::size_t table = 0;
  for (std::size_t entry = 8; type != 0 && entry < 8 + 16 * 5; entry += 16)
    if (Get32(f, entry) == type) table = Get32(f, entry + 12);
  std::string word;
  Put32(word, value);
  f.replace(table + at, static_cast<std::size_t>(bytes),
            word.substr(0, static_cast<std::size_t>(bytes)));
  return f;
}

// TrueTypeBitmapFont(3, 1) with the word at byte `at` of the table `tag` (or, for "", of
// the file) set to `value`, big-endian.
std::string TrueTypeWith(std::string_view tag, std::size_t at, std::uint32_t value) {
  std::string f = TrueTypeBitmapFont(3, 1);
  std::size_t table = 0;
  for (std::size_t entry = 12; !tag.empty() && entry < 12 + 16 * 7; entry += 16)
    if (f.substr(entry, 4) == tag) {
      std::uint32_t offset = 0;
      for (std::size_t i = 0; i < 4; ++i)
        offset = offset << 8 | static_cast<std::uint8_t>(f[entry + 8 + i]);
      table = offset;
    }
  std::string word;
  Put32Big(word, value);
  f.replace(table + at, 4, word);
  return f;
}

// Fonts whose counts and sizes claim far more than their files hold: each is refused at
// once, costing no more memory than a small multiple of its size.
const std::vector<WrongSizeCase>& HostileFonts() {
  static const std::vector<WrongSizeCase> cases = {
      {"PcfTableCount", "f.pcf", [] { return PcfWith(0, 4, kHostile); }, "QB2V3CGA.AGI",
       "is not a font FreeType or the console can read"},
      {"PcfTableSize", "f.pcf", [] { return PcfWith(0, 8 + 2 * 16 + 8, kHostile); }, "QB2V3CGA.AGI",
       "is not a font FreeType or the console can read"},
      {"PcfPropertyCount", "f.pcf", [] { return PcfWith(1, 4, kHostile); }, "QB2V3CGA.AGI",
       "is not a font FreeType or the console can read"},
      {"PcfMetricsCount", "f.pcf", [] { return PcfWith(4, 4, kHostile); }, "QB2V3CGA.AGI",
       "is not a font FreeType or the console can read"},
      {"PcfBitmapCount", "f.pcf", [] { return PcfWith(8, 4, kHostile); }, "QB2V3CGA.AGI",
       "is not a font FreeType or the console can read"},
      {"PcfEncodingRange", "f.pcf", [] { return PcfWith(32, 6, 0xFFFF, 2); }, "QB2V3CGA.AGI",
       "is not a font FreeType or the console can read"},
      {"PcfEncodingRows", "f.pcf", [] { return PcfWith(32, 10, 0xFFFF, 2); }, "QB2V3CGA.AGI",
       "is not a font FreeType or the console can read"},
      {"TrueTypeTableLength", "f.ttf", [] { return TrueTypeWith("", 12 + 16 + 12, kHostile); },
       "QB2V3CGA.AGI", "is not a font FreeType or the console can read"},
      {"TrueTypeStrikeCount", "f.ttf", [] { return TrueTypeWith("EBLC", 4, kHostile); },
       "QB2V3CGA.AGI", "is not a font FreeType or the console can read"},
      {"TrueTypeIndexTables", "f.ttf", [] { return TrueTypeWith("EBLC", 16, kHostile); },
       "QB2V3CGA.AGI", "has a glyph for code 33 that FreeType cannot draw"},
      {"BdfPropertyCount", "f.bdf",
       [] {
         std::string f = Bdf(8, 8);
         return f.replace(f.find("STARTPROPERTIES 4"), 17, "STARTPROPERTIES 2000000000");
       },
       "QB2V3CGA.AGI", "is not a font FreeType or the console can read"},
      {"BdfCharsCount", "f.bdf",
       [] {
         std::string f = Bdf(8, 8);
         return f.replace(f.find("CHARS 94"), 8, "CHARS 2000000000");
       },
       "QB2V3CGA.AGI", "says CHARS 2000000000 but holds 94 glyphs"},
      {"BdfBlankGlyphBoxes", "f.bdf",
       [] {
         std::string f = Bdf(8, 8);
         const std::string blank =
             "STARTCHAR b\nENCODING -1\nBBX 30000 30000 0 0\nBITMAP\nENDCHAR\n";
         std::string many;
         for (int i = 0; i < 1000; ++i) many += blank;
         f.replace(f.find("CHARS 94"), 8, "CHARS 1094");
         return f.insert(f.find("ENDFONT"), many);
       },
       "QB2V3CGA.AGI",
       "has blank glyphs whose boxes claim more than the file's 68884 bytes, at STARTCHAR b (line "
       "1426)"},
      {"Psf2GlyphCount", "f.psf", [] { return Psf2With(4, kHostile); }, "QB9V30G0.AGI",
       "is a console font of 2147483647 glyphs, too many"},
      {"Psf2GlyphBytes", "f.psf", [] { return Psf2With(5, kHostile); }, "QB9V30G0.AGI",
       "is a console font whose glyphs of 8 x 14 take 2147483647 bytes each, not 14"},
      {"Psf2HeaderBytes", "f.psf", [] { return Psf2With(2, kHostile); }, "QB9V30G0.AGI",
       "is a console font whose header claims 2147483647 bytes (at least 32, at most the file's "
       "3616)"},
      {"GzipOfMoreThanAnyFont", "f.psf.gz", [] { return Gzipped(std::string(17 << 20, '\0')); },
       "QB9V30G0.AGI", "is too large for a font"},
  };
  return cases;
}

class DamagedFontTest : public ::testing::TestWithParam<WrongSizeCase> {};

TEST_P(DamagedFontTest, IsAnErrorNamingTheFileAndWritesNothing) {
  const WrongSizeCase& c = GetParam();
  TempDir dir;
  fs::create_directory(dir.path() / "out");
  support::WriteFile(dir.path() / c.fontName, c.font());
  const ForgeResult made = RunForge({"make", "-C", (dir.path() / "out").string(), "--font",
                                     (dir.path() / c.fontName).string(), c.fileName});
  EXPECT_EQ(made.status, kFailed);
  EXPECT_NE(made.err.find("glyforge: " + (dir.path() / c.fontName).string() + ": " + c.says),
            std::string::npos)
      << made.err;
  EXPECT_TRUE(support::FolderNames(dir.path() / "out").empty());
}

INSTANTIATE_TEST_SUITE_P(Fonts, DamagedFontTest, ::testing::ValuesIn(DamagedFonts()),
                         [](const auto& info) { return std::string(info.param.label); });
INSTANTIATE_TEST_SUITE_P(HostileLengths, DamagedFontTest, ::testing::ValuesIn(HostileFonts()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(MakeWithFont, AFolderIsNamedAsOne) {
  TempDir dir;
  const ForgeResult made =
      RunForge({"make", "-C", dir.path().string(), "--font", dir.path().string(), "QB9V30G0.AGI"});
  EXPECT_EQ(made.status, kFailed);
  EXPECT_EQ(made.err, "glyforge: " + dir.path().string() + ": is a folder, not a font\n");
}

// A font of code page 437 (as X11 names it: IBM-437) is read code to code, BDF or PCF.
TEST(MakeWithFont, ACodePage437FontIsReadCodeToCode) {
  const NamedFont cases[] = {{"cp437.bdf", Bdf(8, 8, "IBM", "437", 1, 254)},
                             {"cp437.pcf", Pcf(8, 8, "IBM", "437", 1, 254)},
                             {"cp437.pcf.gz", Gzipped(Pcf(8, 8, "IBM", "437", 1, 254))}};
  for (const NamedFont& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const ForgeResult made = MakeWithFontIn(dir, c, "QB2V3CGA.AGI");
    ASSERT_EQ(made.status, kDone) << made.err;
    EXPECT_EQ(made.err, "");
    const std::string file = support::ReadFile(dir.path() / "QB2V3CGA.AGI");
    for (const int code : {1, 65, 176, 200, 254})
      for (int y = 0; y < 8; ++y)
        EXPECT_EQ(ImageRow(file, 22, 1, 0, code, y), Row(code, y)) << code;
  }
}

// The characters a font lacks are named as runs, always; --strict refuses to make the file.
TEST(MakeWithFont, CharactersTheFontLacksAreNamedAndStrictRefuses) {
  TempDir dir;
  support::WriteFile(dir.path() / "ascii.bdf", Bdf(8, 8));
  fs::create_directory(dir.path() / "out");
  const std::string font = (dir.path() / "ascii.bdf").string();
  const std::string says = font + ": lacks 149 of the 243 chosen characters";
  const ForgeResult made =
      RunForge({"make", "-C", (dir.path() / "out").string(), "--font", font, "QB2V3CGA.AGI"});
  EXPECT_EQ(made.status, kDone);
  EXPECT_EQ(made.err, "glyforge: " + says + ", drawn blank: 1-6, 8, 14-27, 127-254\n");
  // Only the chosen characters count: the ASCII range alone lacks 127.
  const ForgeResult ascii =
      RunForge({"make", "-C", (dir.path() / "out").string(), "--font", font, "QB220CGA.AGI"});
  EXPECT_EQ(ascii.err,
            "glyforge: " + font + ": lacks 1 of the 95 chosen characters, drawn blank: 127\n");
  fs::remove_all(dir.path() / "out");
  fs::create_directory(dir.path() / "out");
  const ForgeResult strict = RunForge(
      {"make", "-C", (dir.path() / "out").string(), "--font", font, "--strict", "QB2V3CGA.AGI"});
  EXPECT_EQ(strict.status, kFailed);
  EXPECT_EQ(strict.err,
            "glyforge: " + says + ": 1-6, 8, 14-27, 127-254 (--strict: nothing is made)\n");
  EXPECT_TRUE(support::FolderNames(dir.path() / "out").empty());
}

// Mode 3's 9 x 14 cells from an 8 x 14 font, as the MDA and Hercules cards draw them: the
// ninth column blank, but the line-drawing characters 192-223 repeat their eighth column.
TEST(MakeWithFont, AnEightColumnFontIsWidenedForHercules) {
  TempDir dir;
  support::WriteFile(dir.path() / "cp437.bdf", Bdf(8, 14, "IBM", "437", 1, 254));
  const ForgeResult made =
      RunForge({"make", "-C", dir.path().string(), "--font", (dir.path() / "cp437.bdf").string(),
                "--verbose", "QB3V3HRC.AGI"});
  ASSERT_EQ(made.status, kDone) << made.err;
  EXPECT_NE(made.err.find("8 x 14 glyphs widened to 9 x 14"), std::string::npos) << made.err;
  const std::string file = support::ReadFile(dir.path() / "QB3V3HRC.AGI");
  // A row of nine pixels is two bytes: the first eight, then the ninth in the high bit.
  const auto rowByte = [&](int code, int y, int byte) {
    return static_cast<std::uint8_t>(
        file[7 + static_cast<std::size_t>(code) * 32 + 4 + static_cast<std::size_t>(y) * 2 + byte]);
  };
  for (const int code : {65, 179, 191, 192, 196, 205, 223, 224})
    for (int y = 0; y < 14; ++y) {
      const bool repeats = code >= 192 && code <= 223;
      EXPECT_EQ(rowByte(code, y, 0), Row(code, y)) << code << " " << y;
      EXPECT_EQ(rowByte(code, y, 1), repeats && (Row(code, y) & 1) != 0 ? 0x80 : 0)
          << code << " " << y;
    }
  EXPECT_EQ(RunForge({"info", (dir.path() / "QB3V3HRC.AGI").string()}).status, kDone);
}

TEST(FontWidening, TheNinthColumnRepeatsTheEighthOnlyInTheLineDrawingCharacters) {
  LoadedFont font{8, 1, std::vector<std::uint16_t>(256, 0x81), {}, false};
  const LoadedFont wide = WidenToNineColumns(font);
  EXPECT_EQ(wide.width, 9);
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(wide.rows[static_cast<std::size_t>(code)], code >= 192 && code <= 223 ? 0x103 : 0x102)
        << code;
}

}  // namespace
}  // namespace forge
