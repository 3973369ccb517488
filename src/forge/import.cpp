// glyforge import: a sheet PNG, perhaps edited in a paint program, back into the image file it
// shows. The file is named as the sheet's title names it (in the current folder, or in the
// folder -o names), or as -o names it; a file already there that holds other images is
// replaced only when -o names that file.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "forge/forge.h"
#include "forge/sheet_pixels.h"
#include "forge/sheet_png.h"

namespace forge {
namespace {

// A sheet is read whole; anything larger than this is no sheet.
constexpr std::uintmax_t kLongestSheet = 256U << 20;

std::string ReadSheetFile(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status))
    throw Failure(fmt::format("{}: no such file", path.string()));
  if (!std::filesystem::is_regular_file(status))
    throw Failure(fmt::format("{}: is not a regular file", path.string()));
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (size > kLongestSheet)
    throw Failure(fmt::format("{}: is far larger than any sheet", path.string()));
  // Read into a string of the file's size, not one grown as it reads (twice the file, at
  // times); a file that grows meanwhile is read as far as that size.
  std::ifstream in(path, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad() || (!in && !in.eof()))
    throw Failure(fmt::format("{}: cannot be read: {}", path.string(), std::strerror(errno)));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// What the regular file of that name (or the one a link names) holds; nullopt when none.
std::optional<std::string> Existing(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::status(path, ec))) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

int RunImport(const ImportRequest& request, Streams io) {
  ImportChoices choices;
  choices.nearest = request.nearest;
  // -o may name a folder alone: the file goes there under the sheet's name.
  std::error_code ec;
  const bool intoFolder = request.output && (!request.output->has_filename() ||
                                             std::filesystem::is_directory(*request.output, ec));
  if (request.output && !intoFolder) choices.as = ChoiceOfName(request.output->filename().string());

  const std::string png = ReadSheetFile(request.sheet);
  ImportedSheet imported;
  try {
    const DecodedSheet decoded = DecodeSheetPng(png);
    imported = ImportSheet(
        decoded.frame, decoded.note ? std::optional<std::string_view>(*decoded.note) : std::nullopt,
        choices);
  } catch (const Failure& failure) {
    throw Failure(fmt::format("{}: {}", request.sheet.string(), failure.what()));
  }

  // Without -o the name comes from the sheet, so a file of that name holding other images
  // (another sheet's, or the images before this edit) is not replaced unasked.
  const std::filesystem::path target = intoFolder ? *request.output / imported.name
                                       : request.output
                                           ? request.output->parent_path() / imported.name
                                           : std::filesystem::path(imported.name);
  if (request.output) RefuseOverSource(target, request.sheet);
  const std::optional<std::string> before = Existing(target);
  if (before && *before != imported.bytes && (!request.output || intoFolder))
    throw Failure(
        fmt::format("{}: is there already and holds other images; give -o {} to "
                    "replace it, or -o with another folder",
                    target.string(), target.string()));
  if (before != imported.bytes) WriteResult(target, imported.bytes, io);
  PrintResult(target.string() + "\n", io);
  if (io.verbose)
    io.err << fmt::format(
        "glyforge: {} {} ({} bytes) from {}, a sheet at scale {} found by its {}\n",
        before == imported.bytes ? "kept" : "wrote", target.string(), imported.bytes.size(),
        request.sheet.string(), imported.scale, imported.fromNote ? "note" : "title");
  return kDone;
}

}  // namespace forge
