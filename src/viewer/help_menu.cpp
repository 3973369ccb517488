// The help menu: its screen, its keys, the companion programs and the quit question.
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>

#include "pc/keyboard/key.h"
#include "viewer/viewer.h"

namespace viewer {
namespace {

// Draws the help menu and handles keys until a demonstration is chosen or the user quits. HelpMenu
// hands each key to HandleMenuKey, which records a choice, runs a companion program and redraws,
// asks the quit question, or echoes the key and waits again. The outcome is left in the shared
// Menu: currentMode, tallText and modeNumberText for a choice, quitRequested for quitting, with
// demoReady telling whether to go on. A function key pressed at the quit question returns through
// `pending` and is handled in the next round.
constexpr char kRule = '\xCD';  // double horizontal bar
constexpr double kEchoSeconds = 0.1;
constexpr int kCompanionTab = 17;
constexpr int kCompanionFirstRow = 17;
constexpr int kQuitColumn = 33;
constexpr std::string_view kQuitQuestion = "QUIT? (y/N): ";
// The question takes 13 columns, 33 to 45; erasing 15 also clears the echoed answer in column 46.
constexpr int kQuitEraseLength = 15;

struct Companion {
  pc::Scan scan;
  // Points to the Menu flag that tells whether the program was found, so the constant table can be
  // tested against the menu in use.
  bool Menu::*found;
  std::string_view program;
  std::string_view line;
};

// In the order of their menu lines.
constexpr std::array<Companion, 4> kCompanions{{
    {pc::Scan::F1, &Menu::hasPutTutor, "PUTTUTR", "<F1> How to use the graphic image ASCII files."},
    {pc::Scan::F2, &Menu::hasGetTutor, "GETTUTR", "<F2> How to create graphic image ASCII files."},
    {pc::Scan::F3, &Menu::hasColourTutor, "COLRTUTR",
     "<F3> How to create color graphic image ASCII files."},
    {pc::Scan::F4, &Menu::hasTour, "GLYTOUR", "<F4> Review the purpose, packing list and credits."},
}};

struct Choice {
  char letter;
  int mode;
  bool tall;
};

// The letters that choose a demonstration at once (B asks first, see HerculesCaution).
constexpr std::array<Choice, 5> kChoices{{
    {'A', 2, false},
    {'C', 9, false},
    {'D', 9, true},
    {'E', 12, false},
    {'F', 12, true},
}};
constexpr int kHerculesMode = 3;

const Companion* CompanionFor(pc::Scan scan) {
  const auto it = std::find_if(kCompanions.begin(), kCompanions.end(),
                               [&](const Companion& c) { return c.scan == scan; });
  return it == kCompanions.end() ? nullptr : &*it;
}

char Upper(const std::string& key) {
  // toupper needs an unsigned value: characters above 127 may be negative as plain char.
  return static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
}

void DrawMenu(Viewer& v) {
  pc::Machine& pc = v.pc;
  Menu& m = v.menu;
  pc.Color(7, 1);
  if (m.menuShown) pc.Cls();
  m.menuShown = true;

  Restore(v, Entry::MenuScript);
  // The reads follow the stored order of the script: both edges, then the three rule rows.
  const int left = ReadNumber(v);
  const int right = ReadNumber(v);
  std::array<int, 3> ruleRows{};
  for (int& row : ruleRows) row = ReadNumber(v);
  pc.Locate(1, 1);
  PaintScript(v, m.promptRow, m.promptColumn);
  for (const int row : ruleRows) {
    pc.Locate(row, left);
    // The rule stops before the right edge: edges 5 and 10 give five bars, in columns 5 to 9. The
    // right edge must not be less than the left, or the cast yields a huge length.
    pc.Print(std::string(static_cast<std::size_t>(right - left), kRule));
  }

  pc.Locate(kCompanionFirstRow, 1);
  for (const Companion& c : kCompanions) {
    // A program that was not found leaves no gap: its line is skipped and the next one moves up.
    if (!(m.*c.found)) continue;
    pc.Tab(kCompanionTab);
    pc.PrintLine(c.line);
  }
  pc.Drain();
  // Set again at each drawing; HerculesCaution and the quit question clear it to withdraw.
  m.demoReady = true;
}

enum class Answer { Quit, Withdrawn, FunctionKey };

void EraseQuitQuestion(Viewer& v, int row) {
  v.pc.Locate(row, kQuitColumn, 0);
  v.pc.Print(std::string(kQuitEraseLength, ' '));
}

// Esc's question. A function key closes it and is handed back in `key`.
Answer AskToQuit(Viewer& v, std::string& key) {
  pc::Machine& pc = v.pc;
  Menu& m = v.menu;
  const int row = m.promptRow + 2;
  pc.Locate(row, kQuitColumn);
  pc.Print(kQuitQuestion);
  const int answerColumn = pc.Pos();
  for (;;) {
    pc.Locate(row, answerColumn, 1);
    key = pc.WaitKey();
    if (const auto scan = pc::ScanOf(key)) {
      // Any companion key closes the question, even when its program was not found; RunFunctionKey
      // decides that later.
      if (CompanionFor(*scan) != nullptr) {
        EraseQuitQuestion(v, row);
        return Answer::FunctionKey;
      }
    } else {
      const char c = Upper(key);
      if (c == 'Q' || c == 'Y') {
        m.demoReady = false;
        m.quitRequested = true;
        return Answer::Quit;
      }
      // Enter and Esc count as No, the capital letter in the prompt. Other keys are echoed and the
      // question stays open.
      if (key[0] == pc::keycode::kEnter || key[0] == pc::keycode::kEsc || c == 'N') {
        EraseQuitQuestion(v, row);
        return Answer::Withdrawn;
      }
    }
    PauseWithEcho(v, row, answerColumn, key, kEchoSeconds);
  }
}

// A function key: its program if it was found, then the whole menu again.
void RunFunctionKey(Viewer& v, pc::Scan scan) {
  const Companion* c = CompanionFor(scan);
  // The scan must belong to a companion, since the pointer is used untested; HandleMenuKey checks
  // this before calling.
  if (v.menu.*(c->found)) RunCompanion(v, c->program);
  DrawMenu(v);
}

// One menu key; true when the menu ends. `pending` receives a key to handle at once.
bool HandleMenuKey(Viewer& v, const std::string& key, std::optional<std::string>& pending) {
  Menu& m = v.menu;
  if (const auto scan = pc::ScanOf(key)) {
    if (CompanionFor(*scan) != nullptr) {
      RunFunctionKey(v, *scan);
      return false;
    }
  } else {
    const char c = Upper(key);
    const auto choice = std::find_if(kChoices.begin(), kChoices.end(),
                                     [&](const Choice& ch) { return ch.letter == c; });
    if (choice != kChoices.end()) {
      m.currentMode = choice->mode;
      m.tallText = choice->tall;
      return true;
    }
    if (c == 'B') {
      HerculesCaution(v);
      // The menu ends whatever the answer, but the mode changes only if the caution left demoReady
      // set.
      if (m.demoReady) m.currentMode = kHerculesMode;
      return true;
    }
    if (c == 'Q') {
      m.quitRequested = true;
      return true;
    }
    if (key[0] == pc::keycode::kEsc) {
      std::string answer;
      switch (AskToQuit(v, answer)) {
        case Answer::Quit: return true;
        case Answer::Withdrawn: return false;
        case Answer::FunctionKey: pending = answer; return false;
      }
    }
  }
  // Reached by letters without a meaning here and by special keys that belong to no companion.
  PauseWithEcho(v, m.promptRow, m.promptColumn, key, kEchoSeconds);
  return false;
}

}  // namespace

void HelpMenu(Viewer& v) {
  pc::Machine& pc = v.pc;
  Menu& m = v.menu;
  // DrawDemo reads this flag: when true, its drawing is followed by the colour step.
  m.demoComplete = true;
  DrawMenu(v);
  std::optional<std::string> pending;
  for (bool ended = false; !ended;) {
    // Cleared each round, so B ends the menu with it false; D and F set it just before the loop
    // ends.
    m.tallText = false;
    pc.Locate(m.promptRow, m.promptColumn, 1);
    std::string key;
    if (pending) {
      key = std::move(*pending);
      // A moved-from optional still holds a value, so without the reset the next round would not
      // wait for a key.
      pending.reset();
    } else {
      key = pc.WaitKey();
    }
    ended = HandleMenuKey(v, key, pending);
  }
  if (m.quitRequested) {
    // Q at the menu sets only quitRequested, so readiness is withdrawn here.
    m.demoReady = false;
  } else if (m.demoReady) {
    // Taken now, while the mode is the plain number: the colour pass later multiplies currentMode
    // by 10, turning 12 into 120, but the title still shows 12.
    m.modeNumberText = std::to_string(m.currentMode);
  }
  pc.Color(7);
}

}  // namespace viewer
