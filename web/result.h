// What one of the page's C functions gives it: an error, or a text and bytes (with the
// picture's size when they are pixels). The page reads it by the glyforge_result_ functions
// (result.cpp) and frees it with glyforge_result_free.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct PageResult {
  std::string error;  // empty when the call did what it was asked
  std::string text;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;
};

// `work(result)` run; what it throws becomes the result's error alone.
template <typename Work>
PageResult* Run(Work work) {
  auto result = std::make_unique<PageResult>();
  try {
    work(*result);
  } catch (const std::exception& e) {
    *result = PageResult{};
    result->error = e.what();
  }
  return result.release();  // the page frees it with glyforge_result_free
}

// Bytes the page copied into the module's memory.
inline std::string_view Bytes(const std::uint8_t* data, int size) {
  return {reinterpret_cast<const char*>(data), static_cast<std::size_t>(size > 0 ? size : 0)};
}
