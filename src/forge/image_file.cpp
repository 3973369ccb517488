// An image file read and checked against its name: the name must be one the maker writes, and
// the file a memory image of exactly the body that name promises, every slot beginning with
// the image header of the mode's capture box.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

#include "base/memory_image.h"
#include "forge/forge.h"
#include "imagefile/file_check.h"
#include "imagefile/ranges.h"
#include "pc/disk/file_handles.h"
#include "pc/display/adapters.h"

namespace forge {
namespace {

std::string FaultWords(imagefile::FileFault fault, std::string_view detail) {
  std::string words(imagefile::FaultText(fault));
  if (!detail.empty()) words = fmt::format("{} ({}).", words.substr(0, words.size() - 1), detail);
  return words;
}

// The words of a memory image, low byte first as the file stores them.
std::vector<std::int16_t> Words(std::span<const std::uint8_t> bytes) {
  std::vector<std::int16_t> words(bytes.size() / 2);
  for (std::size_t i = 0; i < words.size(); ++i)
    words[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return words;
}

// The fault of a file longer than any memory image, or "": such a file is not read.
std::string LengthFault(std::uintmax_t size, const imagefile::FileLayout& layout) {
  constexpr std::uintmax_t kLongest = base::kImageHeaderBytes + base::kMaxImageBytes + 1;
  if (size <= kLongest) return {};
  return FaultWords(imagefile::FileFault::Long,
                    fmt::format("{} bytes, the name promises {}", size, layout.FileBytes()));
}

// Checks the file's bytes against its name's layout; the fault, or "" when it is sound.
std::string CheckBytes(LoadedFile& file, std::string_view bytes, const imagefile::ModeEntry& mode) {
  const imagefile::FileLayout& layout = *file.layout;
  if (std::string fault = LengthFault(bytes.size(), layout); !fault.empty()) return fault;
  std::vector<std::uint8_t> loaded(layout.BodyBytes(), 0);
  const auto result = base::ReadMemoryImage(bytes, loaded);
  if (!result) return FaultWords(imagefile::FileFault::Foreign, "it has no memory-image header");
  file.body = Words(loaded);
  const imagefile::BodyCheck check = imagefile::CheckLoadedBody(*result, file.body, layout, mode);
  if (check.fault) return FaultWords(*check.fault, check.detail);
  // Every pixel as the maker's capture leaves it: the layer's colour or nothing.
  std::vector<int> values = LayerColoursOf(*file.choice);
  if (!mode.TakesColours()) values.assign(values.size(), 1);
  file.wrongPixel =
      imagefile::FirstWrongPixel(file.body, layout, mode, values, file.choice->ranges);
  if (file.wrongPixel)
    return FaultWords(imagefile::FileFault::Damaged, imagefile::PixelFaultText(*file.wrongPixel));
  return {};
}

// Reads the file and checks it; the fault, or "" when it is sound.
std::string ReadAndCheck(LoadedFile& file, const std::filesystem::path& path,
                         const imagefile::ModeEntry& mode) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return FaultWords(imagefile::FileFault::Missing, {});
  if (!std::filesystem::is_regular_file(status))
    return FaultWords(imagefile::FileFault::Unreadable, "it is not a regular file");
  file.size = std::filesystem::file_size(path, ec);
  if (std::string fault = LengthFault(file.size, *file.layout); !fault.empty()) return fault;
  // C stdio, not a file stream: the browser build then carries no stream library.
  const pc::StreamHandle in{std::fopen(path.c_str(), "rb")};
  std::string bytes(static_cast<std::size_t>(file.size), '\0');
  if (!in || std::fread(bytes.data(), 1, bytes.size(), in.get()) != bytes.size())
    return FaultWords(imagefile::FileFault::Unreadable, std::strerror(errno));
  return CheckBytes(file, bytes, mode);
}

// The choice a file's name records, or the fault of its name: without a layout the file
// is not read at all.
void ReadName(LoadedFile& file, const std::string& name) {
  try {
    file.choice = ChoiceOfName(name);
  } catch (const Refusal& refusal) {
    file.choice = imagefile::ReadFileName(name);
    if (!file.choice) {
      file.fault = "is not an image file name (QB??????.AGI).";
      return;
    }
    // Past the name itself: what is wrong with this choice.
    std::string why = refusal.what();
    if (why.starts_with(name + ": ")) why = why.substr(name.size() + 2);
    file.fault = fmt::format("is not a name the maker writes: {}.", why);
  }
  file.layout = imagefile::LayoutOf(*file.choice);
}

}  // namespace

int TextRows(const imagefile::ModeEntry& mode) {
  if (mode.textRows != 0) return mode.textRows;
  const pc::ModeTraits* traits = pc::FindScreenMode(mode.screen);
  return traits != nullptr ? traits->grids[0].rows : 25;
}

std::vector<int> LayerColoursOf(const imagefile::NameContents& choice) {
  const imagefile::ModeEntry* mode = imagefile::FindMode(choice.modeCode);
  if (mode != nullptr && !mode->TakesColours()) return {mode->code == '2' ? 15 : 7};
  const std::vector<int> colours = imagefile::LayerColours(choice.colours);
  return colours.empty() ? std::vector<int>{0} : colours;
}

std::string RunsText(const imagefile::RangeSet& ranges) {
  std::string text;
  for (const imagefile::ValueRun& run : imagefile::ValueRuns(ranges)) {
    if (!text.empty()) text += ", ";
    text += run.low == run.high ? std::to_string(run.low) : fmt::format("{}-{}", run.low, run.high);
  }
  return text;
}

LoadedFile LoadImageFile(const std::filesystem::path& path) {
  LoadedFile file;
  file.path = path.string();
  ReadName(file, path.filename().string());
  if (!file.layout) return file;
  const std::string fault = ReadAndCheck(file, path, *imagefile::FindMode(file.choice->modeCode));
  if (file.fault.empty()) file.fault = fault;
  return file;
}

LoadedFile LoadImageBytes(const std::string& name, std::string_view bytes) {
  LoadedFile file;
  file.path = name;
  file.size = bytes.size();
  ReadName(file, name);
  if (!file.layout) return file;
  const std::string fault = CheckBytes(file, bytes, *imagefile::FindMode(file.choice->modeCode));
  if (file.fault.empty()) file.fault = fault;
  return file;
}

std::string ImageFileBytes(std::span<const std::int16_t> body) {
  std::vector<std::uint8_t> bytes(body.size() * 2);
  for (std::size_t i = 0; i < body.size(); ++i) {
    bytes[2 * i] = static_cast<std::uint8_t>(body[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<std::uint8_t>((body[i] >> 8) & 0xFF);
  }
  return base::MemoryImage(bytes, imagefile::kBodySegment, imagefile::kBodyOffset);
}

LoadedFile SoundImageFile(const std::filesystem::path& path) {
  LoadedFile file = LoadImageFile(path);
  if (!file.fault.empty()) throw Failure(fmt::format("{}: {}", file.path, file.fault));
  return file;
}

}  // namespace forge
