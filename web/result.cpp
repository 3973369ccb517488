// The page reads a PageResult (result.h) field by field, then frees it.
#include <emscripten/emscripten.h>

#include "result.h"

extern "C" {

// Lends out a PageResult's fields without copying, so the pointers it returns die with
// glyforge_result_free.
EMSCRIPTEN_KEEPALIVE const char* glyforge_result_error(const PageResult* r) {
  return r->error.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* glyforge_result_text(const PageResult* r) {
  return r->text.c_str();
}
// After glyforge_sheet_look this is a flag, 1 when a note was found, even an empty one.
EMSCRIPTEN_KEEPALIVE int glyforge_result_width(const PageResult* r) { return r->width; }
EMSCRIPTEN_KEEPALIVE int glyforge_result_height(const PageResult* r) { return r->height; }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* glyforge_result_bytes(const PageResult* r) {
  return r->bytes.data();
}
// Counts bytes, not pixels: a drawn 10 x 5 sheet gives 200.
EMSCRIPTEN_KEEPALIVE int glyforge_result_size(const PageResult* r) {
  return static_cast<int>(r->bytes.size());
}
EMSCRIPTEN_KEEPALIVE void glyforge_result_free(PageResult* r) {
  // Takes back the ownership Run released, deleting at scope end; null does nothing.
  std::unique_ptr<PageResult> freed(r);
}

}  // extern "C"
