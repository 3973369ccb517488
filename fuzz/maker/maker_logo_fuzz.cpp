// The maker's animated logo from a LOGO.BDL of any bytes: a short or odd file leaves blanks,
// never an error or a read out of bounds.
#include "fuzz_support.h"
#include "maker/maker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzzing::AsText(data, size);
  maker::Shell records;
  maker::ReadLogoRecords(records, bytes);

  fuzzing::PutFile("LOGO.BDL", bytes);
  fuzzing::RunOnPc("", "glystart", [](pc::Machine& pc) {
    maker::Maker m{pc, {}, {}, {}};
    maker::ShowLogo(m);
  });
  return 0;
}
