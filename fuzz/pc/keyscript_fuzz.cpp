// Key scripts of any text: parsed, or refused with a KeyScriptError that names a token of the
// script; nothing else escapes, and every wait is a real, non-negative time.
#include <cmath>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script = fuzzing::AsText(data, size);
  try {
    for (const pc::KeyToken& t : pc::ParseKeyScript(script)) {
      if (t.kind == pc::KeyToken::Kind::Wait && !(std::isfinite(t.seconds) && t.seconds >= 0))
        fuzzing::Fault("a wait that is no time");
      if (t.kind == pc::KeyToken::Kind::Snap &&
          (t.name.empty() || t.name.find('/') != std::string::npos || t.name == "." ||
           t.name == ".."))
        fuzzing::Fault("a snapshot name that could leave the snapshots folder");
    }
  } catch (const pc::KeyScriptError& e) {
    if (e.position() < 1) fuzzing::Fault("a refusal that names no token");
  }
  return 0;
}
