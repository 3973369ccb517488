// Loading a demonstration file into the image store, never past its end, and saying so when
// the file does not fill it exactly.
#include <fmt/format.h>

#include "viewer/viewer.h"

namespace viewer {
namespace {

constexpr int kNoticeRow = 24;

}  // namespace

LoadFit ClassifyLoad(const base::BloadResult& result, std::size_t storeBytes) {
  if (result.bytesLoaded < storeBytes) return LoadFit::Short;
  if (result.recordedLength > storeBytes || result.dataLength > storeBytes) return LoadFit::Long;
  return LoadFit::Complete;
}

std::string LoadFitNotice(LoadFit fit, std::string_view file) {
  switch (fit) {
    case LoadFit::Short:
      return fmt::format("File {} is too short; the missing images stay blank.  Press any key.",
                         file);
    case LoadFit::Long:
      return fmt::format("File {} is longer than expected; read what fits.  Press any key.", file);
    case LoadFit::Complete: break;
  }
  return {};
}

LoadFit LoadDemoStore(Viewer& v, std::string_view file) {
  std::vector<std::int16_t>& store = v.demo.demoImages;
  return ClassifyLoad(v.pc.Bload(file, store), store.size() * 2);
}

void ReportLoadFit(Viewer& v, LoadFit fit, std::string_view file) {
  pc::Machine& pc = v.pc;
  const std::string notice = LoadFitNotice(fit, file);
  if (notice.empty()) return;
  // Said on row 24 until a key, then erased: the drawing goes on with what was loaded.
  pc.Locate(kNoticeRow, 1, 0);
  pc.Beep();
  pc.Print(notice);
  pc.Drain();
  pc.WaitKey();
  pc.Locate(kNoticeRow, 1);
  pc.Print(std::string(notice.size(), ' '));
}

}  // namespace viewer
