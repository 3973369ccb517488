// Deleting one image file: the review first, so the user sees what the file holds, then the
// Del key to delete it, and the list rebuilt from the directory.
#include <algorithm>

#include "maker/maker.h"

namespace maker {
namespace {

constexpr std::string_view kDeletePrompt =
    "Press <Del> TO DELETE THIS FILE.  ANY OTHER KEY TO WITHDRAW.";
constexpr int kPromptEndColumn = 79;

bool IsDelKey(std::string_view key) { return pc::ScanOf(key) == pc::Scan::Del; }

// A listed name is one file; a wildcard in it would let KILL take others with it.
bool NamesOneFile(std::string_view name) {
  return name.find_first_of("?*") == std::string_view::npos;
}

// Deletes the file when it still exists; any failure only clears deleteOk, silently.
void DeleteFile(Maker& m, const std::string& name) {
  auto& pc = m.pc;
  const auto trap = [&m] { m.shell.deleteOk = false; };
  m.shell.deleteOk = NamesOneFile(name);
  if (!m.shell.deleteOk) return;
  int number = 0;
  Guarded(
      [&] {
        number = pc.FreeFile();
        pc.Open(name, pc::FileMode::Input, number);
      },
      trap);
  if (!m.shell.deleteOk) return;
  Guarded([&] { pc.Close(number); }, trap);
  Guarded([&] { pc.Kill(name); }, trap);
}

}  // namespace

void ConfirmDelete(Maker& m) {
  auto& pc = m.pc;
  m.manage.deleteReview = true;
  ReviewFile(m);
  pc.Locate(25, 1);
  pc.Print(kDeletePrompt);
  pc.Print(std::string(static_cast<std::size_t>(std::max(0, kPromptEndColumn - pc.Pos())), ' '));
  pc.Drain();
  AlertTone(m);
  const std::string key = pc.WaitKey();
  if (!IsDelKey(key)) return;  // withdrawn: the shell shows the list again

  DeleteFile(m, DiskFileName(m.create.currentFileName));
  m.manage.fileListReady = false;
  ListPurpose purpose = ListPurpose::Refresh;
  ListImageFiles(m, purpose);
  m.shell.proceed = false;
}

}  // namespace maker
