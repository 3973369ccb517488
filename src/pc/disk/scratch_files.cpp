// Scratch names that say whose they are, and the removal of those whose process has gone.
#include "pc/disk/scratch_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

#include <fmt/format.h>

#include "pc/disk/file_handles.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = ".glyforge-";
constexpr std::size_t kTagLetters = 6;
constexpr std::string_view kTagAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// /proc/PID/stat: the start time is the 22nd field, the 20th after the command's ")".
constexpr int kStartFieldAfterCommand = 20;

// The machine's name, hashed (FNV-1a): a folder shared between machines holds the scratch
// files of processes this one cannot see.
std::uint32_t MachineHash() {
  std::array<char, 256> host{};
  if (::gethostname(host.data(), host.size() - 1) != 0) host[0] = '\0';
  std::uint32_t hash = 2166136261U;
  for (const char* c = host.data(); *c != '\0'; ++c) {
    hash ^= static_cast<unsigned char>(*c);
    hash *= 16777619U;
  }
  return hash;
}

// When the process started, in clock ticks since boot: with its id it names one process,
// also after the id has gone to another (a container's programs often get the same id on
// every run). Nothing where /proc cannot say.
std::optional<std::uint64_t> ProcessStart(long pid) {
  // C stdio, not a file stream: the browser build then carries no stream library.
  const StreamHandle stat{std::fopen(fmt::format("/proc/{}/stat", pid).c_str(), "re")};
  if (!stat) return std::nullopt;
  std::array<char, 1024> buffer{};
  const std::size_t length = std::fread(buffer.data(), 1, buffer.size() - 1, stat.get());
  std::string_view text(buffer.data(), length);
  const auto close = text.rfind(')');
  if (close == std::string_view::npos) return std::nullopt;
  text.remove_prefix(close + 1);
  std::string_view field;
  for (int i = 0; i < kStartFieldAfterCommand; ++i) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    text.remove_prefix(first);
    const auto end = text.find(' ');
    field = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
  }
  std::uint64_t start = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), start);
  if (error != std::errc{} || end != field.data() + field.size()) return std::nullopt;
  return start;
}

// The owner a scratch name records.
struct Owner {
  std::uint32_t machine = 0;
  long pid = 0;
  std::uint64_t start = 0;
};

template <class Number>
bool ReadNumber(std::string_view text, Number& number, int base = 10) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
  return error == std::errc{} && end == text.data() + text.size();
}

std::optional<Owner> OwnerOf(std::string_view name) {
  if (!name.starts_with(kPrefix)) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  std::array<std::string_view, 3> parts;
  for (std::string_view& part : parts) {
    const auto dash = name.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    part = name.substr(0, dash);
    name.remove_prefix(dash + 1);
  }
  Owner owner;
  if (parts[0].size() != 8 || !ReadNumber(parts[0], owner.machine, 16) ||
      !ReadNumber(parts[1], owner.pid) || owner.pid <= 0 || !ReadNumber(parts[2], owner.start) ||
      name.empty())
    return std::nullopt;
  return owner;
}

// True only when the process is known to have ended: its id is free, or taken by a process
// that started at another time.
bool Ended(const Owner& owner) {
  if (const auto start = ProcessStart(owner.pid)) return owner.start != 0 && *start != owner.start;
  if (ProcessStart(::getpid())) return true;  // /proc answers, and not for that id
  return ::kill(static_cast<pid_t>(owner.pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

std::string ScratchFilePrefix() {
  const long pid = ::getpid();
  return fmt::format("{}{:08x}-{}-{}-", kPrefix, MachineHash(), pid, ProcessStart(pid).value_or(0));
}

fs::path NewScratchPath(const fs::path& folder) {
  const std::string prefix = ScratchFilePrefix();
  std::random_device entropy;
  std::uniform_int_distribution<std::size_t> letter(0, kTagAlphabet.size() - 1);
  for (;;) {
    std::string name = prefix;
    for (std::size_t i = 0; i < kTagLetters; ++i) name += kTagAlphabet[letter(entropy)];
    fs::path path = (folder.empty() ? fs::path(".") : folder) / name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return path;
  }
}

bool IsScratchFileName(std::string_view name) { return OwnerOf(name).has_value(); }

int RemoveStaleScratchFiles(const fs::path& folder) {
  const std::uint32_t machine = MachineHash();
  std::vector<fs::path> stale;
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::optional<Owner> owner = OwnerOf(name);
    if (!owner || owner->machine != machine || !Ended(*owner)) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode)) stale.push_back(it->path());
  }
  int removed = 0;
  for (const fs::path& path : stale)
    if (::unlink(path.c_str()) == 0) ++removed;
  return removed;
}

}  // namespace pc
