// BLOAD of any file: it is refused with 53 or 54, or it copies the file's data into the
// buffer, never past the buffer, the recorded length or the bytes present, and says truly
// how much it found. A file shorter than the header is not a memory image. The first input byte
// picks the buffer's size; the rest is the file.
#include <algorithm>
#include <vector>

#include "fuzz_support.h"

namespace {

constexpr std::uint8_t kUntouched = 0xA5;
constexpr std::size_t kGuard = 16;  // bytes past the buffer that must stay as they were

void CheckLoad(std::string_view file, std::size_t bufferBytes) {
  std::vector<std::uint8_t> memory(bufferBytes + kGuard, kUntouched);
  const std::span<std::uint8_t> buffer(memory.data(), bufferBytes);
  fuzzing::RunOnPc("", "glystart", [&](pc::Machine& pc) {
    base::BloadResult r;
    try {
      r = pc.Bload("IMAGE.AGI", buffer);
    } catch (const base::BasicError& e) {
      if (e.number() != base::err::kBadFileMode) fuzzing::Fault("BLOAD raised an unexpected error");
      if (file.size() >= base::kImageHeaderBytes &&
          static_cast<std::uint8_t>(file[0]) == base::kImageMagic)
        fuzzing::Fault("BLOAD refused a file with a whole header");
      return;
    }
    if (file.size() < base::kImageHeaderBytes ||
        static_cast<std::uint8_t>(file[0]) != base::kImageMagic)
      fuzzing::Fault("BLOAD took a file without a whole header");
    if (r.bytesLoaded > bufferBytes || r.bytesLoaded > r.recordedLength ||
        r.bytesLoaded > r.dataLength)
      fuzzing::Fault("BLOAD loaded more than it could");
    const std::size_t present = file.size() - base::kImageHeaderBytes;
    if (r.dataLength > present) fuzzing::Fault("BLOAD counted bytes the file does not hold");
    if (r.bytesLoaded != std::min({bufferBytes, r.recordedLength, r.dataLength}))
      fuzzing::Fault("BLOAD left out bytes it could have loaded");
    for (std::size_t i = 0; i < r.bytesLoaded; ++i)
      if (buffer[i] != static_cast<std::uint8_t>(file[base::kImageHeaderBytes + i]))
        fuzzing::Fault("BLOAD copied other bytes than the file's");
    for (std::size_t i = r.bytesLoaded; i < memory.size(); ++i)
      if (memory[i] != kUntouched) fuzzing::Fault("BLOAD wrote where it loaded nothing");
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // Buffer sizes around the ones the programs use, odd and even, and zero.
  const std::size_t bufferBytes = static_cast<std::size_t>(data[0]) * 7;
  const std::string_view file = fuzzing::AsText(data + 1, size - 1);
  fuzzing::PutFile("IMAGE.AGI", file);
  CheckLoad(file, bufferBytes);
  return 0;
}
