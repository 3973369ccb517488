// The pager of document programs: its keys, every page reachable, Esc leaving it, and what
// it leaves on the screen.
#include <gtest/gtest.h>

#include "hosts/headless/headless.h"
#include "pc/dos/private/pager.h"
#include "pc/keyboard/keyscript.h"
#include "pc/machine.h"
#include "support/scenario.h"

namespace pc {
namespace {

// Keeps the status row of every screen the Machine hands over.
class StatusRecorder : public hosts::headless::HeadlessHost {
 public:
  // Runs on every screen the Machine presents. The base class gets the screen first, then the
  // bottom row is kept only if it differs from the last one kept. A redraw of the same page
  // therefore adds nothing, while coming back to a page after another one adds it again.
  void Present(const Display& display) override {
    hosts::headless::HeadlessHost::Present(display);
    const std::string status = support::RowText(display, display.rows);
    if (statuses.empty() || statuses.back() != status) statuses.push_back(status);
  }
  std::vector<std::string> statuses;
};

// The form feeds split the text into three pages, and the tildes mark a highlighted word without
// being shown themselves.
Document ThreePages() {
  std::string text = "GLYFORGE DOCUMENT\nHistory and packing list\n";
  text += "# First\nPage one.\n\f# Second\nPage ~two~.\n\f# Third\nPage three.\n";
  return ParseDocument(text);
}

// The Machine is built on a reference to the host, so host is declared first and destroyed last.
// Holding it by pointer also keeps its address fixed when the struct is returned.
struct PagerRun {
  std::unique_ptr<StatusRecorder> host;
  std::unique_ptr<Machine> pc;
  bool left = false;
};

PagerRun Page(const std::string& keys, Adapter adapter = Adapter::All,
              const std::function<void(Machine&)>& before = {}) {
  PagerRun run;
  run.host = std::make_unique<StatusRecorder>();
  MachineOptions options;
  options.adapter = adapter;
  options.keys = ParseKeyScript(keys);
  options.directory = std::filesystem::temp_directory_path();
  run.pc = std::make_unique<Machine>(*run.host, std::move(options));
  // Runs after the Machine exists but before the document is shown, so a test can choose the
  // screen the pager starts from. The default empty function is skipped.
  if (before) before(*run.pc);
  try {
    ShowDocument(*run.pc, ThreePages());
    // Reached only when ShowDocument returns. If the keys run out first, ScriptExhausted skips
    // this line and left stays false.
    run.left = true;
  } catch (const base::ScriptExhausted&) {
  }
  return run;
}

std::vector<int> PagesShown(const std::vector<std::string>& statuses) {
  std::vector<int> pages;
  for (const std::string& s : statuses) {
    const auto at = s.find("Page ");
    // Skips the five characters of "Page " and lets stoi stop at the first non-digit, so " Page 2
    // of 12" gives 2.
    if (at != std::string::npos) pages.push_back(std::stoi(s.substr(at + 5)));
  }
  return pages;
}

TEST(Pager, KeysAndWhereTheyLead) {
  struct Case {
    std::string key;
    PagerAction action;
  };
  // Extended keys are a zero character and a scan code. The explicit length 2 is needed, since a
  // plain literal would end at the zero.
  const std::vector<Case> cases{
      {std::string("\0Q", 2), PagerAction::Next},
      {std::string("\0P", 2), PagerAction::Next},
      {" ", PagerAction::Next},
      {"\r", PagerAction::Next},
      {std::string("\0I", 2), PagerAction::Previous},
      {std::string("\0H", 2), PagerAction::Previous},
      {std::string("\0G", 2), PagerAction::First},
      {std::string("\0O", 2), PagerAction::Last},
      {"\x1B", PagerAction::Leave},
      {"x", PagerAction::None},
      {std::string("\0;", 2), PagerAction::None},
  };
  for (const Case& c : cases) EXPECT_EQ(PagerActionForKey(c.key), c.action);
  // Pages are counted from 0 here, so 2 is the last of 3.
  EXPECT_EQ(PageAfter(PagerAction::Next, 2, 3), 2);      // the last page stays
  EXPECT_EQ(PageAfter(PagerAction::Previous, 0, 3), 0);  // so does the first
  EXPECT_EQ(PageAfter(PagerAction::Last, 0, 3), 2);
  EXPECT_EQ(PageAfter(PagerAction::First, 2, 3), 0);
  EXPECT_EQ(PageAfter(PagerAction::None, 1, 3), 1);
}

TEST(Pager, StatusLineFillsTheRow) {
  // Page index 1 is shown to the reader as page 2.
  const std::string status = PagerStatusLine(1, 12);
  EXPECT_EQ(status.size(), 80u);
  EXPECT_TRUE(status.starts_with(" Page 2 of 12")) << status;
  EXPECT_NE(status.find("Esc leaves"), std::string::npos) << status;
}

TEST(Pager, EveryPageIsReachableAndEscLeaves) {
  // The third key, PgDn, is pressed on page 3 and changes nothing, so it leaves no entry in the
  // list below: nine moves give eight new statuses after the first.
  const PagerRun run = Page("PgDn Down PgDn Up End Home Space Enter PgUp Esc");
  EXPECT_TRUE(run.left);
  EXPECT_EQ(PagesShown(run.host->statuses), (std::vector<int>{1, 2, 3, 2, 3, 1, 2, 3, 2}));
  // Left as the pager drew it: page 2, its title and its highlighted word.
  const Display& d = run.pc->display();
  EXPECT_EQ(d.mode, 0);
  EXPECT_NE(support::RowText(d, 1).find("History and packing list"), std::string::npos);
  EXPECT_TRUE(support::HasTextAt(d, 3, 37, "Second"));
  EXPECT_TRUE(support::HasTextAt(d, 4, 2, "Page two."));
  // The text starts at column 2, so "Page " fills columns 2 to 6 and "two" begins at 7.
  EXPECT_NE(d.At(4, 7).fg, d.At(4, 2).fg);  // "two" stands out
  EXPECT_FALSE(d.cursorVisible);
}

TEST(Pager, WaitsForEscOnly) {
  // "x" and F1 leave page 1 up, and Enter then moves to page 2, where the script ends.
  const PagerRun run = Page("\"x\" F1 Enter");
  EXPECT_FALSE(run.left);  // still reading when the keys ran out
  EXPECT_EQ(PagesShown(run.host->statuses), (std::vector<int>{1, 2}));
}

TEST(Pager, ComesBackToTextModeAndSuitsAMonochromeMonitor) {
  const PagerRun graphics = Page("Esc", Adapter::All, [](Machine& pc) { pc.Screen(12); });
  EXPECT_EQ(graphics.pc->display().mode, 0);
  EXPECT_EQ(graphics.pc->display().rows, 25);

  const PagerRun mono = Page("Esc", Adapter::Mda);
  const Display& d = mono.pc->display();
  // Samples the title, heading and status rows at the left edge, middle and right edge.
  for (int row : {1, 3, 25})
    for (int column : {1, 40, 80}) {
      const Cell& cell = d.At(row, column);
      EXPECT_TRUE(cell.bg == 0 || cell.bg == 7) << row << "," << column;
      EXPECT_TRUE(cell.fg == 0 || cell.fg == 7 || cell.fg == 15) << row << "," << column;
    }
}

}  // namespace
}  // namespace pc
