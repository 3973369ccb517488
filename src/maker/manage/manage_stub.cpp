// Placeholder until the browse list, analysis, review and deletion land; delete each
// function as its real one is written.
#include "maker/maker.h"

namespace maker {
void BrowseFiles(Maker& m, std::string_view, std::string_view) { m.shell.proceed = false; }
void AnalyseFileName(Maker&, int, std::string) {}
void ReviewFile(Maker&) {}
void ShowFileImages(Maker&) {}
void ConfirmDelete(Maker& m) { m.shell.proceed = false; }
}  // namespace maker
