// mkdisk FOLDER: writes the viewer's ten demonstration image files into FOLDER with the
// maker's own capture and file code, on a headless machine. The same bytes on every run.
#include <cstdio>
#include <exception>
#include <string_view>

#include "imagefile/file_name.h"
#include "maker/create/create.h"
#include "services/hosts/headless.h"
#include "services/machine.h"

namespace {

constexpr std::string_view kDemoFiles[] = {
    "QB2V3CGA.AGI", "QB3V3HRC.AGI", "QB9V300G.AGI", "QB9V30G0.AGI", "QBPV300G.AGI",
    "QBPV3080.AGI", "QBCV300G.AGI", "QBCV3001.AGI", "QBSV300G.AGI", "QBSV3004.AGI"};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: mkdisk FOLDER\n", stderr);
    return 2;
  }
  try {
    services::HeadlessHost host;
    services::MachineOptions options;
    options.directory = argv[1];
    options.program = "mkdisk";
    services::Machine pc(host, std::move(options));
    for (const std::string_view name : kDemoFiles) {
      const auto contents = imagefile::ReadFileName(name);
      if (!contents || maker::MakeImageFile(pc, *contents) != name) {
        std::fprintf(stderr, "mkdisk: the name scheme does not give %.*s back\n",
                     static_cast<int>(name.size()), name.data());
        return 1;
      }
    }
  } catch (const services::BasicError& e) {
    std::fprintf(stderr, "mkdisk: %s (error %d) %s\n", e.what(), e.number(), e.detail().c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mkdisk: %s\n", e.what());
    return 1;
  }
  return 0;
}
