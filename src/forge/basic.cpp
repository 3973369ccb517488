// glyforge basic: a complete QuickBASIC / QB64 program for one image file: the array it needs,
// the BLOAD into it, the slot of every character from the runs of the file's ranges, the
// slot arithmetic of its colour layers and a PutText routine that writes a string at any
// pixel. Lines end in CR LF, as the DOS editors expect. With --data the program carries the
// images itself, in DATA lines it READs into the array, and needs no file beside it; --only
// keeps the images of some characters. Every line fits 80 columns; the program checks that
// its file is there before the BLOAD, waits for keys with SLEEP and ends with SYSTEM, all in
// words QuickBASIC 4.5 compiles too, and says where it runs when that is not everywhere.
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
  // A textRows of 0 marks a mode that keeps its screen's default rows, so no WIDTH is written;
  // screen 9 with 43 rows gives "SCREEN 9: WIDTH 80, 43".
  if (mode.textRows == 0) return fmt::format("SCREEN {}", mode.screen);
  return fmt::format("SCREEN {}: WIDTH 80, {}", mode.screen, mode.textRows);
}

// A colour without a name is written as its number alone.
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

// Every line of a program fits the 80 columns of a DOS screen and of the QuickBASIC 4.5
// editor, comments included.
constexpr std::size_t kLineWidth = 80;

// QuickBASIC 4.5 keeps a module's code in 64 KB, its DATA lines included, and its DATA in one
// 64 KB segment: a program whose module-level lines come to more does not load or compile
// there. (The measure is the lines as written, CR LF included: the editor keeps DATA items as
// their text.)
constexpr std::size_t kQb45ModuleBytes = 65536;

// `text` as comment lines of at most kLineWidth columns, broken between words; a sentence's
// two spaces stay where no line breaks.
void AddComment(std::vector<std::string>& lines, std::string_view text) {
  std::string line = "'";
  while (!text.empty()) {
    const std::size_t spaces = text.find_first_not_of(' ');
    if (spaces == std::string_view::npos) break;
    const std::string_view gap = text.substr(0, spaces);
    text.remove_prefix(spaces);
    const std::string_view word = text.substr(0, text.find(' '));
    text.remove_prefix(word.size());
    if (line.size() > 1 && line.size() + gap.size() + word.size() > kLineWidth) {
      lines.push_back(line);
      line = "'";
    }
    line += line.size() == 1 ? std::string(" ") : std::string(gap);
    line += word;
  }
  lines.push_back(line);
}

// Statements that set `var` to the string of `codes`: printable ASCII as quoted text, other
// codes (and the quote) as CHR$(n), so that the program stays plain ASCII; a statement that
// would pass kLineWidth goes on as `var` = `var` + ... .
std::vector<std::string> StringStatements(std::string_view var,
                                          std::span<const std::uint8_t> codes) {
  std::vector<std::string> statements;
  std::string line = fmt::format("{} = ", var);
  const std::size_t start = line.size();
  bool open = false;  // the line ends in a quoted text that may take more
  for (const std::uint8_t c : codes) {
    const bool plain = c >= 32 && c < 127 && c != '"';
    if (plain && open && line.size() + 1 <= kLineWidth) {
      line.insert(line.size() - 1, 1, static_cast<char>(c));
      continue;
    }
    const std::string piece =
        plain ? fmt::format("\"{}\"", static_cast<char>(c)) : fmt::format("CHR$({})", c);
    if (line.size() > start && line.size() + 3 + piece.size() > kLineWidth) {
      statements.push_back(line);
      line = fmt::format("{} = {}", var, var);
    }
    line += line.size() > start ? " + " + piece : piece;
    open = plain;
  }
  if (line.size() == start) line += "\"\"";
  statements.push_back(line);
  return statements;
}

// A word as a DATA item: 0, or &H and its hexadecimal digits. Words of the high bit set are
// written as their 16 bits (&H8000 to &HFFFF); the program turns them back into negative
// integers, which QuickBASIC and QB64 both do the same way through a LONG.
std::string DataWord(std::int16_t word) {
  // The cast keeps the 16 bits and drops the sign: -1 becomes 65535 and prints as &HFFFF, where
  // formatting the signed value would put a minus sign before the digits.
  const auto bits = static_cast<std::uint16_t>(word);
  return bits == 0 ? std::string("0") : fmt::format("&H{:X}", bits);
}

// The runs of ascending values.
std::vector<imagefile::ValueRun> RunsOf(const std::vector<std::uint8_t>& values) {
  // The values must ascend without repeats. 65, 66, 67, 97 give the runs 65-67 and 97-97; an empty
  // list gives no runs.
  std::vector<imagefile::ValueRun> runs;
  for (const std::uint8_t v : values) {
    // The sum is not cut back to a byte: after 255 it is 256, which no value equals, so a run
    // cannot wrap round to 0.
    if (!runs.empty() && runs.back().high + 1 == v)
      runs.back().high = v;
    else
      runs.push_back({v, v});
  }
  return runs;
}

// A run of one value is written as that value alone: "65-67, 97".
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
// The DATA lines of one slot of one layer.
std::vector<std::string> SlotDataLines(const BasicImages& images, int slotWords, std::size_t layer,
                                       std::size_t slot) {
  const std::size_t slots = images.values.size();
  std::vector<std::string> lines;
  std::string line;
  for (int w = 0; w < slotWords; ++w) {
    const std::string item =
        DataWord(images.words[(layer * slots + slot) * static_cast<std::size_t>(slotWords) +
                              static_cast<std::size_t>(w)]);
    if (!line.empty() && line.size() + 1 + item.size() > kDataLineWidth) {
      lines.push_back(line);
      line.clear();
    }
    line += line.empty() ? "DATA " + item : "," + item;
  }
  lines.push_back(line);
  return lines;
}

void AddDataLines(std::vector<std::string>& lines, const BasicImages& images, int slotWords,
                  const std::vector<int>& colours) {
  for (std::size_t k = 0; k < colours.size(); ++k) {
    lines.push_back(fmt::format("' layer {}: {}", k, ColourWords(colours[k])));
    for (std::size_t slot = 0; slot < images.values.size(); ++slot)
      for (std::string& line : SlotDataLines(images, slotWords, k, slot))
        lines.push_back(std::move(line));
  }
}

// What the demonstration writes at any pixel, and what it says of it.
struct PixelText {
  std::vector<std::uint8_t> codes;  // none: nothing to show
  std::string comment;              // above its lines in the program
  std::string caption;              // the last text row
};

// A whole file's demonstration writes kAnyPixelText when the file holds its letters; one that
// keeps some characters writes those, as --only gave them: the words they were kept for.
PixelText PixelTextOf(const BasicImages* images, const std::vector<std::uint8_t>& held,
                      std::size_t mostCells) {
  if (images == nullptr || !images->only) {
    // (Iterator algorithms, not ranges: the browser build's C++ library has no ranges ones.)
    const bool letters = std::any_of(kAnyPixelText.begin(), kAnyPixelText.end(), [&held](char c) {
      return c != ' ' &&
             std::find(held.begin(), held.end(), static_cast<std::uint8_t>(c)) != held.end();
    });
    if (!letters)
      return {{},
              "The file holds no letters (range 2): no text at any pixel to show.",
              "No letters in this file for text at any pixel.  Press any key."};
    return {std::vector<std::uint8_t>(kAnyPixelText.begin(), kAnyPixelText.end()),
            "Images need no text cell: these stand between the rows and the columns.",
            "Press any key."};
  }
  std::vector<std::uint8_t> codes = images->given;
  if (std::all_of(codes.begin(), codes.end(), [](std::uint8_t c) { return c == ' '; }))
    return {{},
            "Only the space is kept: no text at any pixel to show.",
            "Only the space is kept: nothing to place at any pixel.  Press any key."};
  const bool cut = codes.size() > mostCells;
  if (cut) codes.resize(mostCells);
  return {codes,
          fmt::format("The kept characters as --only gave them{}: images need no text cell, so "
                      "these stand between the rows and the columns.",
                      cut ? fmt::format(" (the first {}, as many as the screen is wide)", mostCells)
                          : std::string()),
          "Above: the kept characters, placed off the text grid.  Press any key."};
}

// The check before BLOAD: OPEN FOR INPUT finds the file without creating it (FOR BINARY
// would leave an empty one), and an error trap turns its absence into a message and a clean
// end instead of a run-time error.
void AddFileCheck(std::vector<std::string>& lines, const std::string& name, bool hercules) {
  auto add = [&lines](std::string line) { lines.push_back(std::move(line)); };
  add(fmt::format("' {} must be in the current folder, or there is nothing to load.", name));
  add("ON ERROR GOTO NoFile");
  add(fmt::format("OPEN \"{}\" FOR INPUT AS #1", name));
  add("ON ERROR GOTO 0");
  add("IF loadError THEN");
  add("  IF loadError = 53 THEN");
  add(fmt::format("    PRINT \"{} is not in the current folder: nothing to load.\"", name));
  add("  ELSE");
  add(fmt::format("    PRINT \"{} cannot be opened here: error\"; loadError", name));
  add("  END IF");
  if (hercules) {
    add(fmt::format("  PRINT \"Start QuickBASIC in the folder that holds {},\"", name));
  } else {
    add("  PRINT \"A compiled QB64 program runs in its executable's own folder.\"");
    add(fmt::format("  PRINT \"Build the executable beside {} (QB64's Output EXE to\"", name));
    add("  PRINT \"Source Folder, or qb64pe -x PROGRAM.BAS -o FOLDER/PROGRAM),\"");
  }
  add("  PRINT \"or make a program that carries the images in DATA lines:\"");
  add(fmt::format("  PRINT \"  glyforge basic {} --data\"", name));
  add("  PRINT \"Press any key.\";");
  add("  WaitKey");
  add("  SYSTEM");
  add("END IF");
  add("CLOSE #1");
}

// The bytes of the module-level lines (all but the SUBs at the end), as the file holds them.
std::size_t ModuleBytes(const std::vector<std::string>& lines) {
  std::size_t bytes = 0;
  for (const std::string& line : lines) {
    if (line.starts_with("SUB ")) break;
    bytes += line.size() + 2;
  }
  return bytes;
}

std::vector<std::string> BodyLines(const std::string& name, const imagefile::NameContents& choice,
                                   const imagefile::FileLayout& layout,
                                   const std::vector<imagefile::ValueRun>& runs,
                                   const BasicImages* images) {
  const imagefile::ModeEntry& mode = *imagefile::FindMode(choice.modeCode);
  const pc::ModeTraits& screen = *pc::FindScreenMode(mode.screen);
  const std::vector<int> colours = LayerColoursOf(choice);
  std::vector<std::string> lines;
  auto add = [&lines](std::string line) { lines.push_back(std::move(line)); };

  const bool hercules = mode.code == '3';
  // The "Text at any pixel" lines need letters (range 2 of a file; with --only, those kept).
  const std::vector<std::uint8_t> held =
      images != nullptr ? images->values : imagefile::SlotValues(choice.ranges);
  const int rows = TextRows(mode);
  // A line of images a few pixels in from the left edge fits this many cells.
  const auto mostCells = static_cast<std::size_t>((screen.width - 8) / mode.BoxWidth());
  const PixelText pixelText = PixelTextOf(images, held, mostCells);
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
  if (images == nullptr) {
    AddFileCheck(lines, name, hercules);
    add("");
  }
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
  AddComment(lines, pixelText.comment);
  if (!pixelText.codes.empty()) {
    const bool only = images != nullptr && images->only;
    // The words of a whole file stand where they always stood; kept characters of a longer
    // line start further left, so that the line stays on the screen.
    const int left = std::clamp(
        screen.width - 5 - static_cast<int>(pixelText.codes.size()) * mode.BoxWidth(), 0, 300);
    std::string text = fmt::format("\"{}\"", kAnyPixelText);
    if (only) {
      for (std::string& line : StringStatements("t$", pixelText.codes)) add(std::move(line));
      text = "t$";
    }
    add("IF y + 2 * CELLH + 8 > PAGEH THEN NextPage y");
    add(fmt::format("PutText {} + 3, y + 5, {}, 0", left, text));
    add(fmt::format("PutText {} + 5, y + CELLH + 8, {}, LAYERS - 1", left, text));
  }
  const std::string caption = fmt::format("PRINT \"{}\";", pixelText.caption);
  if (caption.size() + 20 <= kLineWidth) {
    add("LOCATE TEXTROWS, 1: " + caption);
  } else {
    add("LOCATE TEXTROWS, 1");
    add(caption);
  }
  add("WaitKey");
  add("SCREEN 0: WIDTH 80, 25");
  // SYSTEM, not END: QB64 follows END with a "Press any key to continue" of its own.
  add("SYSTEM");
  add("");
  if (images == nullptr) {
    add("NoFile:");
    add("' OPEN did not find the file (or could not open it): say why, and end.");
    add("loadError = ERR");
    add("RESUME NEXT");
    add("");
  }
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
  add("    onScreen% = px% >= 0 AND px% <= SCREENW - CELLW");
  add("    onScreen% = onScreen% AND y% >= 0 AND y% <= SCREENH - CELLH");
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
  add("' Waits for a key and takes it, so that the next wait waits again.  SLEEP waits");
  add("' without using the processor; it ignores the keys typed before it, so those go");
  add("' first, and a key that INKEY$ does not return (a Shift alone) waits again.");
  add("  DO WHILE INKEY$ <> \"\": LOOP");
  add("  DO");
  add("    SLEEP");
  add("  LOOP WHILE INKEY$ = \"\"");
  add("END SUB");
  return lines;
}

// The notes on where the program runs: QB64 has no SCREEN 3, and a program whose module
// passes what QuickBASIC 4.5 holds runs in QB64 alone.
struct RunsWhere {
  bool hercules = false;
  std::size_t moduleBytes = 0;
  bool tooLargeForQb45 = false;
  std::size_t charsThatFit = 0;  // any this many of its characters fit QuickBASIC 4.5
};

// The most a kept character can add besides its images: its own run of the Runs DATA and
// its CHR$ in the text placed at any pixel.
constexpr std::size_t kMostPerCharacter = std::string_view("DATA 255, 255\r\n + CHR$(255)").size();

RunsWhere WhereItRuns(const imagefile::NameContents& choice, const imagefile::FileLayout& layout,
                      const std::vector<std::string>& body, const BasicImages* images) {
  RunsWhere where;
  where.hercules = choice.modeCode == '3';
  where.moduleBytes = ModuleBytes(body);
  where.tooLargeForQb45 = images != nullptr && where.moduleBytes > kQb45ModuleBytes;
  if (!where.tooLargeForQb45) return where;
  // How many characters fit, whichever are chosen: the rest of the module, less every
  // character's share, leaves room for this many of the largest share.
  std::size_t shares = 0, largest = 0;
  for (std::size_t slot = 0; slot < images->values.size(); ++slot) {
    std::size_t share = kMostPerCharacter;
    for (std::size_t k = 0; k < static_cast<std::size_t>(layout.layers); ++k)
      for (const std::string& line : SlotDataLines(*images, layout.slotWords, k, slot))
        share += line.size() + 2;
    shares += share;
    largest = std::max(largest, share);
  }
  const std::size_t rest = where.moduleBytes - std::min(where.moduleBytes, shares);
  where.charsThatFit = (kQb45ModuleBytes - std::min(kQb45ModuleBytes, rest)) / largest;
  return where;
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
  const std::vector<std::string> body = BodyLines(name, choice, layout, runs, images);
  const RunsWhere where = WhereItRuns(choice, layout, body, images);

  std::vector<std::string> lines;
  AddComment(lines,
             fmt::format("{}: {}; characters {}.", name, ModeWords(mode), RunsText(choice.ranges)));
  auto add = [&lines](std::string line) { lines.push_back(std::move(line)); };
  // QB64 has no SCREEN 3, so a Hercules program names QuickBASIC alone.
  auto addHercules = [&add] {
    add("' QB64 has no SCREEN 3 and stops there with \"Illegal function call\".");
    add("' SCREEN 3 is Hercules graphics: install MSHERC.COM before starting QuickBASIC.");
  };
  if (images == nullptr) {
    add("' Loads the file and writes with its images at any pixel.  Run it in the");
    if (where.hercules) {
      add(fmt::format("' folder that holds {}, in QuickBASIC 4.5 with the Hercules driver:", name));
      addHercules();
    } else {
      add(fmt::format("' folder that holds {}, in QuickBASIC 4.5 or QB64.  A compiled QB64", name));
      add("' program starts in its executable's folder: make the executable beside the file");
      add("' (\"Output EXE to Source Folder\", or qb64pe -x PROGRAM.BAS -o FOLDER/PROGRAM).");
    }
  } else {
    // The images travel in the program: no folder to run it in, for QB64 either.
    add("' Carries the file's images in DATA lines and writes with them at any pixel:");
    if (where.tooLargeForQb45) {
      AddComment(
          lines,
          fmt::format(
              "it needs no file beside it.  For QB64{}: its module comes to {} bytes with its "
              "DATA lines, past the 64 KB that QuickBASIC 4.5 holds in one module.  For "
              "QuickBASIC 4.5, keep fewer characters (any {} of its {} fit) with --data "
              "--only.",
              where.hercules ? ", which has no SCREEN 3 (so it runs nowhere as it is)" : "",
              where.moduleBytes, where.charsThatFit, layout.charCount));
    } else if (where.hercules) {
      add("' it needs no file beside it.  For QuickBASIC 4.5 with the Hercules driver:");
      addHercules();
    } else {
      add("' it needs no file beside it.  For QuickBASIC 4.5 or QB64.");
    }
    if (images->only) {
      AddComment(lines, fmt::format("Only {} of the file's {} characters are kept: {}.",
                                    layout.charCount, fileLayout.charCount, RunsWords(runs)));
      add("' Their slots are renumbered: 0 to CHARCOUNT - 1, in ascending order.");
    }
  }
  lines.insert(lines.end(), body.begin(), body.end());
  return lines;
}

}  // namespace

// The choice must have a layout, as LayoutOf's answer is dereferenced unchecked. The images are
// borrowed for the call only, and null asks for the BLOAD program.
std::string BasicProgram(const std::string& name, const imagefile::NameContents& choice,
                         const BasicImages* images) {
  std::string text;
  for (const std::string& line : ProgramLines(name, choice, *imagefile::LayoutOf(choice), images))
    text += line + "\r\n";
  return text;
}

std::vector<std::string> BasicNotes(const std::string& name, const imagefile::NameContents& choice,
                                    const BasicImages* images) {
  imagefile::FileLayout layout = *imagefile::LayoutOf(choice);
  if (images != nullptr) layout.charCount = static_cast<int>(images->values.size());
  const std::vector<imagefile::ValueRun> runs =
      images != nullptr ? RunsOf(images->values) : imagefile::ValueRuns(choice.ranges);
  const RunsWhere where =
      WhereItRuns(choice, layout, BodyLines(name, choice, layout, runs, images), images);
  std::vector<std::string> notes;
  if (where.hercules)
    notes.push_back(
        "QB64 has no SCREEN 3: this program runs in QuickBASIC 4.5 with the Hercules driver "
        "MSHERC.COM");
  if (where.tooLargeForQb45)
    notes.push_back(fmt::format(
        "the program's module comes to {} bytes with its DATA lines, past the 64 KB that "
        "QuickBASIC 4.5 holds in one module: {}; for QuickBASIC 4.5 keep fewer characters "
        "(any {} of its {} fit) with --only",
        where.moduleBytes, where.hercules ? "and QB64 has no SCREEN 3" : "it runs in QB64",
        where.charsThatFit, layout.charCount));
  return notes;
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
    images.given.push_back(*code);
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
  const std::string name = request.file.filename().string();
  const std::string program = BasicProgram(name, *file.choice, images ? &*images : nullptr);
  for (const std::string& note : BasicNotes(name, *file.choice, images ? &*images : nullptr))
    io.err << "glyforge: " << Escaped(request.file.string()) << ": " << note << '\n';
  if (!request.output) {
    PrintResult(program, io);
    return kDone;
  }
  WriteResult(*request.output, program, io);
  if (io.verbose) io.err << "glyforge: wrote " << Escaped(request.output->string()) << '\n';
  return kDone;
}

}  // namespace forge
