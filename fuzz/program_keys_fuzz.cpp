// Either program, driven by keys the fuzzer chooses, in a folder of valid, damaged and
// mismatched image files that is put back before every run: the program never stops with an
// error, and leaves no file in the folder that is neither its own image file nor one it
// found there. The first input byte picks the program; each further byte is one key.
#include <array>
#include <fstream>
#include <iterator>
#include <map>

#include "fuzz_support.h"
#include "imagefile/file_name.h"
#include "maker/maker.h"
#include "viewer/viewer.h"

namespace {

using pc::Key;
using pc::Scan;

// The keys the programs act on, and a few they do not.
// Laid out by hand, in groups.
// clang-format off
constexpr std::array<Key, 48> kKeys{{
    Key::Char('a'), Key::Char('b'), Key::Char('c'), Key::Char('d'), Key::Char('e'), Key::Char('f'),
    Key::Char('g'), Key::Char('h'), Key::Char('i'), Key::Char('q'), Key::Char('y'), Key::Char('n'),
    Key::Char('r'), Key::Char('Y'), Key::Char('N'), Key::Char('1'), Key::Char('9'), Key::Char(' '),
    Key::Char(13), Key::Char(27), Key::Char(8), Key::Char(9), Key::Char(0xE9), Key::Char(1),
    Key::Extended(Scan::Up), Key::Extended(Scan::Down), Key::Extended(Scan::Left),
    Key::Extended(Scan::Right), Key::Extended(Scan::Home), Key::Extended(Scan::End),
    Key::Extended(Scan::PgUp), Key::Extended(Scan::PgDn), Key::Extended(Scan::Ins),
    Key::Extended(Scan::Del), Key::Extended(Scan::F1), Key::Extended(Scan::F2),
    Key::Extended(Scan::F3), Key::Extended(Scan::F4), Key::Extended(Scan::F10),
    Key::Extended(Scan::F11), Key::Extended(Scan::ShiftTab), Key::Extended(Scan::CtrlLeft),
    Key::Extended(std::uint8_t{200}), Key::Char(13), Key::Char(' '), Key::Char(27),
    Key::Extended(Scan::Down), Key::Extended(Scan::Right),
}};
// clang-format on

using Folder = std::map<std::string, std::string>;

std::string ImageFile(std::string_view name) {
  const auto contents = imagefile::ReadFileName(name);
  if (!contents) fuzzing::Fault("a folder file with a name the scheme cannot read");
  fuzzing::ClearScratch();  // an empty folder to make it in
  std::string written;
  fuzzing::RunOnPc("", "mkfolder",
                   [&](pc::Machine& pc) { written = maker::MakeImageFile(pc, *contents); });
  std::ifstream in(fuzzing::Scratch() / written, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The folder every run starts from, made once.
const Folder& StartingFolder() {
  static const Folder folder = [] {
    Folder f;
    for (const char* name : {"QB2V3CGA.AGI", "QB3V3HRC.AGI", "QB9V300G.AGI", "QBPV300G.AGI",
                             "QB210CGA.AGI", "QB91000G.AGI", "QBS02880.AGI"})
      f[name] = ImageFile(name);
    f["QBPV3080.AGI"] = f["QB9V300G.AGI"];                               // another mode's file
    f["QB9V30G0.AGI"] = f["QB9V300G.AGI"].substr(0, 3000);               // cut short
    f["QBCV300G.AGI"] = std::string("\xFD\0\0\0\0\x10\0", 7) + "short";  // damaged
    f["QB91000F.AGI"] = "not an image file";
    return f;
  }();
  return folder;
}

void PutFolder(const Folder& folder) {
  fuzzing::PutFile("LOGO.BDL", std::string(501, '\xDB'));  // full block
  for (const auto& [name, bytes] : folder) fuzzing::WriteScratchFile(name, bytes);
}

void CheckFolderAfterwards(const Folder& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(fuzzing::Scratch())) {
    const std::string name = entry.path().filename().string();
    if (name == "LOGO.BDL" || folder.contains(name)) continue;
    if (!imagefile::ReadFileName(name)) fuzzing::Fault("a file left behind: " + name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Folder& folder = StartingFolder();
  PutFolder(folder);
  pc::KeyScript keys;
  for (std::size_t i = 1; i < size; ++i) keys.AddKey(kKeys[data[i] % kKeys.size()]);
  const bool viewer = data[0] % 2 == 1;

  hosts::headless::HeadlessHost host;
  pc::MachineOptions options;
  options.directory = fuzzing::Scratch();
  options.program = viewer ? "glyviewr" : "glystart";
  options.keys = std::move(keys);
  options.date = "2026-12-22";
  pc::Machine pc(host, std::move(options));
  try {
    viewer ? viewer::RunViewer(pc) : maker::RunMaker(pc);
  } catch (const base::ScriptExhausted&) {
    // the keys ran out while the program waited
  } catch (const base::BasicError& e) {
    fuzzing::Fault(std::string("a BasicError escaped: ") + e.what());
  }
  CheckFolderAfterwards(folder);
  return 0;
}
