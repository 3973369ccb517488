// Document programs of any bytes: every text makes a document whose pages, lines and title
// fit the pager's screen and hold nothing PRINT would act on; the pager shows it and leaves
// on Esc. The bytes are run as a document program through the command interpreter.
#include <algorithm>
#include <vector>

#include "fuzz_support.h"
#include "pc/dos/private/document.h"

namespace {

bool ActsInsteadOfPrinting(unsigned char ch) {
  return ch == 0 || ch == 7 || (ch >= 9 && ch <= 13) || (ch >= 28 && ch <= 31);
}

void CheckDocument(const pc::Document& doc) {
  if (doc.pageCount == 0) fuzzing::Fault("a document without a page");
  if (doc.title.size() > pc::kDocumentColumns) fuzzing::Fault("a title wider than the screen");
  const std::vector<pc::DocPage> pages = doc.Pages();
  if (pages.size() != doc.pageCount) fuzzing::Fault("pages laid out that the count does not say");
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (doc.Page(i).size() != pages[i].size()) fuzzing::Fault("a page laid out two ways");
  for (const pc::DocPage& page : pages) {
    if (page.size() > pc::kDocumentPageLines) fuzzing::Fault("a page longer than the screen");
    for (const pc::DocLine& line : page) {
      if (line.Width() > pc::kDocumentColumns) fuzzing::Fault("a line wider than the screen");
      for (const pc::DocSpan& span : line.spans)
        if (std::any_of(span.text.begin(), span.text.end(), [](char ch) {
              return ActsInsteadOfPrinting(static_cast<unsigned char>(ch));
            }))
          fuzzing::Fault("a control code left in the text");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzzing::AsText(data, size);
  CheckDocument(pc::ParseDocument(bytes));

  // As a document program of the package: the marker first, the fuzz bytes after it.
  fuzzing::PutFile("GLYFINFO.COM", std::string(pc::kDocumentMarker) + "\r\n" + std::string(bytes));
  fuzzing::RunOnPc("PgDn End PgUp Down Up Home Space Enter Esc", "glystart",
                   [](pc::Machine& pc) { pc.Shell("GLYFINFO"); });
  return 0;
}
