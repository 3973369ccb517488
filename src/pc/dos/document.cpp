// Reading a document program's text into title, pages and lines.
#include "pc/dos/private/document.h"

#include "base/control_codes.h"

#include <algorithm>

namespace pc {
namespace {

// Turns a document's bytes into a title and pages of display lines. ParseDocument cuts the text at
// the end mark, splits it into source lines, takes off the marker and title lines if the marker is
// there, and cuts the rest at form feeds. WrapLine resolves each piece's markup before it measures
// and breaks it, so toggles and the heading mark take no room. PageBuilder then fills the pages in
// order.
constexpr char kFormFeed = '\x0C';
constexpr char kTextEnd = '\x1A';
constexpr char kTab = '\t';
constexpr char kToggle = '~';
constexpr std::string_view kHeadingMark = "# ";
constexpr std::size_t kTabStop = 8;

// A line as characters with a highlight flag each.
struct Marked {
  // Both members grow together, one flag for each character; ToLine relies on equal lengths.
  std::string chars;
  std::vector<bool> lit;
};

Marked MarkUp(std::string_view raw) {
  Marked m;
  bool lit = false;
  const auto put = [&m, &lit](char c) {
    m.chars += c;
    m.lit.push_back(lit);
  };
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == kToggle) {
      if (i + 1 < raw.size() && raw[i + 1] == kToggle) {
        put(kToggle);
        ++i;
      } else {
        lit = !lit;
      }
    } else if (c == kTab) {
      do put(' ');
      while (m.chars.size() % kTabStop != 0);
    } else {
      put(base::ShownAs(c));
    }
  }
  return m;
}

DocLine ToLine(const Marked& m, std::size_t from, std::size_t to, bool heading) {
  DocLine line;
  line.heading = heading;
  for (std::size_t i = from; i < to; ++i) {
    // A new span starts only where the flag changes, so neighbouring spans differ in highlight.
    if (line.spans.empty() || line.spans.back().highlight != m.lit[i])
      line.spans.push_back(DocSpan{{}, m.lit[i]});
    line.spans.back().text += m.chars[i];
  }
  return line;
}

// One source line as display lines of at most kDocumentColumns characters, each handed to
// `each` as it is made (a line of megabytes is thousands of them) until it returns false.
template <typename Each>
void WrapLine(std::string_view raw, Each each) {
  bool heading = false;
  if (raw.substr(0, kHeadingMark.size()) == kHeadingMark) {
    heading = true;
    raw.remove_prefix(kHeadingMark.size());
  }
  const Marked m = MarkUp(raw);
  std::size_t start = 0;
  while (m.chars.size() - start > kDocumentColumns) {
    const std::string_view rest(m.chars.data() + start, kDocumentColumns + 1);
    const auto blank = rest.find_last_of(' ');
    const bool atBlank = blank != std::string_view::npos && blank > 0;
    const std::size_t end = start + (atBlank ? blank : kDocumentColumns);
    if (!each(ToLine(m, start, end, heading))) return;
    start = atBlank ? end + 1 : end;  // the blank the line was broken at goes
  }
  each(ToLine(m, start, m.chars.size(), heading));
}

// Calls `each` with every line of the text, split at CR LF, LF or CR, until it returns false.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    if (!each(text.substr(start, i - start))) return;
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) each(text.substr(start));
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string TitleText(std::string_view raw) {
  std::string title;
  for (char c : TrimRight(raw)) {
    if (title.size() == kDocumentColumns) break;
    title += c == kTab ? ' ' : base::ShownAs(c);
  }
  return title;
}

// The body's display lines in order, each with the index of the page it is on, until `take`
// returns false. A page ends when it is full or at a form feed; a page left empty (form
// feeds in a row, or at the end) is no page. Gives the number of pages begun.
template <typename Take>
std::size_t WalkPages(std::string_view body, Take take) {
  std::size_t page = 0;
  std::size_t lines = 0;  // on the page
  bool more = true;
  const auto add = [&](DocLine&& line) {
    if (lines == kDocumentPageLines) {
      ++page;
      lines = 0;
    }
    ++lines;
    more = take(page, std::move(line));
    return more;
  };
  ForEachLine(body, [&](std::string_view whole) {
    std::string_view line = whole;
    for (auto feed = line.find(kFormFeed); more && feed != std::string_view::npos;
         feed = line.find(kFormFeed)) {
      if (feed > 0) WrapLine(line.substr(0, feed), add);
      if (lines > 0) {
        ++page;
        lines = 0;
      }
      line.remove_prefix(feed + 1);
    }
    // A line that only ended a page adds no empty line to the next.
    if (more && (!line.empty() || whole.empty())) WrapLine(line, add);
    return more;
  });
  return page + (lines > 0 ? 1 : 0);
}

}  // namespace

std::size_t DocLine::Width() const {
  std::size_t width = 0;
  for (const DocSpan& s : spans) width += s.text.size();
  return width;
}

std::string DocLine::Text() const {
  std::string text;
  for (const DocSpan& s : spans) text += s.text;
  return text;
}

bool IsDocumentText(std::string_view bytes) {
  const auto end = bytes.find_first_of("\r\n");
  return TrimRight(bytes.substr(0, end)) == kDocumentMarker;
}

Document ParseDocument(std::string_view bytes) {
  if (const auto end = bytes.find(kTextEnd); end != std::string_view::npos)
    bytes = bytes.substr(0, end);
  Document doc;
  std::string_view body = bytes;
  if (IsDocumentText(bytes)) {
    // The body starts after the title line, or at a form feed in it.
    body = {};
    int line = 0;
    ForEachLine(bytes, [&](std::string_view text) {
      if (line++ == 0) return true;
      const auto feed = text.find(kFormFeed);
      doc.title = TitleText(text.substr(0, feed));
      const auto at = static_cast<std::size_t>(text.data() - bytes.data());
      std::size_t after = at + text.size();  // past the line and its end
      if (bytes.substr(after, 2) == "\r\n")
        after += 2;
      else if (after < bytes.size())
        ++after;
      body = feed == std::string_view::npos ? bytes.substr(after) : bytes.substr(at + feed);
      return false;
    });
  }
  doc.body = std::string(body);
  doc.pageCount =
      std::max<std::size_t>(WalkPages(doc.body, [](std::size_t, DocLine&&) { return true; }), 1);
  return doc;
}

DocPage Document::Page(std::size_t index) const {
  DocPage page;
  WalkPages(body, [&](std::size_t at, DocLine&& line) {
    if (at == index) page.push_back(std::move(line));
    return at <= index;
  });
  return page;
}

std::vector<DocPage> Document::Pages() const {
  std::vector<DocPage> pages(pageCount);
  WalkPages(body, [&](std::size_t at, DocLine&& line) {
    pages[at].push_back(std::move(line));
    return true;
  });
  return pages;
}

}  // namespace pc
