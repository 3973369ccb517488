// The main menu: its screen, the highlight bar, and the dispatch of each key.
#include <cctype>

#include "maker/maker.h"

namespace maker {
namespace {

constexpr std::array<std::string_view, 2> kMenuData = {
    " CREATE AN .AGI FILE, ANALYZE A FILENAME, DELETE AN .AGI FILE",
    " GENERAL INFORMATION, PAST/PRESENT/FUTURE, FILENAME ENCODATION, QUIT",
};

// The row a bar-moving extended key leads to from `row`; nullopt for any other key.
std::optional<int> BarTarget(const Shell& s, pc::Scan scan, int row) {
  using pc::Scan;
  const int first = s.firstRow, last = s.lastRow;
  switch (scan) {
    case Scan::Down: return row == last ? first : row + 1;
    case Scan::Up: return row == first ? last : row - 1;
    case Scan::PgDn: return row == last ? first : last;
    case Scan::PgUp: return row == first ? last : first;
    case Scan::Home: return first;
    case Scan::End: return last;
    default: return std::nullopt;
  }
}

const MenuItem& ItemAt(const Shell& s, int row) {
  return s.menuItems.at(static_cast<std::size_t>(row));
}

// The item's text as it stands unhighlighted, with or without its hot-key letter.
void PaintItem(Maker& m, int row, bool withHotKey) {
  auto& pc = m.pc;
  const Shell& s = m.shell;
  pc.Locate(row, s.menuColumn);
  pc.Color(s.textColor, s.backColor);
  pc.Print(" " + ItemAt(s, row).text);
  if (!withHotKey) return;
  pc.Locate(row, s.menuColumn + 1);
  pc.Color(s.hiColor);
  pc.Print(std::string(1, ItemAt(s, row).hotKey));
}

void DrawBar(Maker& m) {
  auto& pc = m.pc;
  const Shell& s = m.shell;
  pc.Locate(s.curRow, s.menuColumn, 0);
  pc.Color(0, s.textColor);
  pc.Print(" " + ItemAt(s, s.curRow).text);
  if (s.noGraphics) return;  // plain black on white on a monochrome display
  pc.Locate(s.curRow, s.menuColumn + 1);
  pc.Color(1);
  pc.Print(std::string(1, ItemAt(s, s.curRow).hotKey));
}

void MoveBar(Maker& m, pc::Scan scan) {
  Shell& s = m.shell;
  if (const auto target = BarTarget(s, scan, s.curRow)) s.curRow = *target;
  if (s.curRow != s.prevRow) PaintItem(m, s.prevRow, true);
}

// The menu takes `key` next, as if it had been pressed.
void PressNext(Shell& s, char key) {
  s.lastKey.assign(1, key);
  s.keyPending = true;
}

// Analyze and Delete walk the same way: the folder's list, a file picked from it, then the
// command's own step. They differ only in these.
struct FileCommand {
  ListPurpose purpose;
  char hotKey;                  // pressed again after the step: straight back to the list
  std::string_view objectWord;  // the list's title: "SELECT THE <object> TO BE <action>"
  std::string_view actionWord;
  void (*step)(Maker&);  // the review; or the review, then Del deletes
  int menuRow;           // the row the menu's bar returns to once the command withdrew
  bool startsListAnew;   // once withdrawn, the next list starts at its first file
};

constexpr FileCommand kAnalyse = {ListPurpose::Analyse, 'A', "FILENAME", "ANALYZED",
                                  ReviewFile,           10,  false};
constexpr FileCommand kDelete = {ListPurpose::Delete, 'D', "FILE", "DELETED",
                                 ConfirmDelete,       11,  true};

void RunFileCommand(Maker& m, const FileCommand& command) {
  Shell& s = m.shell;
  s.listPurpose = command.purpose;
  TakeOutsideChanges(m);
  if (!m.manage.fileListReady) ListImageFiles(m, s.listPurpose);
  if (s.proceed) BrowseFiles(m, command.objectWord, command.actionWord);
  if (s.proceed) command.step(m);
  if (s.proceed) {
    PressNext(s, command.hotKey);
    return;
  }
  s.proceed = true;
  if (command.startsListAnew) BrowseFiles(m, "", "");  // only resets the list's remembered place
  // The notice of an empty folder (the list left the purpose a refresh) waits for its key here.
  if (s.listPurpose == ListPurpose::Refresh) {
    m.pc.Drain();
    m.pc.WaitKey();
  }
  s.menuStart = command.menuRow;
  s.redrawMenu = true;
}

void DocumentCommand(Maker& m, int index) {
  Shell& s = m.shell;
  PaintItem(m, s.prevRow, false);
  RunDocument(m, index);
  s.menuStart = s.docPrograms.at(static_cast<std::size_t>(index)).found ? 12 + index : 9;
  s.redrawMenu = true;
}

void QuitCommand(Maker& m) {
  Shell& s = m.shell;
  PaintItem(m, s.prevRow, false);
  s.menuStart = s.curRow == s.lastRow ? 9 : s.curRow;
  s.redrawMenu = true;
  s.proceed = false;
}

void DispatchCharacter(Maker& m, std::uint8_t code) {
  Shell& s = m.shell;
  switch (std::toupper(code)) {
    case 'C': CreateCommand(m); break;
    case 'A': RunFileCommand(m, kAnalyse); break;
    case 'D': RunFileCommand(m, kDelete); break;
    case 'G': DocumentCommand(m, 0); break;
    case 'P': DocumentCommand(m, 1); break;
    case 'F': DocumentCommand(m, 2); break;
    case 'Q': QuitCommand(m); break;
    case pc::keycode::kEnter: PressNext(s, ItemAt(s, s.curRow).hotKey); break;
    case pc::keycode::kEsc: PressNext(s, 'Q'); break;
    default: break;  // any other key is dropped
  }
}

void Dispatch(Maker& m) {
  const std::string key = m.shell.lastKey;
  if (const auto scan = pc::ScanOf(key))
    MoveBar(m, *scan);
  else if (key.size() == 1)
    DispatchCharacter(m, static_cast<std::uint8_t>(key[0]));
}

}  // namespace

void ReadMenuItems(Shell& s) {
  int row = s.firstRow;
  for (std::string_view line : kMenuData)
    for (const std::string& item : DataItems(line)) {
      MenuItem& entry = s.menuItems.at(static_cast<std::size_t>(row++));
      entry.text = Fixed(item, 20);
      entry.hotKey = entry.text[0];
    }
}

void DrawMenuScreen(Maker& m) {
  auto& pc = m.pc;
  Shell& s = m.shell;
  pc.Color(s.textColor, s.backColor);
  pc.Cls();
  pc.Locate(1, 27);
  pc.PrintLine("A QuickBASIC GRAPHICS TOOL.");
  pc.Locate(25, 6);
  pc.Print("Facility to create/analyze/delete ASCII Graphics Image (.AGI) files.");
  DrawFrame(m, 8, 28, 16, 50);
  for (int row = s.firstRow; row <= s.lastRow; ++row) PaintItem(m, row, true);
  pc.Locate(17, 28);
  pc.Color(s.textColor, s.backColor);
  pc.PrintLine("\x19 \x18 SELECT  " + s.enterSymbol + " PROCESS");  // ↓ ↑
  pc.Locate(2, 27);
  pc.Color(7, s.backColor);
  pc.PrintLine("Program GLYFORGE, ver 1.00");
  pc.Locate(23, 21);
  pc.PrintLine("Affiliated program:-  GLYVUE, ver 2.00");
  s.curRow = s.menuStart;
  s.keyPending = false;
}

bool MenuCycle(Maker& m) {
  Shell& s = m.shell;
  s.redrawMenu = false;
  if (s.keyPending) {
    s.keyPending = false;
  } else {
    s.prevRow = s.curRow;
    DrawBar(m);
    m.pc.Drain();
    s.lastKey = m.pc.WaitKey();
  }
  Dispatch(m);

  if (!s.redrawMenu) return true;
  if (!s.proceed) {  // a quit request
    ConfirmQuit(m, s.quitAnswer);
    if (s.quitAnswer) return false;
    s.proceed = true;
  }
  DrawMenuScreen(m);
  return true;
}

}  // namespace maker
