// Whether a file holds what its name promises: a memory image whose recorded length, data
// length and body size agree with the name's layout, and whose every slot begins with the GET
// image header of the mode's capture box. The review and the command line report the same
// faults in the same words.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "imagefile/file_layout.h"
#include "imagefile/mode_table.h"
#include "base/memory_image.h"

namespace imagefile {

enum class FileFault { Missing, Foreign, Short, Long, Damaged, Unreadable, NoMode };

// What is wrong, as it follows the file's name: "is damaged.", "cannot be found.".
std::string_view FaultText(FileFault fault);

// The fault of a BLOAD that raised a BASIC error: missing, not a memory image, or unreadable.
FileFault FaultOfError(int errorNumber);

struct BodyCheck {
  std::optional<FileFault> fault;
  std::string detail;  // what exactly disagrees, for a reader who wants to know more
};

// Checks what BLOAD found against the layout the name records; `body` holds the words loaded.
BodyCheck CheckLoadedBody(const services::BloadResult& loaded, std::span<const std::int16_t> body,
                          const FileLayout& layout, const ModeEntry& mode);

}  // namespace imagefile
