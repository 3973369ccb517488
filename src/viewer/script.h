// The viewer's script table, read through one position, and the two routines every text
// screen of the viewer is made with: the script painter and the timed echo.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pc {
class Machine;
}

namespace viewer {

struct Viewer;

// The named places of the table, in table order.
enum class Entry { StartNotes, MenuScript, DemoTexts, ExplanationTexts, HerculesScript };
inline constexpr std::size_t kEntryCount = 5;

// Every fixed text of the viewer and the layout of its text screens, in one ordered list.
struct ScriptTable {
  std::vector<std::string_view> items;
  std::array<std::size_t, kEntryCount> entries{};  // index of each entry's first item
};

// The table, built once from the constant data.
const ScriptTable& TheScriptTable();

// The single read position; it starts at the first item (the start notes).
struct Script {
  const ScriptTable* table = &TheScriptTable();
  std::size_t position = 0;
};

// What the first character of an item makes of it in a screen script.
enum class ItemKind { Tab, Row, End, Up, Down, Bright, Normal, RowMark, ColumnMark, Ignored, Text };
ItemKind ClassifyItem(std::string_view item);

void Restore(Viewer& v, Entry entry);
std::string ReadText(Viewer& v);
int ReadNumber(Viewer& v);

// Paint the screen script at the read position up to its end item. rowOut and colOut are
// written only when the script holds the row mark and the column mark.
void PaintScript(Viewer& v, int& rowOut, int& colOut);

// Show text at (row, col) with the cursor hidden, wait `seconds` on the clock, erase it with
// two blanks. With row 0 only the wait.
void PauseWithEcho(Viewer& v, int row, int col, std::string_view text, double seconds);

// A point in time of the seconds-since-midnight clock, and the wait for it.
struct Deadline {
  double time = 0;            // seconds since midnight, below 86400
  bool pastMidnight = false;  // the clock must first pass midnight
  double from = 0;            // the clock when the wait began
};
Deadline DeadlineAfter(pc::Machine& pc, double seconds);
void WaitUntil(pc::Machine& pc, const Deadline& deadline);

}  // namespace viewer
