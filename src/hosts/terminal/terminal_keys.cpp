// The terminal's key sequences, decoded. A sequence is read as CSI (Esc [), SS3 (Esc O),
// the Linux console's function keys (Esc [ [) or Esc before a character (Alt held, as
// terminals send it); anything else is a control character or UTF-8 text.
#include "hosts/terminal/private/terminal_keys.h"

#include <array>
#include <charconv>

#include "base/utf8.h"
#include "pc/keyboard/pc_keys.h"

namespace hosts::terminal {
namespace {

constexpr char kEsc = '\x1B';

// What one step of decoding found at the start of the bytes.
struct Step {
  std::size_t used = 0;        // bytes taken; 0 when the bytes are an incomplete start
  std::optional<pc::Key> key;  // the key, if the bytes stand for one
};

constexpr Step Incomplete() { return {}; }
constexpr Step Took(std::size_t used, std::optional<pc::Key> key = std::nullopt) {
  return {used, key};
}

// ---- the final characters of CSI and SS3 sequences ----

struct FinalKey {
  char final;
  pc::NamedKey key;
};

// CSI or SS3 with a letter: cursor keys, Home and End, F1-F4.
constexpr std::array<FinalKey, 10> kLetterFinals = {{
    {'A', pc::NamedKey::Up},
    {'B', pc::NamedKey::Down},
    {'C', pc::NamedKey::Right},
    {'D', pc::NamedKey::Left},
    {'H', pc::NamedKey::Home},
    {'F', pc::NamedKey::End},
    {'P', pc::NamedKey::F1},
    {'Q', pc::NamedKey::F2},
    {'R', pc::NamedKey::F3},
    {'S', pc::NamedKey::F4},
}};

// CSI n ~ (VT220 and xterm; 7 and 8 are rxvt's Home and End, 11-14 its F1-F4).
struct TildeKey {
  int number;
  pc::NamedKey key;
};
constexpr std::array<TildeKey, 20> kTildeNumbers = {{
    {1, pc::NamedKey::Home}, {2, pc::NamedKey::Ins},  {3, pc::NamedKey::Del},
    {4, pc::NamedKey::End},  {5, pc::NamedKey::PgUp}, {6, pc::NamedKey::PgDn},
    {7, pc::NamedKey::Home}, {8, pc::NamedKey::End},  {11, pc::NamedKey::F1},
    {12, pc::NamedKey::F2},  {13, pc::NamedKey::F3},  {14, pc::NamedKey::F4},
    {15, pc::NamedKey::F5},  {17, pc::NamedKey::F6},  {18, pc::NamedKey::F7},
    {19, pc::NamedKey::F8},  {20, pc::NamedKey::F9},  {21, pc::NamedKey::F10},
    {23, pc::NamedKey::F11}, {24, pc::NamedKey::F12},
}};

// rxvt: CSI a-d are Shift with the cursor keys, SS3 a-d Ctrl with them.
constexpr std::array<pc::NamedKey, 4> kRxvtArrows = {pc::NamedKey::Up, pc::NamedKey::Down,
                                                     pc::NamedKey::Right, pc::NamedKey::Left};

// SS3 in keypad application mode: Enter and the keypad's characters (j..y).
constexpr std::string_view kKeypadFinals = "jklmnopqrstuvwxy";
constexpr std::string_view kKeypadChars = "*+,-./0123456789";

// The xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl).
pc::KeyMods ModsFromParameter(int parameter) {
  const int bits = parameter > 1 ? parameter - 1 : 0;
  return pc::KeyMods{(bits & 1) != 0, (bits & 4) != 0, (bits & 2) != 0};
}

std::optional<pc::NamedKey> LetterFinal(char final) {
  for (const FinalKey& entry : kLetterFinals) {
    if (entry.final == final) return entry.key;
  }
  return std::nullopt;
}

std::optional<pc::NamedKey> TildeNumber(int number) {
  for (const TildeKey& entry : kTildeNumbers) {
    if (entry.number == number) return entry.key;
  }
  return std::nullopt;
}

// The numbers of a parameter string "1;5" (missing ones are 0).
std::array<int, 2> Parameters(std::string_view text) {
  std::array<int, 2> numbers{};
  std::size_t index = 0;
  for (std::size_t start = 0; start <= text.size() && index < numbers.size(); ++index) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    std::from_chars(text.data() + start, text.data() + end, numbers[index]);
    start = end + 1;
  }
  return numbers;
}

std::optional<pc::Key> CsiKey(std::string_view parameters, char final) {
  if (!parameters.empty() && parameters.front() >= '<' && parameters.front() <= '?') {
    return std::nullopt;  // a private report (device attributes and the like), not a key
  }
  const auto [first, second] = Parameters(parameters);
  if (final == 'Z') return pc::Key::Extended(pc::Scan::ShiftTab);
  if (final >= 'a' && final <= 'd')
    return pc::PcKey(kRxvtArrows[static_cast<std::size_t>(final - 'a')]);
  if (auto key = LetterFinal(final)) return pc::PcKey(*key, ModsFromParameter(second));
  if (final == '~' || final == '^') {
    auto key = TildeNumber(first);
    if (!key) return std::nullopt;
    pc::KeyMods mods = ModsFromParameter(second);
    mods.ctrl = mods.ctrl || final == '^';
    return pc::PcKey(*key, mods);
  }
  return std::nullopt;
}

std::optional<pc::Key> Ss3Key(std::string_view parameters, char final) {
  if (final == 'M') return pc::Key::Char(pc::keycode::kEnter);
  if (const auto at = kKeypadFinals.find(final); at != std::string_view::npos) {
    return pc::Key::Char(static_cast<std::uint8_t>(kKeypadChars[at]));
  }
  if (final >= 'a' && final <= 'd') {
    return pc::PcKey(kRxvtArrows[static_cast<std::size_t>(final - 'a')], pc::KeyMods{.ctrl = true});
  }
  const auto [first, second] = Parameters(parameters);
  // Old xterms put the modifier first ("Esc O 5 C").
  const int modifier = second != 0 ? second : first;
  if (auto key = LetterFinal(final)) return pc::PcKey(*key, ModsFromParameter(modifier));
  return std::nullopt;
}

// ---- sequences ----

bool IsParameterByte(char c) { return c >= 0x30 && c <= 0x3F; }
bool IsIntermediateByte(char c) { return c >= 0x20 && c <= 0x2F; }
bool IsFinalByte(char c) { return c >= 0x40 && c <= 0x7E; }

// From `start` on: parameters, intermediates and the final byte. Returns the index of the
// final byte, std::string_view::npos when the bytes end first, or start - 1 when a byte
// that belongs to no sequence interrupts it.
std::size_t FindFinal(std::string_view s, std::size_t start) {
  std::size_t i = start;
  while (i < s.size() && IsParameterByte(s[i])) ++i;
  while (i < s.size() && IsIntermediateByte(s[i])) ++i;
  if (i == s.size()) return std::string_view::npos;
  return IsFinalByte(s[i]) ? i : start - 1;
}

Step LinuxConsoleFunctionKey(std::string_view s) {
  if (s.size() < 4) return Incomplete();
  if (s[3] >= 'A' && s[3] <= 'E') {
    return Took(
        4, pc::PcKey(static_cast<pc::NamedKey>(static_cast<int>(pc::NamedKey::F1) + (s[3] - 'A'))));
  }
  return Took(4);
}

Step ControlSequence(std::string_view s, bool ss3) {
  if (s.size() < 3) return Incomplete();
  if (!ss3 && s[2] == '[') return LinuxConsoleFunctionKey(s);
  const std::size_t final = FindFinal(s, 2);
  if (final == std::string_view::npos) return Incomplete();
  if (final == 1) return Took(1, pc::Key::Char(pc::keycode::kEsc));  // not a sequence after all
  const std::string_view parameters = s.substr(2, final - 2);
  return Took(final + 1, ss3 ? Ss3Key(parameters, s[final]) : CsiKey(parameters, s[final]));
}

// A kitty graphics answer (Esc _ G ... Esc \) that came after the start-up question stopped
// waiting for it: swallowed whole, never typed.
Step GraphicsAnswer(std::string_view s) {
  if (s.size() < 3) return Incomplete();
  if (s[2] != 'G') return Took(2, pc::AltKey('_'));
  const std::size_t end = s.find("\x1B\\", 3);
  if (end == std::string_view::npos) return Incomplete();
  return Took(end + 2);
}

Step EscapeStart(std::string_view s) {
  if (s.size() < 2) return Incomplete();
  switch (s[1]) {
    case '[': return ControlSequence(s, false);
    case 'O': return ControlSequence(s, true);
    case '_': return GraphicsAnswer(s);
    default: break;
  }
  if (auto key = pc::AltKey(s[1])) return Took(2, key);
  return Took(1, pc::Key::Char(pc::keycode::kEsc));  // Esc, then whatever follows on its own
}

// ---- text ----

// A byte that begins no UTF-8 character (or a lead byte without its continuation) is taken as
// Latin-1, as older terminals send it; a longer malformed sequence types nothing.
Step Utf8Character(std::string_view s) {
  const base::Utf8Step step = base::FirstUtf8(s);
  if (step.length == 0) return Incomplete();
  if (step.character) return Took(step.length, pc::TypedCharacter(*step.character));
  if (step.length == 1) return Took(1, pc::TypedCharacter(static_cast<unsigned char>(s[0])));
  return Took(step.length);
}

Step ControlCharacter(unsigned char c) {
  switch (c) {
    case 0x00: return Took(1, pc::Key::Extended(pc::Scan::CtrlAt));     // Ctrl+@ / Ctrl+Space
    case 0x7F: return Took(1, pc::Key::Char(pc::keycode::kBackspace));  // what Backspace sends
    default: return Took(1, pc::Key::Char(c));                          // Ctrl+A..Z, Enter, Tab...
  }
}

// The terminal's own sequences: the longest that the bytes begin with; incomplete while the
// bytes could still become one.
std::optional<Step> TerminalSequence(const KeySequences& sequences, std::string_view s) {
  std::optional<Step> found;
  bool couldGrow = false;
  for (const auto& [sequence, key] : sequences) {
    if (s.starts_with(sequence)) {
      if (!found || sequence.size() > found->used) found = Took(sequence.size(), key);
    } else if (std::string_view(sequence).starts_with(s)) {
      couldGrow = true;
    }
  }
  if (found) return found;
  if (couldGrow) return Incomplete();
  return std::nullopt;
}

Step DecodeOne(const KeySequences& sequences, std::string_view s) {
  const auto c = static_cast<unsigned char>(s[0]);
  if (s[0] == kEsc) {
    if (auto step = TerminalSequence(sequences, s)) return *step;
    return EscapeStart(s);
  }
  if (c < 0x20 || c == 0x7F) return ControlCharacter(c);
  if (c < 0x80) return Took(1, pc::Key::Char(c));
  return Utf8Character(s);
}

// Decode what `pending` holds; an incomplete start stays unless `expire` forces it out.
// Returns how many bytes were taken.
std::size_t DecodePending(KeyDecoder& decoder, std::vector<pc::Key>& keys, bool expire) {
  std::string_view s = decoder.pending;
  while (!s.empty()) {
    Step step = DecodeOne(decoder.sequences, s);
    if (step.used == 0) {
      if (!expire) break;
      // The delay has passed: the first byte stands alone (a lead byte without its rest is
      // taken as Latin-1).
      step = s[0] == kEsc ? Took(1, pc::Key::Char(pc::keycode::kEsc))
                          : Took(1, pc::TypedCharacter(static_cast<unsigned char>(s[0])));
    }
    if (step.key) keys.push_back(*step.key);
    s.remove_prefix(step.used);
  }
  const std::size_t taken = decoder.pending.size() - s.size();
  decoder.pending.erase(0, taken);
  return taken;
}

}  // namespace

std::vector<pc::Key> DecodeKeys(KeyDecoder& decoder, std::string_view bytes, double now) {
  const std::size_t heldBefore = decoder.pending.size();
  decoder.pending.append(bytes);
  std::vector<pc::Key> keys;
  const std::size_t taken = DecodePending(decoder, keys, false);
  // What is held back now began with these bytes unless it is the old start, still waiting.
  if (heldBefore == 0 || taken > 0) decoder.pendingSince = now;
  return keys;
}

std::optional<double> PendingDeadline(const KeyDecoder& decoder) {
  if (decoder.pending.empty()) return std::nullopt;
  return decoder.pendingSince + kEscapeDelaySeconds;
}

std::vector<pc::Key> ExpireKeys(KeyDecoder& decoder, double now) {
  std::vector<pc::Key> keys;
  if (decoder.pending.empty() || now < decoder.pendingSince + kEscapeDelaySeconds) return keys;
  DecodePending(decoder, keys, true);
  return keys;
}

}  // namespace hosts::terminal
