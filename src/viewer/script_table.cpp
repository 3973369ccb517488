// The viewer's texts and text-screen layouts, in the order the program reads them.
//
// Item codes: "\x0F" n tab column n; "\x10" r row r, then one item printed there as it is;
// "\x13" end; "\x18" up; "\x19" down; "\x1E" bright (15); "\x1F" normal (7); "\xAD" (the
// inverted exclamation mark) marks the prompt row and "\xA8" (the inverted question mark) the
// prompt column. Anything from a blank to character 127 is text.
#include <span>

#include "viewer/script.h"

namespace viewer {
namespace {

constexpr std::string_view kEnd = "\x13";
constexpr std::string_view kDown = "\x19";
constexpr std::string_view kBright = "\x1E";
constexpr std::string_view kNormal = "\x1F";
constexpr std::string_view kRowMark = "\xAD";     // inverted exclamation mark
constexpr std::string_view kColumnMark = "\xA8";  // inverted question mark

// The tab and row items carry their number after the code character.
#define TAB(n) "\x0F" #n
#define ROW(n) "\x10" #n
// Each TAB() and ROW() item is two joined literals, not a missing comma.
// NOLINTBEGIN(bugprone-suspicious-missing-comma)

// Laid out by hand: the scripts as the screens they paint.
// clang-format off
constexpr std::string_view kStartNotes[] = {
    kNormal,
    ROW(21), "File MSHERC.COM, included in this package, is a Microsoft run-time module",
    ROW(22), "that can be distributed with applicable QuickBASIC programs without license.",
    ROW(24), "Microsoft, QuickBASIC and GW-BASIC are trademarks of Microsoft Corporation.",
    ROW(25), "Hercules is a trademark of Hercules Computer Technology.",
    kEnd,
};

constexpr std::string_view kMenuScript[] = {
    // left column, right column, and the three rule rows
    "2", "80", "3", "6", "13",
    kBright, TAB(9), "DEMONSTRATION OF ASCII CHARACTERS BSAVEd IN VARIOUS SCREEN MODES",
    TAB(11), "FOR USE WITH QuickBASIC, versions 3.0 and 4.x (QB3 and QB4).", kDown,
    TAB(2), "Select   for graphics         which supports      and is          Demonstrates",
    "option   screen mode          graphics adapter    supported by    BSAVEd file", kDown,
    TAB(4), "A)     SCREEN 2             CGA, EGA or VGA.    QB3 or QB4      QB2V3CGA.AGI",
    "B)     SCREEN 3             Hercules only.      QB4             QB3V3HRC.AGI",
    "C)     SCREEN 9,  25 lines  EGA or VGA.         QB3 or QB4      QB9V300G.AGI",
    "D)     SCREEN 9,  43 lines  EGA or VGA.         QB4             QBPV300G.AGI",
    "E)     SCREEN 12, 30 lines  VGA only.           QB4             QBCV300G.AGI",
    "F)     SCREEN 12, 60 lines  VGA only.           QB4             QBSV300G.AGI", kDown,
    TAB(15), "Enter the appropriate letter (A,B,C D, E,or F) ", kRowMark, kColumnMark,
    kNormal, TAB(29), "or press <Q> TO QUIT.", kBright, kEnd,
};

constexpr std::string_view kDemoTexts[] = {
    " \xF9\xF9\xF9\xF9PUTing ASCII characters from file ",  // four bullets (249)
    " in BASIC SCREEN mode ",
    "\xF9\xF9\xF9\xF9",  // four bullets (249)
    "Column",
    // one half (171) and the florin sign (159)
    "Row 25 is PRINTed.  Look at the decenders on characters g p q j y \xAB $ and \x9F.",
    "This text is positioned between columns.",
    "This text is positioned between rows.",
    "Reverse video via PRESET actionverb.",
    "This line is PRINTed on text row 24",
    " Contents of BSAVEd file ",
    // the frame: col, row, left, count, fill, right three times (200, 205 and 187 are the
    // double-line corner, bar and corner characters)
    "9", "4", "200", "2", "205", "187",
    "12", "12", "200", "32", "205", "188",
    "45", "4", "201", "3", "205", "188",
    // the frame sides: first and last column, first and last row
    "12", "45", "5", "11",
};

constexpr std::string_view kExplanationTexts[] = {
    "File ", " contains",
    "256 characters, one for",
    "each of ASCII values 0 to",
    "255.  Certain values less",
    "than 32 would rather move",
    "the cursor than print its",
    "ASCII character on the",
    "screen.  Those values are",
    "9 thru 13 and 28 thru 31.",
    "Also, value 7 rings the",
    "bell.  A SPACE (value 32)",
    "has been substituted for",
    "values 7, 9, 10, 11, 12,",
    "13, 28, 29, 30, and 31.",
    "Observe the expanded line",
    "spacing, above, in this",
    "column.",
    // the exit prompt, read when the screen is complete
    " Press any key to exit.",
};

constexpr std::string_view kHerculesScript[] = {
    "REGARDING HERCULES GRAPHICS",
    kDown, TAB(1), "CAUTION:- QuickBASIC cannot interface directly with a Hercules graphics",
    TAB(11), "adapter (or equivalent).  You must install Microsoft's Hercules",
    "driver, file MSHERC.COM, before invoking any QuickBASIC program",
    "that needs to address a Hercules card.", kDown,
    TAB(14), "The driver is included in this package.  To install it:-",
    TAB(20), "1)  Press <Q> to quit this program.",
    "2)  Key-in  MSHERC  and press the <Enter> key.",
    TAB(23), kNormal, "(Consult your QuickBASIC manual concering MSHERC /H.)",
    TAB(11), kBright, "The driver acknowledges its installation.  Now you can start this,",
    "or any other QuickBASIC program, that needs to invoke SCREEN 3.",
    "Driver MSHERC remains resident, using 6928 bytes of RAM memory.",
    kNormal, "BASIC support of SCREEN 3 was new with QuickBASIC, version 4.0.",
    TAB(1), kBright,
    "WARNING:- Attempting to invoke SCREEN 3 in the absence of a Hercules graphics",
    TAB(11), "adapter and/or an appropriate driver can lock up your computer.",
    kNormal, "This program will not cause such a lock-up.",
    TAB(1), kBright,
    "NOTICE:-  The bottom two rows of pixels are missing from text line 25 in the",
    TAB(11), "Hercules mode.  The screen is 720 pixels wide by 348 pixels high.",
    "The graphic characters are in 9 x 14 pixel boxes.  DO NOT assign a",
    "graphic character below screen pixel 335!  You might corrupt memory.",
    kNormal, "It is permissible to print to line 25 with the PRINT statement.",
    TAB(20), kBright, "Press  <H>:HERCULES   <W>:WITHDRAW   <Q>:QUIT. ", kRowMark, kColumnMark,
    kEnd,
};

// NOLINTEND(bugprone-suspicious-missing-comma)
#undef TAB
#undef ROW
// clang-format on

// The entries in table order; their index in this list is their Entry value.
constexpr std::span<const std::string_view> kEntries[kEntryCount] = {
    kStartNotes, kMenuScript, kDemoTexts, kExplanationTexts, kHerculesScript,
};

ScriptTable BuildScriptTable() {
  ScriptTable table;
  for (std::size_t e = 0; e < kEntryCount; ++e) {
    table.entries[e] = table.items.size();
    table.items.insert(table.items.end(), kEntries[e].begin(), kEntries[e].end());
  }
  return table;
}

}  // namespace

const ScriptTable& TheScriptTable() {
  static const ScriptTable table = BuildScriptTable();
  return table;
}

}  // namespace viewer
