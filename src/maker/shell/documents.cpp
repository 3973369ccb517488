// The three document programs of the menu: looked for once per run, started through the
// command interpreter, or a notice naming the missing file.
#include "maker/maker.h"

namespace maker {
namespace {

// Program name, then the notice shown when its file is missing ("&" = the file name).
constexpr std::array<std::string_view, 3> kDocumentData = {
    " GLYFINFO, Cannot find general information file &.  Press any key.",
    " GLYHST, Cannot find history/packing-list file &.  Press any key.",
    " GLYNAMES, Cannot find filename encodation file &.  Press any key.",
};

// The document trap guards only the opening: a failure means the file is not there.
bool ProgramFileExists(Maker& m, const std::string& file) {
  auto& pc = m.pc;
  bool found = true;
  int number = 0;
  Guarded(
      [&] {
        number = pc.FreeFile();
        pc.Open(file, pc::FileMode::Input, number);
      },
      [&] { found = false; });
  if (found) pc.Close(number);
  return found;
}

void ShowMissingNotice(Maker& m, const DocProgram& doc, const std::string& file) {
  auto& pc = m.pc;
  std::string text = TrimRight(doc.missingMsg);
  const int n = static_cast<int>(text.size() + file.size());
  if (const auto amp = text.find('&'); amp != std::string::npos) text.replace(amp, 1, file);
  const int column = 40 - n / 2;
  pc.Locate(24, column);
  pc.Color(15);
  pc.Print(text);
  pc.Drain();
  AlertTone(m);
  pc.WaitKey();
  pc.Locate(24, column);
  pc.Print(std::string(static_cast<std::size_t>(n - 1), ' '));
}

}  // namespace

void ReadDocumentPrograms(Shell& s) {
  for (std::size_t i = 0; i < kDocumentData.size(); ++i) {
    const auto items = DataItems(kDocumentData[i]);
    s.docPrograms[i] = DocProgram{Fixed(items.at(0), 8), Fixed(items.at(1), 56), false, false};
  }
}

void RunDocument(Maker& m, int index, pc::ShellStart start) {
  DocProgram& doc = m.shell.docPrograms.at(static_cast<std::size_t>(index));
  const std::string name = TrimRight(doc.progName);
  const std::string file = name + ".COM";
  if (!doc.lookedFor) {
    doc.lookedFor = true;
    doc.found = ProgramFileExists(m, file);
  }
  if (doc.found)
    m.pc.Shell(name, start);
  else
    ShowMissingNotice(m, doc, file);
}

}  // namespace maker
