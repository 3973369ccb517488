// Reading a document program's text into title, pages and lines.
#include "pc/dos/private/document.h"

#include "base/control_codes.h"

#include <algorithm>

namespace pc {
namespace {

constexpr char kFormFeed = '\x0C';
constexpr char kTextEnd = '\x1A';
constexpr char kTab = '\t';
constexpr char kToggle = '~';
constexpr std::string_view kHeadingMark = "# ";
constexpr std::size_t kTabStop = 8;

// A line as characters with a highlight flag each.
struct Marked {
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
    if (line.spans.empty() || line.spans.back().highlight != m.lit[i])
      line.spans.push_back(DocSpan{{}, m.lit[i]});
    line.spans.back().text += m.chars[i];
  }
  return line;
}

// One source line as display lines of at most kDocumentColumns characters.
std::vector<DocLine> WrapLine(std::string_view raw) {
  bool heading = false;
  if (raw.substr(0, kHeadingMark.size()) == kHeadingMark) {
    heading = true;
    raw.remove_prefix(kHeadingMark.size());
  }
  const Marked m = MarkUp(raw);
  std::vector<DocLine> lines;
  std::size_t start = 0;
  while (m.chars.size() - start > kDocumentColumns) {
    const std::string_view rest(m.chars.data() + start, kDocumentColumns + 1);
    const auto blank = rest.find_last_of(' ');
    if (blank != std::string_view::npos && blank > 0) {
      lines.push_back(ToLine(m, start, start + blank, heading));
      start += blank + 1;  // the blank the line was broken at goes
    } else {
      lines.push_back(ToLine(m, start, start + kDocumentColumns, heading));
      start += kDocumentColumns;
    }
  }
  lines.push_back(ToLine(m, start, m.chars.size(), heading));
  return lines;
}

// The text split into lines at CR LF, LF or CR.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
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

struct PageBuilder {
  std::vector<DocPage> pages{DocPage{}};
  void Add(DocLine line) {
    if (pages.back().size() == kDocumentPageLines) pages.emplace_back();
    pages.back().push_back(std::move(line));
  }
  void Break() { pages.emplace_back(); }
};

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
  std::vector<std::string_view> lines = SplitLines(bytes);
  Document doc;
  std::size_t first = 0;
  if (IsDocumentText(bytes)) {
    first = 1;
    if (lines.size() > 1) {
      // A form feed in the title line starts the body there.
      const std::string_view title = lines[1];
      const auto feed = title.find(kFormFeed);
      doc.title = TitleText(title.substr(0, feed));
      if (feed == std::string_view::npos)
        first = 2;
      else
        lines[1] = title.substr(feed);
    }
  }

  PageBuilder builder;
  for (std::size_t i = first; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    for (auto feed = line.find(kFormFeed); feed != std::string_view::npos;
         feed = line.find(kFormFeed)) {
      if (feed > 0)
        for (DocLine& l : WrapLine(line.substr(0, feed))) builder.Add(std::move(l));
      builder.Break();
      line.remove_prefix(feed + 1);
    }
    // A line that only ended a page adds no empty line to the next.
    if (!line.empty() || lines[i].empty())
      for (DocLine& l : WrapLine(line)) builder.Add(std::move(l));
  }
  // Pages left empty by form feeds in a row or at the end are dropped.
  std::vector<DocPage>& pages = builder.pages;
  pages.erase(
      std::remove_if(pages.begin(), pages.end(), [](const DocPage& p) { return p.empty(); }),
      pages.end());
  if (pages.empty()) pages.emplace_back();
  doc.pages = std::move(pages);
  return doc;
}

}  // namespace pc
