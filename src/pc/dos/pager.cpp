// The pager of document programs, drawn through the Machine's own statements.
#include "pc/dos/private/pager.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "pc/keyboard/key.h"
#include "pc/machine.h"

namespace pc {
namespace {

// Shows a parsed document one page at a time on the 80 x 25 text screen, with a title row, text
// from row 3 and a status row at the bottom. ShowDocument sets up the screen, draws the first page
// and then loops: a key becomes an action through the table, PageAfter turns the action into a
// page number, and DrawPage runs only if that number changed. The page index counts from 0 and is
// shown from 1.
constexpr int kColumns = 80;
constexpr int kTitleRow = 1;
constexpr int kFirstTextRow = 3;
constexpr int kStatusRow = 25;
constexpr int kTextColumn = 2;
constexpr std::string_view kKeysHelp =
    "\x18\x19 PgUp PgDn Home End Space Enter  Esc leaves ";  // \x18 \x19: up and down arrows

struct KeyAction {
  Key key;
  PagerAction action;
};

constexpr std::array kKeyActions{
    KeyAction{Key::Extended(Scan::PgDn), PagerAction::Next},
    KeyAction{Key::Extended(Scan::Down), PagerAction::Next},
    KeyAction{Key::Char(keycode::kSpace), PagerAction::Next},
    KeyAction{Key::Char(keycode::kEnter), PagerAction::Next},
    KeyAction{Key::Extended(Scan::PgUp), PagerAction::Previous},
    KeyAction{Key::Extended(Scan::Up), PagerAction::Previous},
    KeyAction{Key::Extended(Scan::Home), PagerAction::First},
    KeyAction{Key::Extended(Scan::End), PagerAction::Last},
    KeyAction{Key::Char(keycode::kEsc), PagerAction::Leave},
};

// Both palettes below are filled by position, so reordering these fields would change their
// colours without an error.
struct Colours {
  int titleFg, titleBg;
  int textFg, textBg;
  int headingFg, highlightFg;
  int statusFg, statusBg;
};

// Colour and monochrome monitors.
constexpr Colours kColour{15, 3, 7, 1, 14, 15, 0, 3};
constexpr Colours kMonochrome{0, 7, 7, 0, 15, 15, 0, 7};

std::string Padded(std::string text) {
  // Cuts a longer text as well as filling a shorter one, so a row is exactly 80 characters.
  text.resize(kColumns, ' ');
  return text;
}

std::string Centred(std::string_view text) {
  const int column = 40 - static_cast<int>(text.size()) / 2;
  return std::string(static_cast<std::size_t>(std::max(column - 1, 0)), ' ') + std::string(text);
}

void PrintRow(Machine& pc, int row, int fg, int bg, std::string text) {
  pc.Locate(row, 1);
  pc.Color(fg, bg);
  pc.Print(Padded(std::move(text)));
}

void DrawLine(Machine& pc, int row, const DocLine& line, const Colours& c) {
  // A heading of width 20 starts at column 30. Width adds up the spans' characters, so
  // highlighting does not shift it.
  const int start = line.heading ? 40 - static_cast<int>(line.Width()) / 2 : kTextColumn;
  // Blanks the row first, since the spans cover only their own characters.
  PrintRow(pc, row, c.textFg, c.textBg, "");
  pc.Locate(row, std::max(start, 1));
  for (const DocSpan& span : line.spans) {
    const int fg = line.heading ? c.headingFg : span.highlight ? c.highlightFg : c.textFg;
    pc.Color(fg, c.textBg);
    pc.Print(span.text);
  }
}

void DrawPage(Machine& pc, const Document& doc, int page, const Colours& c) {
  PrintRow(pc, kTitleRow, c.titleFg, c.titleBg, Centred(doc.title));
  const DocPage lines = doc.Page(static_cast<std::size_t>(page));
  // Visits rows 2 to 24 whether or not there is text for them, so nothing of the former page
  // remains. Row 2 has index -1 and stays blank.
  for (int row = kTitleRow + 1; row < kStatusRow; ++row) {
    const int index = row - kFirstTextRow;
    if (index >= 0 && static_cast<std::size_t>(index) < lines.size())
      DrawLine(pc, row, lines[static_cast<std::size_t>(index)], c);
    else
      PrintRow(pc, row, c.textFg, c.textBg, "");
  }
  PrintRow(pc, kStatusRow, c.statusFg, c.statusBg,
           PagerStatusLine(page, static_cast<int>(doc.pageCount)));
}

Key KeyOf(std::string_view text) {
  // Extended keys arrive as a zero byte and a scan code. An empty string becomes character 0,
  // which matches nothing in the table.
  if (text.size() == 2 && text[0] == '\0') return Key::Extended(static_cast<std::uint8_t>(text[1]));
  return Key::Char(text.empty() ? 0 : static_cast<std::uint8_t>(text[0]));
}

}  // namespace

PagerAction PagerActionForKey(std::string_view key) {
  const Key k = KeyOf(key);
  const auto* found = std::find_if(kKeyActions.begin(), kKeyActions.end(),
                                   [&k](const KeyAction& a) { return a.key == k; });
  return found != kKeyActions.end() ? found->action : PagerAction::None;
}

// Moves stop at the ends instead of wrapping: with 3 pages, Next on page 2 gives min(3, 2), so 2
// again. The caller sees no change and skips the redraw.
int PageAfter(PagerAction action, int page, int count) {
  const int last = std::max(count - 1, 0);
  switch (action) {
    case PagerAction::Next: return std::min(page + 1, last);
    case PagerAction::Previous: return std::max(page - 1, 0);
    case PagerAction::First: return 0;
    case PagerAction::Last: return last;
    case PagerAction::None:
    case PagerAction::Leave: break;
  }
  return page;
}

std::string PagerStatusLine(int page, int count) {
  std::string left = fmt::format(" Page {} of {}", page + 1, count);
  // For " Page 1 of 3", 12 characters, the room is 68. The help takes 46 and the gap 22, so the
  // line fills 80 columns. A longer left part cuts the help from its end.
  const std::size_t room = kColumns - std::min<std::size_t>(left.size(), kColumns);
  const std::string_view help = kKeysHelp.substr(0, std::min(room, kKeysHelp.size()));
  left += std::string(room - help.size(), ' ');
  left += help;
  return left;
}

void ShowDocument(Machine& pc, const Document& doc) {
  if (pc.display().mode != 0) pc.Screen(0);
  // The palette is chosen after the switch to text mode and kept for the whole showing.
  const Colours& colours = pc.display().monochrome ? kMonochrome : kColour;
  pc.Locate(std::nullopt, std::nullopt, 0);
  pc.Color(colours.textFg, colours.textBg);
  pc.Cls();
  const int count = static_cast<int>(doc.pageCount);
  int page = 0;
  DrawPage(pc, doc, page, colours);
  for (;;) {
    const PagerAction action = PagerActionForKey(pc.WaitKey());
    if (action == PagerAction::Leave) return;
    const int next = PageAfter(action, page, count);
    if (next == page) continue;
    page = next;
    DrawPage(pc, doc, page, colours);
  }
}

}  // namespace pc
