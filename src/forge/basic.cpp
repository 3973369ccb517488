// glyforge basic: a complete QuickBASIC / QB64 program for one image file: the array it needs,
// the BLOAD into it, the slot of every character from the runs of the file's ranges, the
// slot arithmetic of its colour layers and a PutText routine that writes a string at any
// pixel. Lines end in CR LF, as the DOS editors expect. With --data the program carries the
// images itself, in DATA lines it READs into the array, and needs no file beside it; --only
// keeps the images of some characters.
#include <algorithm>
#include <string_view>

#include <fmt/format.h>

#include "base/cp437.h"
#include "base/utf8.h"
#include "forge/forge.h"
#include "imagefile/colours.h"
#include "imagefile/ranges.h"
#include "pc/display/adapters.h"

namespace forge {
namespace {

// SCREEN and WIDTH statements that enter the file's mode.
std::string ModeStatements(const imagefile::ModeEntry& mode) {
  if (mode.textRows == 0) return fmt::format("SCREEN {}", mode.screen);
  return fmt::format("SCREEN {}: WIDTH 80, {}", mode.screen, mode.textRows);
}

std::string ColourWords(int colour) {
  const std::string_view name = imagefile::ColourName(colour);
  return name.empty() ? fmt::format("colour {}", colour)
                      : fmt::format("colour {} {}", colour, name);
}

// DATA lines stay within the 80 columns of the QuickBASIC 4.5 editor's window, far inside
// its 255-character limit, so that every word can be seen without scrolling.
constexpr std::size_t kDataLineWidth = 78;

// The demonstration's words written with the file's images.
constexpr std::string_view kAnyPixelText = "Text at any pixel";

// A word as a DATA item: 0, or &H and its hexadecimal digits. Words of the high bit set are
// written as their 16 bits (&H8000 to &HFFFF); the program turns them back into negative
// integers, which QuickBASIC and QB64 both do the same way through a LONG.
std::string DataWord(std::int16_t word) {
  const auto bits = static_cast<std::uint16_t>(word);
  return bits == 0 ? std::string("0") : fmt::format("&H{:X}", bits);
}

// The runs of ascending values.
std::vector<imagefile::ValueRun> RunsOf(const std::vector<std::uint8_t>& values) {
  std::vector<imagefile::ValueRun> runs;
  for (const std::uint8_t v : values) {
    if (!runs.empty() && runs.back().high + 1 == v)
      runs.back().high = v;
    else
      runs.push_back({v, v});
  }
  return runs;
}

std::string RunsWords(const std::vector<imagefile::ValueRun>& runs) {
  std::string text;
  for (const imagefile::ValueRun& run : runs) {
    if (!text.empty()) text += ", ";
    text += run.low == run.high ? std::to_string(run.low) : fmt::format("{}-{}", run.low, run.high);
  }
  return text;
}

// The DATA lines of the images: a comment line before each layer, each slot's words
// beginning a line of their own.
void AddDataLines(std::vector<std::string>& lines, const BasicImages& images, int slotWords,
                  const std::vector<int>& colours) {
  const std::size_t slots = images.values.size();
  for (std::size_t k = 0; k < colours.size(); ++k) {
    lines.push_back(fmt::format("' layer {}: {}", k, ColourWords(colours[k])));
    for (std::size_t slot = 0; slot < slots; ++slot) {
      std::string line;
      for (int w = 0; w < slotWords; ++w) {
        const std::string item =
            DataWord(images.words[(k * slots + slot) * static_cast<std::size_t>(slotWords) +
                                  static_cast<std::size_t>(w)]);
        if (!line.empty() && line.size() + 1 + item.size() > kDataLineWidth) {
          lines.push_back(line);
          line.clear();
        }
        line += line.empty() ? "DATA " + item : "," + item;
      }
      lines.push_back(line);
    }
  }
}

std::vector<std::string> ProgramLines(const std::string& name,
                                      const imagefile::NameContents& choice,
                                      const imagefile::FileLayout& fileLayout,
                                      const BasicImages* images) {
  const imagefile::ModeEntry& mode = *imagefile::FindMode(choice.modeCode);
  // A program with its images holds only the slots it carries.
  imagefile::FileLayout layout = fileLayout;
  if (images != nullptr) layout.charCount = static_cast<int>(images->values.size());
  const std::vector<imagefile::ValueRun> runs =
      images != nullptr ? RunsOf(images->values) : imagefile::ValueRuns(choice.ranges);
  const pc::ModeTraits& screen = *pc::FindScreenMode(mode.screen);
  const std::vector<int> colours = LayerColoursOf(choice);
  std::vector<std::string> lines;
  auto add = [&lines](std::string line) { lines.push_back(std::move(line)); };

  const bool hercules = mode.code == '3';
  // The "Text at any pixel" lines need its letters (range 2 of a file; with --only, those kept).
  const std::vector<std::uint8_t> held =
      images != nullptr ? images->values : imagefile::SlotValues(choice.ranges);
  const bool only = images != nullptr && images->only;
  const bool letters = std::ranges::any_of(kAnyPixelText, [&held](char c) {
    return c != ' ' && std::ranges::find(held, static_cast<std::uint8_t>(c)) != held.end();
  });
  const int rows = TextRows(mode);
  add(fmt::format("' {}: {}; characters {}.", name, ModeWords(mode), RunsText(choice.ranges)));
  // QB64 has no SCREEN 3, so a Hercules program names QuickBASIC alone.
  auto addHercules = [&add] {
    add("' QB64 has no SCREEN 3 and stops there with \"Illegal function call\".");
    add("' SCREEN 3 is Hercules graphics: install MSHERC.COM before starting QuickBASIC.");
  };
  if (images == nullptr) {
    add(fmt::format("' Loads the file and writes with its images at any pixel.  Run it in the"));
    if (hercules) {
      add(fmt::format("' folder that holds {}, in QuickBASIC 4.5 with the Hercules driver:", name));
      addHercules();
    } else {
      add(fmt::format("' folder that holds {}, in QuickBASIC 4.5 or QB64.  A compiled QB64 program",
                      name));
      add("' starts in its executable's folder: make the executable beside the file");
      add("' (\"Output EXE to Source Folder\", or qb64pe -x PROGRAM.BAS -o FOLDER/PROGRAM).");
    }
  } else {
    // The images travel in the program: no folder to run it in, for QB64 either.
    add("' Carries the file's images in DATA lines and writes with them at any pixel:");
    if (hercules) {
      add("' it needs no file beside it.  For QuickBASIC 4.5 with the Hercules driver:");
      addHercules();
    } else {
      add("' it needs no file beside it.  For QuickBASIC 4.5 or QB64.");
    }
    if (images->only) {
      add(fmt::format("' Only {} of the file's {} characters are kept: {}.", layout.charCount,
                      fileLayout.charCount, RunsWords(runs)));
      add("' Their slots are renumbered: 0 to CHARCOUNT - 1, in ascending order.");
    }
  }
  add("DECLARE SUB PutText (x%, y%, t$, layer%)");
  add("DECLARE SUB NextPage (y%)");
  add("DECLARE SUB WaitKey ()");
  add("DEFINT A-Z");
  add(fmt::format("CONST SLOTWORDS = {}, CHARCOUNT = {}, LAYERS = {}", layout.slotWords,
                  layout.charCount, layout.layers));
  add(fmt::format("CONST CELLW = {}, CELLH = {}, SCREENW = {}, SCREENH = {}", mode.BoxWidth(),
                  mode.BoxHeight(), screen.width, screen.height));
  add(fmt::format("CONST TEXTROWS = {}, PAGEH = {}   ' images stay above the last text row", rows,
                  (rows - 1) * mode.cellHeight));
  add("");
  add("' The colour layers, each CHARCOUNT images of SLOTWORDS words:");
  for (std::size_t k = 0; k < colours.size(); ++k)
    add(fmt::format("'   layer {}: {}", k, ColourWords(colours[k])));
  add("' The image of character c in layer k starts at");
  add("'   img%((k * CHARCOUNT + slot%(c)) * SLOTWORDS)");
  add("' $DYNAMIC");
  add(fmt::format("DIM SHARED img%({})   ' SLOTWORDS * CHARCOUNT * LAYERS words",
                  layout.BodyWords() - 1));
  add("DIM SHARED slot%(255)   ' the slot of each character; -1: not in the file");
  add("' $STATIC");
  add("");
  add("' The slots run over the characters of the file in ascending order.");
  add("FOR c = 0 TO 255: slot%(c) = -1: NEXT c");
  add("s = 0");
  add("RESTORE Runs");
  add("READ lo, hi");
  add("DO WHILE lo >= 0");
  add("  FOR c = lo TO hi: slot%(c) = s: s = s + 1: NEXT c");
  add("  READ lo, hi");
  add("LOOP");
  add("");
  add(ModeStatements(mode));
  if (images == nullptr) {
    add("DEF SEG = VARSEG(img%(0))");
    add(fmt::format("BLOAD \"{}\", VARPTR(img%(0))", name));
    add("DEF SEG");
  } else {
    add("' The images, word by word from the DATA lines at Images; a word above");
    add("' &H7FFF stands for the negative integer of the same 16 bits.");
    add("RESTORE Images");
    add(fmt::format("FOR i = 0 TO {}", layout.BodyWords() - 1));
    add("  READ w&");
    add("  IF w& > 32767 THEN w& = w& - 65536");
    add("  img%(i) = w&");
    add("NEXT i");
  }
  add("");
  add("' Every character of the file in each colour, 32 to a line, a screen at a time.");
  add("chars$ = \"\"");
  add("FOR c = 0 TO 255");
  add("  IF slot%(c) >= 0 THEN chars$ = chars$ + CHR$(c)");
  add("NEXT c");
  add("y = 4");
  add("FOR k = 0 TO LAYERS - 1");
  add("  FOR i = 1 TO LEN(chars$) STEP 32");
  add("    IF y + CELLH > PAGEH THEN NextPage y");
  add("    PutText 4, y, MID$(chars$, i, 32), k");
  add("    y = y + CELLH + 2");
  add("  NEXT i");
  add("  y = y + 4");
  add("NEXT k");
  if (letters) {
    add("' Images need no text cell: these stand between the rows and the columns.");
    add("IF y + 2 * CELLH + 8 > PAGEH THEN NextPage y");
    add(fmt::format("PutText 300 + 3, y + 5, \"{}\", 0", kAnyPixelText));
    add(fmt::format("PutText 300 + 5, y + CELLH + 8, \"{}\", LAYERS - 1", kAnyPixelText));
    add("LOCATE TEXTROWS, 1: PRINT \"Press any key.\";");
  } else {
    add(only ? "' No letter is kept: no text at any pixel to show."
             : "' The file holds no letters (range 2): no text at any pixel to show.");
    add(
        fmt::format("LOCATE TEXTROWS, 1: PRINT \"No letters in this {} for text at any pixel.  "
                    "Press any key.\";",
                    only ? "program" : "file"));
  }
  add("WaitKey");
  add("SCREEN 0: WIDTH 80, 25");
  add("END");
  add("");
  add("' The runs of the file's characters, lowest to highest, ended by -1, -1.");
  add("Runs:");
  for (const imagefile::ValueRun& run : runs) add(fmt::format("DATA {}, {}", run.low, run.high));
  add("DATA -1, -1");
  add("");
  if (images != nullptr) {
    add("' The images: SLOTWORDS words for each slot of each layer.");
    add("Images:");
    AddDataLines(lines, *images, layout.slotWords, colours);
    add("");
  }
  add("SUB PutText (x%, y%, t$, layer%)");
  add("' Places t$ with its top-left corner at pixel (x%, y%), one cell per character.");
  add("' A character the file does not hold, or a cell that would leave the screen");
  add("' (PUT would stop the program), is skipped.");
  add("  FOR i% = 1 TO LEN(t$)");
  add("    c% = ASC(MID$(t$, i%, 1))");
  add("    px% = x% + CELLW * (i% - 1)");
  add("    onScreen% = px% >= 0 AND px% <= SCREENW - CELLW AND y% >= 0 AND y% <= SCREENH - CELLH");
  add("    IF slot%(c%) >= 0 AND onScreen% THEN");
  add("      PUT (px%, y%), img%((layer% * CHARCOUNT + slot%(c%)) * SLOTWORDS), PSET");
  add("    END IF");
  add("  NEXT i%");
  add("END SUB");
  add("");
  add("SUB NextPage (y%)");
  add("' The screen is full: the next images go on a fresh one, from the top.");
  add("  LOCATE TEXTROWS, 1: PRINT \"Press any key for the next page.\";");
  add("  WaitKey");
  add("  CLS");
  add("  y% = 4");
  add("END SUB");
  add("");
  add("SUB WaitKey");
  add("' Waits for a key and takes it, so that the next wait waits again.");
  add("  DO WHILE INKEY$ <> \"\": LOOP");
  add("  DO: LOOP WHILE INKEY$ = \"\"");
  add("END SUB");
  return lines;
}

}  // namespace

std::string BasicProgram(const std::string& name, const imagefile::NameContents& choice,
                         const BasicImages* images) {
  std::string text;
  for (const std::string& line : ProgramLines(name, choice, *imagefile::LayoutOf(choice), images))
    text += line + "\r\n";
  return text;
}

BasicImages ImagesOf(const imagefile::NameContents& choice, std::span<const std::int16_t> body,
                     const std::optional<std::string>& only) {
  const imagefile::FileLayout layout = *imagefile::LayoutOf(choice);
  const std::vector<std::uint8_t> held = imagefile::SlotValues(choice.ranges);
  BasicImages images;
  images.only = only.has_value();
  if (!only) {
    images.values = held;
    images.words.assign(body.begin(), body.end());
    return images;
  }
  std::vector<bool> wanted(256, false);
  for (const std::optional<char32_t>& c : base::DecodeUtf8(*only)) {
    const std::optional<std::uint8_t> code = c ? base::UnicodeToCp437(*c) : std::nullopt;
    if (!code)
      throw Refusal(c ? fmt::format("--only: U+{:04X} has no code in code page 437",
                                    static_cast<std::uint32_t>(*c))
                      : std::string("--only: the characters are not UTF-8 text"));
    if (std::find(held.begin(), held.end(), *code) == held.end())
      throw Refusal(fmt::format("--only: the file holds no character {} ({}); it holds {}", *code,
                                base::Cp437ToUtf8(std::string(1, static_cast<char>(*code))),
                                RunsText(choice.ranges)));
    wanted[*code] = true;
  }
  std::vector<std::size_t> fileSlots;
  for (std::size_t slot = 0; slot < held.size(); ++slot)
    if (wanted[held[slot]]) {
      images.values.push_back(held[slot]);
      fileSlots.push_back(slot);
    }
  if (images.values.empty()) throw Refusal("--only names no character");
  for (int k = 0; k < layout.layers; ++k)
    for (const std::size_t slot : fileSlots) {
      const std::size_t start = layout.SlotStart(k, static_cast<int>(slot));
      images.words.insert(images.words.end(), body.begin() + static_cast<std::ptrdiff_t>(start),
                          body.begin() + static_cast<std::ptrdiff_t>(start) + layout.slotWords);
    }
  return images;
}

int RunBasic(const BasicRequest& request, Streams io) {
  if (request.only && !request.data)
    throw Refusal(
        "--only goes with --data: a program that loads the file with BLOAD takes it whole");
  if (request.output) RefuseOverSource(*request.output, request.file);
  const LoadedFile file = SoundImageFile(request.file);
  const std::optional<BasicImages> images =
      request.data ? std::optional<BasicImages>(ImagesOf(*file.choice, file.body, request.only))
                   : std::nullopt;
  const std::string program =
      BasicProgram(request.file.filename().string(), *file.choice, images ? &*images : nullptr);
  if (!request.output) {
    PrintResult(program, io);
    return kDone;
  }
  WriteResult(*request.output, program, io);
  if (io.verbose) io.err << "glyforge: wrote " << Escaped(request.output->string()) << '\n';
  return kDone;
}

}  // namespace forge
