// Reading compiled terminfo entries: a header of six 16-bit numbers, the names, the boolean
// flags, the numbers (16 or 32 bits), the string offsets and the string table.
#include "services/hosts/terminal_terminfo.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>


namespace services {
namespace {

// Finds a terminal's compiled terminfo entry by name and pulls out the byte sequences its keys
// send, each paired with a PC key. TerminfoKeys checks the name, walks the folders in order of
// precedence and hands the first file with data to TerminfoKeysFromEntry, which works on bytes
// alone. The parser uses the header's counts to step over the leading sections to the string
// offsets and the string table. Failures are not reported: a missing file, an unknown format or a
// short header gives an empty result.
constexpr int kLegacyMagic = 0432;
constexpr int kWideMagic = 01036;  // numbers of 32 bits
constexpr std::size_t kMaxEntry = 1 << 16;

// String capabilities by their index in the standard order.
struct KeyCapability {
  // Position in the entry's array of 2-byte string offsets: index 59 is read 118 bytes after the
  // array starts.
  int index;
  Key key;
};
constexpr std::array<KeyCapability, 23> kKeyCapabilities = {{
    {59, Key::Extended(Scan::Del)},    // kdch1: Delete
    {61, Key::Extended(Scan::Down)},    // kcud1: Down
    {66, Key::Extended(Scan::F1)},    // kf1
    {67, Key::Extended(Scan::F10)},    // kf10
    {68, Key::Extended(Scan::F2)},    // kf2
    {69, Key::Extended(Scan::F3)},    // kf3
    {70, Key::Extended(Scan::F4)},    // kf4
    {71, Key::Extended(Scan::F5)},    // kf5
    {72, Key::Extended(Scan::F6)},    // kf6
    {73, Key::Extended(Scan::F7)},    // kf7
    {74, Key::Extended(Scan::F8)},    // kf8
    {75, Key::Extended(Scan::F9)},    // kf9
    {76, Key::Extended(Scan::Home)},    // khome
    {77, Key::Extended(Scan::Ins)},    // kich1: Insert
    {79, Key::Extended(Scan::Left)},    // kcub1: Left
    {81, Key::Extended(Scan::PgDn)},    // knp: Page Down
    {82, Key::Extended(Scan::PgUp)},    // kpp: Page Up
    {83, Key::Extended(Scan::Right)},    // kcuf1: Right
    {87, Key::Extended(Scan::Up)},    // kcuu1: Up
    {148, Key::Extended(Scan::ShiftTab)},   // kcbt: Shift+Tab
    {164, Key::Extended(Scan::End)},   // kend
    {216, Key::Extended(Scan::F11)},  // kf11
    {217, Key::Extended(Scan::F12)},  // kf12
}};

// Joins two bytes, low byte first, whatever the machine's own byte order. The cast to int16_t
// keeps the sign, so FF FF becomes -1, terminfo's mark for an absent string. Gives nullopt when
// fewer than two bytes are left.
std::optional<int> Short(std::string_view data, std::size_t at) {
  if (at + 2 > data.size()) return std::nullopt;
  const auto low = static_cast<unsigned char>(data[at]);
  const auto high = static_cast<unsigned char>(data[at + 1]);
  return static_cast<std::int16_t>(low | (high << 8));
}

// Reads at most kMaxEntry bytes, then shrinks the buffer to what arrived; a longer file is cut. An
// unreadable file and an empty one both give an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string data;
  data.resize(kMaxEntry);
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  data.resize(static_cast<std::size_t>(in.gcount()));
  return data;
}

// The name becomes a path component, so it must not climb out of the folder. The check for an
// empty name also makes name.front() valid in TerminfoKeys.
bool SafeName(std::string_view name) {
  return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos && name.size() < 256;
}

// The order is the precedence, as the first folder holding the entry wins. An unset variable
// counts as an empty one.
std::vector<std::filesystem::path> Folders() {
  std::vector<std::filesystem::path> folders;
  const auto env = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
  };
  if (!env("TERMINFO").empty()) folders.emplace_back(env("TERMINFO"));
  if (!env("HOME").empty()) folders.emplace_back(std::filesystem::path(env("HOME")) / ".terminfo");
  // Splits at colons and skips empty parts: "/a::/b" adds /a and /b.
  for (std::string_view dirs = env("TERMINFO_DIRS"); !dirs.empty();) {
    const auto colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    if (!dir.empty()) folders.emplace_back(dir);
    dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
  }
  for (const char* dir : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    folders.emplace_back(dir);
  }
  return folders;
}

}  // namespace

KeySequences TerminfoKeysFromEntry(std::string_view entry) {
  KeySequences keys;
  const auto magic = Short(entry, 0);
  if (!magic || (*magic != kLegacyMagic && *magic != kWideMagic)) return keys;
  const auto namesSize = Short(entry, 2);
  const auto boolCount = Short(entry, 4);
  const auto numberCount = Short(entry, 6);
  const auto stringCount = Short(entry, 8);
  const auto tableSize = Short(entry, 10);
  if (!namesSize || !boolCount || !numberCount || !stringCount || !tableSize) return keys;
  if (*namesSize < 0 || *boolCount < 0 || *numberCount < 0 || *stringCount < 0 || *tableSize < 0) {
    return keys;
  }
  // The fixed header is 12 bytes. With 21 bytes of names and 38 flags this gives 71, padded to 72;
  // ten legacy numbers then put the offsets at 92.
  std::size_t at = 12 + static_cast<std::size_t>(*namesSize) + static_cast<std::size_t>(*boolCount);
  at += at % 2;  // the numbers start on an even byte
  at += static_cast<std::size_t>(*numberCount) * (*magic == kWideMagic ? 4 : 2);
  const std::size_t offsets = at;
  const std::size_t table = offsets + static_cast<std::size_t>(*stringCount) * 2;
  // The whole offset array must fit. The string table may be cut short, and is then clamped to the
  // bytes present.
  if (table > entry.size()) return keys;
  const std::string_view strings =
      entry.substr(table, std::min(static_cast<std::size_t>(*tableSize), entry.size() - table));
  const auto add = [&](const KeyCapability& capability) {
    if (capability.index >= *stringCount) return;
    const auto offset = Short(entry, offsets + static_cast<std::size_t>(capability.index) * 2);
    // A negative offset marks a string the terminal does not have.
    if (!offset || *offset < 0 || static_cast<std::size_t>(*offset) >= strings.size()) return;
    const std::string_view rest = strings.substr(static_cast<std::size_t>(*offset));
    const std::string_view sequence = rest.substr(0, rest.find('\0'));
    // A lone Esc is dropped, since it could not be told from the Esc key itself.
    if (sequence.size() >= 2 && sequence.front() == '\x1B') keys.emplace_back(sequence, capability.key);
  };
  for (const KeyCapability& capability : kKeyCapabilities) add(capability);
  return keys;
}

KeySequences TerminfoKeys(std::string_view name) {
  if (!SafeName(name)) return {};
  for (const auto& folder : Folders()) {
    // Entries sit in a subfolder named by their first character, such as x/xterm. The first file
    // with data ends the search, even if no keys come out of it.
    const std::string data = ReadFile(folder / std::string(1, name.front()) / std::string(name));
    if (!data.empty()) return TerminfoKeysFromEntry(data);
  }
  return {};
}

}  // namespace services
