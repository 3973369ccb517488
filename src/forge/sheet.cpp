// glyforge sheet (being built).
#include "forge/forge.h"

namespace forge {
int RunSheet(const SheetRequest&, Streams) { throw Refusal("sheet is not built yet"); }
}  // namespace forge
