// The check of a file against its name, shared by the review and the command line.
#include "imagefile/file_check.h"

#include <array>

#include <fmt/format.h>

#include "base/basic_error.h"

namespace imagefile {
namespace {

struct FaultWords {
  FileFault fault;
  std::string_view text;
};
constexpr std::array<FaultWords, 7> kFaultWords = {{
    {FileFault::Missing, "cannot be found."},
    {FileFault::Foreign, "is not an image file."},
    {FileFault::Short, "is shorter than its name promises."},
    {FileFault::Long, "is longer than its name promises."},
    {FileFault::Damaged, "is damaged."},
    {FileFault::Unreadable, "cannot be read."},
    {FileFault::NoMode, "names no screen mode."},
}};

}  // namespace

std::string_view FaultText(FileFault fault) {
  for (const FaultWords& f : kFaultWords)
    if (f.fault == fault) return f.text;
  return {};
}

FileFault FaultOfError(int errorNumber) {
  switch (errorNumber) {
    case services::err::kFileNotFound:
      return FileFault::Missing;
    case services::err::kBadFileMode:
      return FileFault::Foreign;
    default:
      return FileFault::Unreadable;
  }
}

BodyCheck CheckLoadedBody(const services::BloadResult& loaded, std::span<const std::int16_t> body,
                          const FileLayout& layout, const ModeEntry& mode) {
  const std::size_t bytes = layout.BodyBytes();
  if (loaded.dataLength < bytes)
    return {FileFault::Short,
            fmt::format("{} bytes of images, the name promises {}", loaded.dataLength, bytes)};
  if (loaded.dataLength > bytes)
    return {FileFault::Long,
            fmt::format("{} bytes of images, the name promises {}", loaded.dataLength, bytes)};
  if (!loaded.Complete(bytes))
    return {FileFault::Damaged,
            fmt::format("the header records {} bytes, the file holds {}", loaded.recordedLength,
                        loaded.dataLength)};
  const auto slotWords = static_cast<std::size_t>(layout.slotWords);
  for (int layer = 0; layer < layout.layers; ++layer)
    for (int slot = 0; slot < layout.charCount; ++slot) {
      const std::size_t start = layout.SlotStart(layer, slot);
      if (start + 1 >= body.size() || slotWords < 2) break;
      if (body[start] != mode.BoxWidth() || body[start + 1] != mode.BoxHeight())
        return {FileFault::Damaged,
                fmt::format("slot {} of layer {} holds no {} x {} image", slot, layer,
                            mode.BoxWidth(), mode.BoxHeight())};
    }
  return {};
}

}  // namespace imagefile
