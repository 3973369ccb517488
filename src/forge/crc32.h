// The CRC-32 of PNG chunks and zip entries (ISO 3309, reflected polynomial 0xEDB88320),
// without zlib, so that the browser build computes it too.
#pragma once

#include <cstdint>
#include <string_view>

namespace forge {

std::uint32_t Crc32(std::string_view bytes);

}  // namespace forge
