// Document programs: the package's readable texts, shown by the command interpreter's pager
// when a program of that name is started (GLYFINFO.COM, ...).
//
// The format, a CP437 text file:
//
//   GLYFORGE DOCUMENT                 the marker: the whole first line
//   General information               the title: the second line, shown above every page
//   # A heading                       a line that starts with "# " is a heading (centred,
//   Plain text with a ~highlight~.    in its own colour); "~" turns highlighting on and off
//   ...                               and "~~" stands for a tilde itself
//   <form feed>                       byte 12 ends a page; text after it on the same line
//   The second page ...               starts the next one
//
// - Lines end in CR LF, LF or CR; a byte 0x1A ends the text, as on DOS.
// - Tabs go to the next column 1 + 8k. The codes that PRINT would act on instead of drawing
//   (0, 7, 9-13, 28-31) show as a blank; every other byte is its CP437 glyph.
// - A line longer than 78 columns continues on the next line, broken at its last blank
//   within the 78 when it has one. A page longer than kDocumentPageLines lines continues on
//   a further page.
// - Any bytes at all make a document: without the marker everything is body text and the
//   title is empty; a text with no pages still has one empty page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

inline constexpr std::string_view kDocumentMarker = "GLYFORGE DOCUMENT";
inline constexpr std::size_t kDocumentColumns = 78;
inline constexpr std::size_t kDocumentPageLines = 21;

struct DocSpan {
  std::string text;  // CP437, nothing in it that PRINT would act on
  bool highlight = false;
  bool operator==(const DocSpan&) const = default;
};

struct DocLine {
  bool heading = false;
  std::vector<DocSpan> spans;  // at most kDocumentColumns characters in all
  std::size_t Width() const;
  std::string Text() const;  // the spans' text run together
};

using DocPage = std::vector<DocLine>;  // at most kDocumentPageLines lines

// A document keeps its text and lays out a page when it is shown, so that it costs about
// its own size whatever the text holds (a page of nothing but line ends or form feeds too).
struct Document {
  std::string title;                      // at most kDocumentColumns characters
  std::string body;                       // the text after the title, as the file holds it
  std::size_t pageCount = 1;              // never 0: a text with no pages still has one empty page
  DocPage Page(std::size_t index) const;  // empty past the last
  std::vector<DocPage> Pages() const;     // every page at once
};

// True when the first line of `bytes` is the document marker.
bool IsDocumentText(std::string_view bytes);
// The document in `bytes`; never fails, whatever the bytes.
Document ParseDocument(std::string_view bytes);

}  // namespace pc
