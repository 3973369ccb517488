// Bytes from a terminal, arriving in pieces at any pace, and text from the window's input:
// decoded into keys, with nothing held back once its delay has passed.
#include "fuzz_support.h"
#include "hosts/terminal/private/terminal_keys.h"
#include "hosts/window/private/window_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzzing::AsText(data, size);
  hosts::window::PcKeysForText(bytes);

  // Each piece: a byte for the time since the last read (in milliseconds) and one for its
  // length, then that many bytes.
  hosts::terminal::KeyDecoder decoder;
  double now = 0;
  std::size_t at = 0;
  while (at + 2 <= bytes.size()) {
    now += static_cast<std::uint8_t>(bytes[at]) / 1000.0;
    const std::size_t length =
        std::min<std::size_t>(static_cast<std::uint8_t>(bytes[at + 1]), bytes.size() - at - 2);
    hosts::terminal::DecodeKeys(decoder, bytes.substr(at + 2, length), now);
    hosts::terminal::ExpireKeys(decoder, now);
    if (const auto deadline = hosts::terminal::PendingDeadline(decoder);
        deadline && *deadline <= now)
      fuzzing::Fault("bytes held back past their deadline");
    at += 2 + length;
  }
  hosts::terminal::ExpireKeys(decoder, now + 1);
  if (!decoder.pending.empty()) fuzzing::Fault("bytes held back after their delay");
  return 0;
}
