// Snapshots of the emulated screen for tests and automation.
#include "snapshot/snapshot.h"

#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/cp437.h"
#include "pc/disk/regular_file.h"

namespace snapshot {
namespace {

// Turns a display into a pair of files, a PNG picture and a JSON description, in a folder that is
// created when needed. WriteSnapshot makes the folder, renders a frame and writes the picture,
// then writes the JSON built from the same display; SnapshotsInto wraps that call as a callback.
// The JSON rows read the grid through CellAt, so a short grid still yields full rows. Write
// failures end in CannotWrite, which puts the path into the exception, while MakeOwnFolder returns
// an error code for its caller to convert.
constexpr char kHexDigits[] = "0123456789abcdef";

// A cell of the text grid; a grid shorter than its rows and columns reads as blanks.
pc::Cell CellAt(const pc::Display& display, int row, int column) {
  // Rows and columns count from 1: with 80 columns, row 2, column 1 is index 80. The product is
  // formed in 64 bits so that it cannot overflow an int.
  const std::int64_t index = std::int64_t{row - 1} * display.columns + (column - 1);
  return index >= 0 && index < std::ssize(display.text)
             ? display.text[static_cast<std::size_t>(index)]
             : pc::Cell{};
}

// Each cell's attribute, as the monitor shows it, of one row as a string of hex digits.
template <typename Attribute>
nlohmann::json AttributeRows(const pc::Display& display, Attribute attribute) {
  nlohmann::json rows = nlohmann::json::array();
  for (int row = 1; row <= display.rows; ++row) {
    std::string digits;
    for (int column = 1; column <= display.columns; ++column) {
      // The mask keeps the index within the sixteen digits, so a cell always takes one character
      // and position column - 1 in the string is that cell.
      digits += kHexDigits[attribute(pc::LookOf(display, CellAt(display, row, column))) & 0x0F];
    }
    rows.push_back(digits);
  }
  return rows;
}

nlohmann::json TextRows(const pc::Display& display) {
  nlohmann::json rows = nlohmann::json::array();
  for (int row = 1; row <= display.rows; ++row) {
    std::string bytes;
    for (int column = 1; column <= display.columns; ++column) {
      bytes += static_cast<char>(CellAt(display, row, column).ch);
    }
    // Converted as a whole row: a character above 127 takes several bytes in UTF-8, so a row's
    // byte length can exceed the column count.
    rows.push_back(base::Cp437ToUtf8(bytes));
  }
  return rows;
}

nlohmann::json PaletteColours(const pc::Display& display) {
  nlohmann::json colours = nlohmann::json::array();
  // The mask drops the top byte, and the padding keeps six digits: 0x0000AA becomes "#0000aa".
  for (std::uint32_t rgb : display.rgb) colours.push_back(fmt::format("#{:06x}", rgb & 0xFFFFFF));
  return colours;
}

[[noreturn]] void CannotWrite(const std::filesystem::path& file, std::string_view why) {
  throw std::runtime_error(fmt::format("cannot write the snapshot {}: {}", file.string(), why));
}

}  // namespace

std::string SnapshotJson(const pc::Display& display, const pc::SnapshotInfo& info) {
  const nlohmann::json json = {
      {"program", info.program},
      {"screen", display.mode},
      {"rows", display.rows},
      {"columns", display.columns},
      {"time", info.time},
      {"cursor",
       {{"row", display.cursorRow},
        {"column", display.cursorColumn},
        {"visible", display.cursorVisible}}},
      {"text", TextRows(display)},
      {"foreground", AttributeRows(display, [](const pc::CellLook& c) { return c.fg; })},
      {"background", AttributeRows(display, [](const pc::CellLook& c) { return c.bg; })},
      {"palette", PaletteColours(display)},
  };
  // nlohmann::json keeps object keys sorted, so the file starts with "background" whatever the
  // order above.
  return json.dump(2) + "\n";
}

std::string EncodePng(const pc::Frame& frame) {
  // Row by row, three bytes a pixel; a frame short of pixels ends in black.
  const std::size_t count =
      static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
  std::vector<png_byte> rgb(count * 3);
  for (std::size_t i = 0; i < std::min(count, frame.pixels.size()); ++i) {
    // A pixel is 0xRRGGBB and each cast keeps the low 8 bits: 0x12AB34 is stored as 12, AB, 34.
    rgb[3 * i] = static_cast<png_byte>(frame.pixels[i] >> 16);
    rgb[3 * i + 1] = static_cast<png_byte>(frame.pixels[i] >> 8);
    rgb[3 * i + 2] = static_cast<png_byte>(frame.pixels[i]);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = PNG_FORMAT_RGB;
  // Measured first, then written into a buffer of that size.
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the size needed. The row stride of 0 means rows packed
  // without padding, as rgb is laid out.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr) == 0)
    throw std::runtime_error(fmt::format("the picture cannot be encoded: {}", image.message));
  std::string png(size, '\0');
  if (png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr) == 0)
    throw std::runtime_error(fmt::format("the picture cannot be encoded: {}", image.message));
  // The second call sets size to the bytes really written, so the string ends where the PNG does.
  png.resize(size);
  return png;
}

void WritePng(const pc::Frame& frame, const std::filesystem::path& file) {
  std::string png;
  try {
    // Encoding comes before the file is created, so a frame that cannot be encoded leaves the file
    // untouched.
    png = EncodePng(frame);
  } catch (const std::runtime_error& e) {
    CannotWrite(file, e.what());
  }
  const pc::StreamHandle out = pc::CreateRegularFile(file, "the snapshot");
  // fwrite may only fill the stdio buffer; a full disk can first show at the flush, so both are
  // checked.
  if (std::fwrite(png.data(), 1, png.size(), out.get()) != png.size() ||
      std::fflush(out.get()) != 0 || std::ferror(out.get())) {
    CannotWrite(file, std::strerror(errno));
  }
}

std::error_code MakeOwnFolder(const std::filesystem::path& wanted) {
  namespace fs = std::filesystem;
  // A trailing slash leaves an empty file name, so "shots/" is treated as "shots".
  const fs::path folder = wanted.has_filename() ? wanted : wanted.parent_path();
  std::error_code ec;
  if (folder.empty() || fs::is_directory(folder, ec)) return {};
  const fs::path parent = folder.parent_path();
  // mkdir makes one level only, so parents come first: "a/b/c" makes a, a/b, then a/b/c. The
  // recursion stops at an empty parent or at the root, which is its own parent.
  if (!parent.empty() && parent != folder) {
    if (const std::error_code failed = MakeOwnFolder(parent)) return failed;
  }
  if (::mkdir(folder.c_str(), 0777) != 0) {
    // Saved at once, because the is_directory call below may change errno.
    const int failed = errno;
    if (failed != EEXIST) return {failed, std::generic_category()};
    if (fs::is_directory(folder, ec)) return {};  // made meanwhile
    return std::make_error_code(std::errc::not_a_directory);
  }
  struct stat made {};
  // With umask 0277 mkdir leaves 0500, and adding 0700 gives 0700. The group and other bits stay
  // as the umask left them.
  if (::stat(folder.c_str(), &made) == 0 && (made.st_mode & S_IRWXU) != S_IRWXU &&
      ::chmod(folder.c_str(), (made.st_mode & 07777) | S_IRWXU) != 0) {
    return {errno, std::generic_category()};
  }
  return {};
}

void WriteSnapshot(const std::filesystem::path& folder, std::string_view name,
                   const pc::Display& display, const pc::SnapshotInfo& info) {
  if (const std::error_code ec = MakeOwnFolder(folder)) CannotWrite(folder, ec.message());

  pc::Frame frame;
  // The picture omits the cursor; its position and visibility are recorded in the JSON instead.
  pc::RenderFrame(display, frame, /*cursorOn=*/false);
  const std::string base(name);
  // The extension is appended, not replaced, so the name "run.1" gives "run.1.png". The picture is
  // written first and stays if the JSON then fails.
  WritePng(frame, folder / (base + ".png"));

  const std::filesystem::path jsonFile = folder / (base + ".json");
  const pc::StreamHandle json = pc::CreateRegularFile(jsonFile, "the snapshot");
  const std::string text = SnapshotJson(display, info);
  if (std::fwrite(text.data(), 1, text.size(), json.get()) != text.size() ||
      std::fflush(json.get()) != 0)
    CannotWrite(jsonFile, std::strerror(errno));
}

pc::SnapshotWriter SnapshotsInto(const std::filesystem::path& folder) {
  // The folder is captured by value, so the writer can outlive the argument.
  return [folder](std::string_view name, const pc::Display& display, const pc::SnapshotInfo& info) {
    WriteSnapshot(folder, name, display, info);
  };
}

}  // namespace snapshot
