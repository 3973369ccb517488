// Errors raised by the emulated PC, numbered as QuickBASIC numbers them.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace base {

// The error numbers the programs can meet.
namespace err {
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kBadRecordLength = 59;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kPathFileAccess = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace err

// The QuickBASIC message of an error number ("Illegal function call"); "Unprintable error"
// for a number it has no message for.
std::string_view ErrorMessage(int number);

// A statement the platform refused. `number` is the QuickBASIC error number; `detail` may
// say more for a human (which file, which argument) and is never needed to handle it.
class BasicError : public std::runtime_error {
 public:
  explicit BasicError(int number, std::string detail = {});
  int number() const { return number_; }
  const std::string& detail() const { return detail_; }

 private:
  int number_;
  std::string detail_;
};

// Thrown by a host when the user closed its window: the program ends cleanly (status 0).
struct HostClosed {};

// Thrown in a simulated run when the program waits for a key and the key script has none
// left (exit status 3).
struct ScriptExhausted {};

}  // namespace base
