// The command interpreter's pager: shows a document program on the PC's own screen, page by
// page, until the reader leaves it with Esc.
//
//   row 1       the title, centred on a bar
//   rows 3-23   the page's lines from column 2; headings centred
//   row 25      "Page n of m" and the keys
//
// Keys: PgDn, Down, Space and Enter the next page; PgUp and Up the previous one; Home the
// first, End the last; Esc leaves. The pager switches to SCREEN 0 when it finds a graphics
// mode, and leaves the screen as it drew it: the caller redraws its own.
#pragma once

#include <string_view>

#include "pc/dos/private/document.h"

namespace pc {

class Machine;

enum class PagerAction { None, Next, Previous, First, Last, Leave };

// What a key (as INKEY$ gives it) does in the pager.
PagerAction PagerActionForKey(std::string_view key);
// The page (0-based) an action leads to from `page` in a document of `count` pages.
int PageAfter(PagerAction action, int page, int count);
// The status line of page `page` (0-based) of `count`: 80 columns.
std::string PagerStatusLine(int page, int count);

// Shows the document until Esc.
void ShowDocument(Machine& pc, const Document& doc);

}  // namespace pc
