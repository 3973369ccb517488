// The small routines every part of the maker uses: the alert tone, the pause, the frame and
// the yes/no question; and the fixed-length text helpers of the data lines.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/control_codes.h"
#include "maker/maker.h"

namespace maker {
namespace {

// TIMER goes back to 0 here; a deadline past it is counted from midnight.
constexpr double kSecondsPerDay = 86400;
// A poll never hands the host less than this, so a wait always advances.
constexpr double kMinWaitSeconds = 0.001;

// What AskYesNo shows for a key it does not take.
std::string EchoOf(const std::string& key) {
  if (key.size() >= 2) return base::Printable(key);
  const auto c = static_cast<std::uint8_t>(key[0]);
  if ((c >= 1 && c <= 26) || (c >= 28 && c <= 32)) return "\xF9";  // bullet
  return key;
}

}  // namespace

void AlertTone(Maker& m) {
  m.pc.Play("MS O2 T240 L64 F G");
  Pause(m, 0.1);
}

void Pause(Maker& m, double seconds) {
  auto& pc = m.pc;
  const double start = pc.Timer();
  double deadline = start + std::fabs(seconds);
  const bool pastMidnight = deadline >= kSecondsPerDay;
  if (pastMidnight) {
    deadline -= kSecondsPerDay;
    // Wait for the clock to pass midnight first.
    for (double now = pc.Timer(); now > 1; now = pc.Timer())
      pc.Idle(std::max(kSecondsPerDay - now, kMinWaitSeconds));
  }
  // A deadline in the day's last instant is also reached when the clock goes round first.
  for (double now = pc.Timer(); now < deadline && (pastMidnight || now >= start); now = pc.Timer())
    pc.Idle(std::max(deadline - now, kMinWaitSeconds));
}

void DrawFrame(Maker& m, int top, int left, int bottom, int right) {
  auto& pc = m.pc;
  const auto inner = static_cast<std::size_t>(std::max(right - left - 1, 0));
  std::string rule;
  for (std::size_t i = 0; i < inner; ++i) rule += "\xCD";  // ═
  pc.Locate(top, left, 0);
  pc.Print("\xC9" + rule + "\xBB");  // ╔ ╗
  for (int row = top + 1; row < bottom; ++row) {
    pc.Locate(row, left);
    pc.Print("\xBA" + std::string(inner, ' ') + "\xBA");  // ║ ║
  }
  pc.Locate(bottom, left);
  pc.Print("\xC8" + rule + "\xBC");  // ╚ ╝
}

bool AskYesNo(Maker& m, std::string_view prompt) {
  auto& pc = m.pc;
  pc.Print(prompt);
  const int row = pc.Csrlin();
  const int column = pc.Pos();
  for (;;) {
    pc.Locate(row, column);
    pc.Print("   ");
    pc.Locate(row, column, 1);
    pc.Drain();
    const std::string key = pc.WaitKey();
    pc.Locate(std::nullopt, std::nullopt, 0);
    if (key.size() == 1) {
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
      if (c == 'Y') return true;
      if (c == 'N' || c == 27) return false;
    }
    pc.Print(EchoOf(key));
    Pause(m, 0.12);
  }
}

std::string TrimRight(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

std::string Fixed(std::string_view text, std::size_t length) {
  std::string out(text.substr(0, std::min(text.size(), length)));
  out.resize(length, ' ');
  return out;
}

std::vector<std::string> DataItems(std::string_view line) {
  std::vector<std::string> items;
  for (;;) {
    const auto comma = line.find(',');
    std::string_view item = line.substr(0, comma);
    const auto first = item.find_first_not_of(' ');
    const auto last = item.find_last_not_of(' ');
    items.emplace_back(first == std::string_view::npos ? std::string_view{}
                                                       : item.substr(first, last - first + 1));
    if (comma == std::string_view::npos) return items;
    line.remove_prefix(comma + 1);
  }
}

}  // namespace maker
