// Document programs: the marker, the title, pages, headings and highlights, and a parser
// that makes a readable document of any bytes at all.
#include <random>

#include <gtest/gtest.h>

#include "pc/dos/private/document.h"

namespace pc {
namespace {

// Feeds texts to ParseDocument and checks the title, the page count and the lines of the pages.
// kHead is the shortest complete head, a marker line and a title line, and most tests put their
// own body behind it. PageTexts reduces a page to plain strings where headings and highlights do
// not matter. The later tests turn from single rules to limits that hold for random input and to
// the cost of very long texts.
const std::string kHead = std::string(kDocumentMarker) + "\r\nGeneral information\r\n";

std::vector<std::string> PageTexts(const DocPage& page) {
  std::vector<std::string> texts;
  for (const DocLine& line : page) texts.push_back(line.Text());
  return texts;
}

TEST(Document, TheMarkerIsTheWholeFirstLine) {
  struct Case {
    std::string bytes;
    bool document;
  };
  // Blanks after the marker are allowed, but not before it, and a longer word does not count. The
  // MZ case gives its length so that the NUL byte stays in the string.
  for (const Case& c :
       {Case{kHead, true}, Case{"GLYFORGE DOCUMENT", true}, Case{"GLYFORGE DOCUMENT  \nx", true},
        Case{"GLYFORGE DOCUMENTS\n", false}, Case{" GLYFORGE DOCUMENT\n", false},
        Case{std::string("MZ\x90\x00", 4), false}, Case{"", false}}) {
    EXPECT_EQ(IsDocumentText(c.bytes), c.document) << c.bytes;
  }
}

TEST(Document, FormFeedsSeparatePages) {
  // A line end directly after a form feed adds no blank line to the new page, while text on the
  // same line as the feed keeps its leading blank.
  const Document doc = ParseDocument(kHead + "one\r\ntwo\r\n\f\r\nthree\f four\n\f\f\n");
  EXPECT_EQ(doc.title, "General information");
  ASSERT_EQ(doc.pageCount, 3u);  // the empty pages at the end are dropped
  EXPECT_EQ(PageTexts(doc.Page(0)), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(PageTexts(doc.Page(1)), (std::vector<std::string>{"three"}));
  EXPECT_EQ(PageTexts(doc.Page(2)), (std::vector<std::string>{" four"}));
}

TEST(Document, HeadingsAndHighlights) {
  const Document doc =
      ParseDocument(kHead + "# The name scheme\nPress ~Esc~ to leave, ~~ is a tilde.\n");
  ASSERT_EQ(doc.pageCount, 1u);
  const DocPage page = doc.Page(0);
  ASSERT_EQ(page.size(), 2u);
  EXPECT_TRUE(page[0].heading);
  EXPECT_EQ(page[0].Text(), "The name scheme");
  EXPECT_FALSE(page[1].heading);
  // A doubled tilde stands for the character and opens no highlight, so the text around it stays
  // one span.
  EXPECT_EQ(page[1].spans,
            (std::vector<DocSpan>{
                {"Press ", false}, {"Esc", true}, {" to leave, ~ is a tilde.", false}}));
}

TEST(Document, TextIsMadeSafeToPrint) {
  // The literal is split after \x07 because a hex escape takes in all hex digits that follow:
  // \x07c would be the single character 0x7C.
  const Document doc = ParseDocument(kHead +
                                     "a\tb\x07"
                                     "c\x1C\x1F\x01\xC9\xCD\xBB\n"
                                     "after the end\x1A"
                                     "never shown\n");
  ASSERT_EQ(doc.Page(0).size(), 2u);
  EXPECT_EQ(doc.Page(0)[1].Text(), "after the end");
  // Tabs to column 9, codes PRINT acts on as blanks, glyph codes (smiley, box) kept;
  // the text ends at 0x1A.
  EXPECT_EQ(doc.Page(0)[0].Text(), "a       b c  \x01\xC9\xCD\xBB");
}

TEST(Document, LongLinesWrapAtABlankAndLongPagesContinue) {
  // 70 + 1 + 20 = 91 characters do not fit the 78 columns, so the line breaks at the blank, which
  // is dropped. The 100 c's have no blank and are cut into 78 and 22.
  const std::string words = std::string(70, 'a') + " " + std::string(20, 'b');
  const std::string unbroken(100, 'c');
  std::string body = words + "\n" + unbroken + "\n";
  for (int i = 0; i < 30; ++i) body += "line\n";
  const Document doc = ParseDocument(kHead + body);
  ASSERT_EQ(doc.pageCount, 2u);
  const auto first = PageTexts(doc.Page(0));
  EXPECT_EQ(first[0], std::string(70, 'a'));
  EXPECT_EQ(first[1], std::string(20, 'b'));
  EXPECT_EQ(first[2], std::string(78, 'c'));
  EXPECT_EQ(first[3], std::string(22, 'c'));
  EXPECT_EQ(doc.Page(0).size(), kDocumentPageLines);
  // The two long lines make four, and with the 30 short ones 34; what the first page cannot hold
  // is on the second.
  EXPECT_EQ(doc.Page(1).size(), 4u + 30u - kDocumentPageLines);
}

TEST(Document, AnyBytesMakeADocument) {
  // Even an empty text has one page, so a caller can show page 0 without asking first.
  EXPECT_EQ(ParseDocument("").pageCount, 1u);
  EXPECT_EQ(ParseDocument(std::string(kDocumentMarker)).title, "");
  // Without the marker there is no title line, and the first line belongs to the body.
  const Document plain = ParseDocument("no marker\nat all");
  EXPECT_EQ(plain.title, "");
  EXPECT_EQ(PageTexts(plain.Page(0)), (std::vector<std::string>{"no marker", "at all"}));

  // The seed is fixed and the numbers are used directly, so the round named in a failure can be
  // run again with the same bytes.
  std::mt19937 random(20261222);
  // The alphabet is mostly characters with a meaning to the parser, which makes their combinations
  // frequent. It is split before "ab" to keep those letters out of the escape \x0D.
  const std::string alphabet = std::string("~#\f\t\r\n \x1A\x07\x0D") + "ab~# \xDB";
  for (int round = 0; round < 2000; ++round) {
    std::string bytes = round % 2 == 0 ? kHead : "";
    const int length = static_cast<int>(random() % 400);
    for (int i = 0; i < length; ++i)
      bytes +=
          round % 3 == 0 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
    const Document doc = ParseDocument(bytes);
    ASSERT_GE(doc.pageCount, 1u);
    EXPECT_LE(doc.title.size(), kDocumentColumns);
    const std::vector<DocPage> pages = doc.Pages();
    ASSERT_EQ(pages.size(), doc.pageCount);
    for (std::size_t i = 0; i < pages.size(); ++i) {
      // A page laid out alone must equal the same page from laying out everything.
      EXPECT_EQ(PageTexts(doc.Page(i)), PageTexts(pages[i])) << "round " << round;
      // An empty page is allowed only as the single page of a document.
      EXPECT_TRUE(pages.size() == 1 || !pages[i].empty()) << "round " << round;
    }
    for (const DocPage& page : pages) {
      ASSERT_LE(page.size(), kDocumentPageLines);
      for (const DocLine& line : page) {
        ASSERT_LE(line.Width(), kDocumentColumns);
        for (char c : line.Text()) {
          const auto u = static_cast<unsigned char>(c);
          // These are codes that PRINT would act on instead of drawing; one left in a line would
          // upset the layout on the screen.
          ASSERT_FALSE(u == 0 || u == 7 || (u >= 9 && u <= 13) || (u >= 28 && u <= 31))
              << "round " << round;
        }
      }
    }
  }
}

// A text of nothing but line ends and form feeds costs about its own size: its pages are
// laid out when shown, each as the whole text laid out at once would have it.
TEST(Document, PagesAreLaidOutWhenShown) {
  const Document doc = ParseDocument(kHead + std::string(10000, '\n') + "last\f\f\f" +
                                     std::string(5000, '\f') + "after the feeds\n");
  // 10000 empty lines and "last" make 10001 lines. They fill 10001 / kDocumentPageLines pages and
  // part of one more, and the text after the feeds adds the final page. The long run of feeds
  // makes a single break.
  EXPECT_EQ(doc.pageCount, 10001 / kDocumentPageLines + 2);
  EXPECT_EQ(doc.Page(0).size(), kDocumentPageLines);
  const DocPage last = doc.Page(10000 / kDocumentPageLines);
  ASSERT_EQ(last.size(), 10001 % kDocumentPageLines);
  EXPECT_EQ(last.back().Text(), "last");
  EXPECT_EQ(PageTexts(doc.Page(doc.pageCount - 1)), (std::vector<std::string>{"after the feeds"}));
  // A page number past the end gives an empty page.
  EXPECT_TRUE(doc.Page(doc.pageCount).empty());
  // The text behind the title line is 15023 bytes, so the limit leaves no room for storing
  // something extra per line.
  EXPECT_LE(doc.body.size(), 15100u);
}

}  // namespace
}  // namespace pc
