// The key capabilities of a terminal's terminfo entry, read through libtinfo, which finds the
// entry where the system and the user keep them and checks the compiled data.
#include "hosts/terminal/private/terminal_terminfo.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <term.h>

namespace hosts::terminal {
namespace {

struct KeyCapability {
  const char* name;
  pc::Key key;
};
constexpr std::array<KeyCapability, 23> kKeyCapabilities = {{
    {"kdch1", pc::Key::Extended(pc::Scan::Del)},  {"kcud1", pc::Key::Extended(pc::Scan::Down)},
    {"kf1", pc::Key::Extended(pc::Scan::F1)},     {"kf10", pc::Key::Extended(pc::Scan::F10)},
    {"kf2", pc::Key::Extended(pc::Scan::F2)},     {"kf3", pc::Key::Extended(pc::Scan::F3)},
    {"kf4", pc::Key::Extended(pc::Scan::F4)},     {"kf5", pc::Key::Extended(pc::Scan::F5)},
    {"kf6", pc::Key::Extended(pc::Scan::F6)},     {"kf7", pc::Key::Extended(pc::Scan::F7)},
    {"kf8", pc::Key::Extended(pc::Scan::F8)},     {"kf9", pc::Key::Extended(pc::Scan::F9)},
    {"khome", pc::Key::Extended(pc::Scan::Home)}, {"kich1", pc::Key::Extended(pc::Scan::Ins)},
    {"kcub1", pc::Key::Extended(pc::Scan::Left)}, {"knp", pc::Key::Extended(pc::Scan::PgDn)},
    {"kpp", pc::Key::Extended(pc::Scan::PgUp)},   {"kcuf1", pc::Key::Extended(pc::Scan::Right)},
    {"kcuu1", pc::Key::Extended(pc::Scan::Up)},   {"kcbt", pc::Key::Extended(pc::Scan::ShiftTab)},
    {"kend", pc::Key::Extended(pc::Scan::End)},   {"kf11", pc::Key::Extended(pc::Scan::F11)},
    {"kf12", pc::Key::Extended(pc::Scan::F12)},
}};

bool SafeName(std::string_view name) {
  return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos && name.size() < 256;
}

// The entry of `name` as libtinfo's current terminal while it lives; the one before comes back.
class LoadedEntry {
 public:
  explicit LoadedEntry(const std::string& name) : previous_(cur_term) {
    int status = 0;  // 1 when the entry was found and read
    setupterm(name.c_str(), -1, &status);
    loaded_ = status == 1;
  }
  ~LoadedEntry() {
    if (cur_term != previous_) del_curterm(set_curterm(previous_));
  }
  LoadedEntry(const LoadedEntry&) = delete;
  LoadedEntry& operator=(const LoadedEntry&) = delete;

  bool Loaded() const { return loaded_; }

 private:
  TERMINAL* previous_;
  bool loaded_ = false;
};

// The entry's string capability `name`, if it has one: tigetstr answers (char*)-1 for a name
// that is no string capability, and null for one the entry lacks.
std::optional<std::string_view> StringCapability(const char* name) {
  const char* value = tigetstr(name);
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return std::nullopt;
  return std::string_view(value);
}

}  // namespace

KeySequences TerminfoKeys(std::string_view name) {
  KeySequences keys;
  if (!SafeName(name)) return keys;
  const LoadedEntry entry{std::string(name)};
  if (!entry.Loaded()) return keys;
  for (const KeyCapability& capability : kKeyCapabilities) {
    const auto found = StringCapability(capability.name);
    if (!found) continue;
    const std::string_view sequence = *found;
    if (sequence.size() >= 2 && sequence.front() == '\x1B') {
      keys.emplace_back(sequence, capability.key);
    }
  }
  return keys;
}

ColourDepth TerminfoColourDepth(std::string_view name) {
  if (!SafeName(name)) return ColourDepth::Sixteen;
  const LoadedEntry entry{std::string(name)};
  if (!entry.Loaded()) return ColourDepth::Sixteen;
  // RGB is a flag in most entries, a number or a string in a few; Tc is tmux's own flag.
  const bool rgb = tigetflag("RGB") > 0 || tigetflag("Tc") > 0 || tigetnum("RGB") > 0 ||
                   StringCapability("RGB").has_value();
  const int colours = tigetnum("colors");
  if (rgb || colours >= 1 << 24) return ColourDepth::TrueColour;
  return colours >= 256 ? ColourDepth::Palette256 : ColourDepth::Sixteen;
}

ColourDepth ChooseColourDepth(std::string_view colorTerm, std::string_view term) {
  if (colorTerm == "truecolor" || colorTerm == "24bit") return ColourDepth::TrueColour;
  return TerminfoColourDepth(term);
}

}  // namespace hosts::terminal
