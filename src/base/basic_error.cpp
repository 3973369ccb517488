// The error numbers of the emulated PC and their messages.
#include "base/basic_error.h"

#include <algorithm>
#include <array>
#include <utility>

namespace base {
namespace {

// Maps error numbers to QuickBASIC's message texts and builds the exception that carries them.
// ErrorMessage searches a constant table, and the BasicError constructor uses it through WhatText
// to compose what(), while number and detail are also kept apart for callers that format their own
// report.
struct ErrorText {
  int number;
  std::string_view message;
};

// QuickBASIC's run-time error messages, by number.
constexpr std::array kMessages{
    ErrorText{1, "NEXT without FOR"},
    ErrorText{2, "Syntax error"},
    ErrorText{3, "RETURN without GOSUB"},
    ErrorText{4, "Out of DATA"},
    ErrorText{5, "Illegal function call"},
    ErrorText{6, "Overflow"},
    ErrorText{7, "Out of memory"},
    ErrorText{8, "Label not defined"},
    ErrorText{9, "Subscript out of range"},
    ErrorText{10, "Duplicate definition"},
    ErrorText{11, "Division by zero"},
    ErrorText{13, "Type mismatch"},
    ErrorText{14, "Out of string space"},
    ErrorText{16, "String formula too complex"},
    ErrorText{19, "No RESUME"},
    ErrorText{20, "RESUME without error"},
    ErrorText{24, "Device timeout"},
    ErrorText{25, "Device fault"},
    ErrorText{27, "Out of paper"},
    ErrorText{52, "Bad file name or number"},
    ErrorText{53, "File not found"},
    ErrorText{54, "Bad file mode"},
    ErrorText{55, "File already open"},
    ErrorText{57, "Device I/O error"},
    ErrorText{58, "File already exists"},
    ErrorText{59, "Bad record length"},
    ErrorText{61, "Disk full"},
    ErrorText{62, "Input past end of file"},
    ErrorText{63, "Bad record number"},
    ErrorText{64, "Bad file name"},
    ErrorText{67, "Too many files"},
    ErrorText{68, "Device unavailable"},
    ErrorText{70, "Permission denied"},
    ErrorText{71, "Disk not ready"},
    ErrorText{72, "Disk-media error"},
    ErrorText{74, "Rename across disks"},
    ErrorText{75, "Path/File access error"},
    ErrorText{76, "Path not found"},
};

// Error 53 with detail "A.TXT" gives "File not found: A.TXT"; with an empty detail the colon is
// left out too.
std::string WhatText(int number, const std::string& detail) {
  std::string text(ErrorMessage(number));
  if (!detail.empty()) text += ": " + detail;
  return text;
}

}  // namespace

// The view points at a string literal, so it stays valid for the whole run.
std::string_view ErrorMessage(int number) {
  // The numbers have gaps, such as 12 and 15, so the table is searched by number and cannot be
  // indexed.
  const auto* found = std::find_if(kMessages.begin(), kMessages.end(),
                                   [number](const ErrorText& e) { return e.number == number; });
  return found != kMessages.end() ? found->message : std::string_view{"Unprintable error"};
}

// The base class is initialised before the members, so WhatText reads `detail` before it is moved
// into detail_. Code that needs the text must not use the parameter after that move.
BasicError::BasicError(int number, std::string detail)
    : std::runtime_error(WhatText(number, detail)), number_(number), detail_(std::move(detail)) {}

}  // namespace base
