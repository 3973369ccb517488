// Key scripts: parsing the tokens that feed a program unattended.
#include "pc/keyboard/keyscript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "base/cp437.h"
#include "base/utf8.h"
#include "pc/decimal.h"

namespace pc {
namespace {

// Turns the text of a key script into one packed string of bytes and reads that string back a step
// at a time. The parser pulls raw tokens from the tokenizer, decides what each one means and
// appends it with the script's Add methods; At later decodes what they wrote, so the two sides
// must agree on every byte. The first bad token throws, with its position as the tokenizer counted
// it, and no partial script comes back.
struct NamedKey {
  std::string_view name;
  Key key;
};

// The names must be in lower case here, because Word lowers the token before it compares.
constexpr std::array kNamedKeys{
    NamedKey{"enter", Key::Char(keycode::kEnter)},
    NamedKey{"esc", Key::Char(keycode::kEsc)},
    NamedKey{"space", Key::Char(keycode::kSpace)},
    NamedKey{"tab", Key::Char(keycode::kTab)},
    NamedKey{"backspace", Key::Char(keycode::kBackspace)},
    NamedKey{"up", Key::Extended(Scan::Up)},
    NamedKey{"down", Key::Extended(Scan::Down)},
    NamedKey{"left", Key::Extended(Scan::Left)},
    NamedKey{"right", Key::Extended(Scan::Right)},
    NamedKey{"home", Key::Extended(Scan::Home)},
    NamedKey{"end", Key::Extended(Scan::End)},
    NamedKey{"pgup", Key::Extended(Scan::PgUp)},
    NamedKey{"pgdn", Key::Extended(Scan::PgDn)},
    NamedKey{"ins", Key::Extended(Scan::Ins)},
    NamedKey{"del", Key::Extended(Scan::Del)},
    NamedKey{"f1", Key::Extended(Scan::F1)},
    NamedKey{"f2", Key::Extended(Scan::F2)},
    NamedKey{"f3", Key::Extended(Scan::F3)},
    NamedKey{"f4", Key::Extended(Scan::F4)},
    NamedKey{"f5", Key::Extended(Scan::F5)},
    NamedKey{"f6", Key::Extended(Scan::F6)},
    NamedKey{"f7", Key::Extended(Scan::F7)},
    NamedKey{"f8", Key::Extended(Scan::F8)},
    NamedKey{"f9", Key::Extended(Scan::F9)},
    NamedKey{"f10", Key::Extended(Scan::F10)},
    NamedKey{"f11", Key::Extended(Scan::F11)},
    NamedKey{"f12", Key::Extended(Scan::F12)},
};

// The error text in Wait spells this limit out, so change both together.
constexpr double kLongestWaitSeconds = 86400;
// Must not go above 255: AddSnap stores the length of a name in one byte.
constexpr std::size_t kLongestSnapName = 64;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Only A to Z change: setting bit 0x20 turns 'A' (0x41) into 'a' (0x61). The length stays the
// same, so an offset found in the copy also holds in the original, which Word relies on.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
    return static_cast<char>(c | (c >= 'A' && c <= 'Z' ? 0x20 : 0));
  });
  return out;
}

// One raw token: its text as written and, for a quoted one, the characters between the quotes.
struct RawToken {
  // A view into the script, quotes included, so the script's text must outlive the token.
  std::string_view text;
  bool quoted = false;
  std::string content;  // quoted: the unescaped UTF-8 text
};

class Tokens {
 public:
  explicit Tokens(std::string_view script) : script_(script) {}

  // The next token, or nothing at the end of the script.
  std::optional<RawToken> Next() {
    while (at_ < script_.size() && IsBlank(script_[at_])) ++at_;
    if (at_ == script_.size()) return std::nullopt;
    // Counted before the token is read, so that a failure inside Quoted already reports this
    // token, the first being 1.
    ++position_;
    // A quote opens a text only at the start of a token; in ab"c it is an ordinary character of a
    // plain one.
    return script_[at_] == '"' ? Quoted() : Plain();
  }
  int position() const { return position_; }

 private:
  RawToken Plain() {
    const std::size_t start = at_;
    while (at_ < script_.size() && !IsBlank(script_[at_])) ++at_;
    return RawToken{script_.substr(start, at_ - start), false, {}};
  }

  RawToken Quoted() {
    // start stays on the opening quote while reading goes on behind it.
    const std::size_t start = at_++;
    RawToken token{{}, true, {}};
    for (;;) {
      if (at_ == script_.size()) Fail(start, "the text has no closing quote");
      const char c = script_[at_++];
      if (c == '"') break;
      if (c == '\\') {
        if (at_ == script_.size()) Fail(start, "the text has no closing quote");
        const char escaped = script_[at_++];
        if (escaped != '"' && escaped != '\\')
          Fail(start, "only \\\" and \\\\ may follow a backslash");
        token.content += escaped;
      } else {
        token.content += c;
      }
    }
    token.text = script_.substr(start, at_ - start);
    // Without this check "ab"Enter would pass as two tokens.
    if (at_ < script_.size() && !IsBlank(script_[at_]))
      Fail(start, "a blank must follow the closing quote");
    return token;
  }

  // Quotes the token up to the next blank after the point of failure. For a missing closing quote
  // that point is the end of the script, so the message holds everything from the opening quote
  // on.
  [[noreturn]] void Fail(std::size_t start, std::string why) {
    std::size_t end = at_;
    while (end < script_.size() && !IsBlank(script_[end])) ++end;
    throw KeyScriptError(std::string(script_.substr(start, end - start)), position_,
                         std::move(why));
  }

  std::string_view script_;
  std::size_t at_ = 0;
  int position_ = 0;
};

// The number after a prefix such as "chr:", the whole rest of the token.
std::optional<int> ParseNumber(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is not part of the number, so "12x" leaves end
  // short of the text and is refused; a number too large for int sets ec.
  if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Hands each character of `text` to `take`; false at the first malformed bytes or an end
// cut short inside a character.
template <typename Take>
bool EachCharacter(std::string_view text, Take take) {
  while (!text.empty()) {
    const base::Utf8Step step = base::FirstUtf8(text);
    // A step of length 0 would never shorten the text, and the loop would not end.
    if (!step.character || step.length == 0) return false;
    take(*step.character);
    text.remove_prefix(step.length);
  }
  return true;
}

class Parser {
 public:
  explicit Parser(std::string_view script) : tokens_(script) {}

  // Moves the result out, so a Parser serves for one run.
  KeyScript Run() {
    while (auto raw = tokens_.Next()) {
      raw->quoted ? Text(*raw) : Word(raw->text);
    }
    return std::move(out_);
  }

 private:
  // The whole text is checked to be UTF-8 before any character is checked to be typable, so
  // a text with both faults is named for the first.
  void Text(const RawToken& raw) {
    if (!EachCharacter(raw.content, [](char32_t) {})) Fail(raw.text, "the text is not valid UTF-8");
    EachCharacter(raw.content, [&](char32_t c) {
      std::optional<std::uint8_t> code;
      if (c >= 0x20 && c < 0x7F)
        code = static_cast<std::uint8_t>(c);
      else
        code = base::UnicodeToCp437(c);
      // Code 0 marks an extended key, so it cannot stand for a character.
      if (!code || *code == 0)
        Fail(raw.text, "the text holds a character the PC keyboard cannot type");
      out_.AddKey(Key::Char(*code));
    });
  }

  void Word(std::string_view text) {
    const std::string lower = Lower(text);
    for (const NamedKey& named : kNamedKeys) {
      if (lower == named.name) return out_.AddKey(named.key);
    }
    const std::size_t colon = lower.find(':');
    if (colon == std::string::npos) Fail(text, "not a key name");
    const std::string_view prefix = std::string_view(lower).substr(0, colon);
    // Cut from the text as written, not from the lowered copy, so SNAP:Title1 keeps the name
    // Title1.
    const std::string_view value = text.substr(colon + 1);
    if (prefix == "chr")
      return out_.AddKey(Key::Char(Byte(text, value, "chr:N needs N from 1 to 255")));
    if (prefix == "scan")
      return out_.AddKey(Key::Extended(Byte(text, value, "scan:N needs N from 1 to 255")));
    if (prefix == "wait") return Wait(text, value);
    if (prefix == "snap") return Snap(text, value);
    Fail(text, "not a key name");
  }

  std::uint8_t Byte(std::string_view text, std::string_view value, std::string_view why) {
    const auto n = ParseNumber(value);
    // The range is checked before the cast, which would turn 256 into 0. Zero is refused because
    // chr:0 and scan:0 would both give the key 0, 0.
    if (!n || *n < 1 || *n > 255) Fail(text, std::string(why));
    return static_cast<std::uint8_t>(*n);
  }

  void Wait(std::string_view text, std::string_view value) {
    const auto seconds = ParseDecimal(value);
    // The finite test also stops NaN, which both comparisons would let through.
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0 || *seconds > kLongestWaitSeconds) {
      Fail(text, "wait:S needs S seconds from 0 to 86400");
    }
    out_.AddWait(*seconds);
  }

  // A snapshot's name becomes two file names in the snapshots folder, so it may not name a
  // path: letters, digits, '-', '_' and '.', not starting with '.'.
  void Snap(std::string_view text, std::string_view name) {
    // The test for an empty name must come before front(), which needs a character.
    const bool valid = !name.empty() && name.size() <= kLongestSnapName && name.front() != '.' &&
                       std::all_of(name.begin(), name.end(), [](char c) {
                         return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
                       });
    if (!valid) {
      Fail(text, "snap:NAME needs a name of letters, digits, '-', '_' and '.' (not first)");
    }
    out_.AddSnap(name);
  }

  [[noreturn]] void Fail(std::string_view text, std::string why) {
    throw KeyScriptError(std::string(text), tokens_.position(), std::move(why));
  }

  Tokens tokens_;
  KeyScript out_;
};

// What follows the two bytes 0, 0 in a packed script.
enum class Escaped : std::uint8_t { NulKey, Wait, Snap };

}  // namespace

// Takes the shortest form that At can tell apart: 'A' is the byte 65, Up is 0, 72, and the key 0,
// 0 takes three bytes. A scan code beside a nonzero character is dropped.
void KeyScript::AddKey(Key key) {
  if (key.code != 0) {
    packed_ += static_cast<char>(key.code);
  } else if (key.scan != 0) {
    packed_ += '\0';
    packed_ += static_cast<char>(key.scan);
  } else {
    packed_.append(2, '\0');
    packed_ += static_cast<char>(Escaped::NulKey);
  }
}

// Eleven bytes: the three of the escape and the double as it lies in memory, so the packed form
// suits only the running program, not a file.
void KeyScript::AddWait(double seconds) {
  packed_.append(2, '\0');
  packed_ += static_cast<char>(Escaped::Wait);
  std::array<char, sizeof seconds> bytes{};
  std::memcpy(bytes.data(), &seconds, sizeof seconds);
  packed_.append(bytes.data(), bytes.size());
}

void KeyScript::AddSnap(std::string_view name) {
  // A longer length would be cut to its low byte, and At would take the rest of the name for
  // further steps.
  if (name.size() > std::numeric_limits<std::uint8_t>::max())
    throw std::length_error("a snapshot name of more than 255 bytes");
  packed_.append(2, '\0');
  packed_ += static_cast<char>(Escaped::Snap);
  packed_ += static_cast<char>(name.size());
  packed_ += name;
}

// The offset must be the start of a step, 0 or one returned by an earlier call; inside a step the
// bytes would be read as something else.
std::pair<KeyToken, std::size_t> KeyScript::At(std::size_t at) const {
  // The `length` bytes at `from`: all of them there, or a script packed wrongly.
  const auto bytes = [this](std::size_t from, std::size_t length) {
    // The first test keeps the subtraction from wrapping below zero.
    if (from > packed_.size() || packed_.size() - from < length)
      throw std::out_of_range("a key script read past its end");
    return std::string_view(packed_).substr(from, length);
  };
  const auto byte = [&](std::size_t from) { return static_cast<std::uint8_t>(bytes(from, 1)[0]); };
  KeyToken token;
  if (byte(at) != 0) {
    token.key = Key::Char(byte(at));
    return {std::move(token), at + 1};
  }
  if (byte(at + 1) != 0) {
    token.key = Key::Extended(byte(at + 1));
    return {std::move(token), at + 2};
  }
  // Past the two zeros and the kind byte, where the data of a wait or a snapshot begins.
  std::size_t next = at + 3;
  switch (static_cast<Escaped>(byte(at + 2))) {
    case Escaped::NulKey: break;
    case Escaped::Wait:
      token.kind = KeyToken::Kind::Wait;
      // Copied bytewise because the double may lie at any offset, aligned or not.
      std::memcpy(&token.seconds, bytes(next, sizeof token.seconds).data(), sizeof token.seconds);
      next += sizeof token.seconds;
      break;
    case Escaped::Snap: {
      // A snapshot named ab is packed as 0, 0, 2, 2, 'a', 'b', so the next step is at + 6.
      const std::size_t length = byte(next++);
      token.kind = KeyToken::Kind::Snap;
      token.name = bytes(next, length);
      next += length;
      break;
    }
    default: throw std::logic_error("a key script packed wrongly");
  }
  return {std::move(token), next};
}

// The base class is initialised first, so the message is formatted before token is moved into its
// member.
KeyScriptError::KeyScriptError(std::string token, int position, std::string why)
    : std::runtime_error(fmt::format("token {} \"{}\": {}", position, token, why)),
      token_(std::move(token)),
      position_(position) {}

KeyScript ParseKeyScript(std::string_view script) { return Parser(script).Run(); }

}  // namespace pc
