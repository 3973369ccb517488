// Deleting one image file: the review first, so the user sees what the file holds, then the
// Del key to delete it, and the list rebuilt from the directory; a file deleted meanwhile by
// someone else is said to be gone.
#include <algorithm>

#include "maker/maker.h"

namespace maker {
namespace {

constexpr std::string_view kDeletePrompt =
    "Press <Del> TO DELETE THIS FILE.  ANY OTHER KEY TO WITHDRAW.";
constexpr int kPromptEndColumn = 79;
// A file that went before Del could take it (another program deleted it meanwhile, or another
// tab of the web page): said once the list is rebuilt, not a silent return to the menu.
constexpr std::string_view kGoneNotice =
    " was deleted meanwhile, outside the maker.  Press any key.";
constexpr int kNoticeRow = 13;

bool IsDelKey(std::string_view key) { return pc::ScanOf(key) == pc::Scan::Del; }

// A listed name is one file; a wildcard in it would let KILL take others with it.
bool NamesOneFile(std::string_view name) {
  return name.find_first_of("?*") == std::string_view::npos;
}

// Deletes the file when it still exists; any failure clears deleteOk. True when the file was
// not found at all (deleted meanwhile by someone else), which the caller says.
bool DeleteFile(Maker& m, const std::string& name) {
  auto& pc = m.pc;
  bool missing = false;
  const auto trap = [&m] { m.shell.deleteOk = false; };
  m.shell.deleteOk = NamesOneFile(name);
  if (!m.shell.deleteOk) return false;
  int number = 0;
  Guarded(
      [&] {
        number = pc.FreeFile();
        pc.Open(name, pc::FileMode::Input, number);
      },
      [&](const base::BasicError& error) {
        m.shell.deleteOk = false;
        missing = error.number() == base::err::kFileNotFound;
      });
  if (!m.shell.deleteOk) return missing;
  Guarded([&] { pc.Close(number); }, trap);
  Guarded([&] { pc.Kill(name); }, trap);
  return false;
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

  const std::string name = DiskFileName(m.create.currentFileName);
  const bool gone = DeleteFile(m, name);
  m.manage.fileListReady = false;
  ListPurpose purpose = ListPurpose::Refresh;
  ListImageFiles(m, purpose);
  if (gone) {
    const std::string notice = name + std::string(kGoneNotice);
    pc.Locate(kNoticeRow, 40 - static_cast<int>(notice.size()) / 2);
    pc.Print(notice);
    pc.Drain();
    AlertTone(m);
    pc.WaitKey();
  }
  m.shell.proceed = false;
}

}  // namespace maker
