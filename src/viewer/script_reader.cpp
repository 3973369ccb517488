// Reading the script table: one position, moved to an entry or on by one item.
#include <charconv>

#include "base/basic_error.h"
#include "viewer/viewer.h"

namespace viewer {
namespace {

// QuickBASIC's "Out of DATA": the table holds everything the viewer reads, so this means a
// fault in the program, not in its input.
constexpr int kOutOfData = 4;

std::string_view NextItem(Script& s) {
  if (s.position >= s.table->items.size())
    throw base::BasicError(kOutOfData, "the script table was read past its end");
  return s.table->items[s.position++];
}

}  // namespace

void Restore(Viewer& v, Entry entry) {
  v.script.position = v.script.table->entries[static_cast<std::size_t>(entry)];
}

std::string ReadText(Viewer& v) { return std::string(NextItem(v.script)); }

int ReadNumber(Viewer& v) {
  const std::string_view item = NextItem(v.script);
  int value = 0;
  const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
  if (ec != std::errc{} || end != item.data() + item.size())
    throw base::BasicError(base::err::kIllegalFunctionCall,
                           "a number of the script table is not a number");
  return value;
}

}  // namespace viewer
