// The maker's review of a file whose bytes are anything: it shows the images or reports the
// file, and never raises, reads or writes out of bounds. The first input byte picks the name
// the file is listed under (a known name, or six name characters taken from the input).
#include <array>

#include "fuzz_support.h"
#include "maker/maker.h"

namespace {

// One and two colours, one short range, in each mode; then the demonstration files and a few
// names whose digits mean more or less than a file could hold.
constexpr std::array<std::string_view, 26> kNames{{
    "QB210CGA", "QB202CGA", "QB310HRC", "QB302HRC", "QB91000G", "QB902880", "QBP1000G",
    "QBP02880", "QBC1000G", "QBC02880", "QBS1000G", "QBS02880", "QB2V3CGA", "QB3V3HRC",
    "QB9V300G", "QB9V30G0", "QBPV300G", "QBPV3080", "QBCV300G", "QBCV3001", "QBSV300G",
    "QBSV3004", "QB9V0VVU", "QBC12001", "QBS70FFF", "QB00000G",
}};

struct Picked {
  std::string nameCode;  // six characters
  std::string_view file;
};

Picked Pick(const std::uint8_t* data, std::size_t size) {
  const std::string_view rest = fuzzing::AsText(data + 1, size - 1);
  if (data[0] < kNames.size()) return {std::string(kNames[data[0]].substr(2)), rest};
  if (rest.size() < 6) return {"9V300G", rest};
  return {std::string(rest.substr(0, 6)), rest.substr(6)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Picked picked = Pick(data, size);
  maker::Manage listed;
  maker::FileEntry entry;
  entry.nameCode = picked.nameCode;
  listed.fileList.push_back(entry);
  listed.fileList[0].order = 1;
  maker::SortFileList(listed);
  listed.fileListReady = true;
  const std::string diskName = maker::DiskFileName("QB" + picked.nameCode + ".AGI");
  if (pc::IsDosName(diskName)) fuzzing::PutFile(diskName, picked.file);

  // Yes to the question, then a key for every layer the file may have.
  std::string keys = "\"y\"";
  for (int layer = 0; layer <= 16; ++layer) keys += " Space";
  fuzzing::RunOnPc(keys, "glystart", [&](pc::Machine& pc) {
    maker::Maker m{pc, {}, {}, listed};
    m.shell.arrowSymbols = "\x19 \x1A \x1B \x18";  // ↓ → ← ↑
    m.shell.enterSymbol = "\x11\xC4\xD9";          // ◄─┘
    m.manage.selectedEntry = 1;
    maker::ReviewFile(m);
  });
  return 0;
}
