// Running a program: an error the program did not trap is reported by name and number.
#include "app/run.h"

#include <exception>
#include <utility>

#include <fmt/format.h>

namespace app {
namespace {

std::string DescribeBasicError(const pc::ProgramInfo& info, const base::BasicError& e) {
  std::string text =
      fmt::format("{}: {} (error {})", info.name, base::ErrorMessage(e.number()), e.number());
  if (!e.detail().empty()) text += ": " + e.detail();
  return text;
}

}  // namespace

Outcome RunOnHost(pc::Host& host, pc::MachineOptions options, const pc::ProgramInfo& info,
                  const std::function<void(pc::Machine&)>& program) {
  try {
    pc::Machine pc(host, std::move(options));
    try {
      program(pc);
      return {kEnded, {}};
    } catch (const base::ScriptExhausted&) {
      pc.Snapshot("end");  // written only when the command line gave a snapshots folder
      return {kScriptRanOut, {}};
    }
  } catch (const base::HostClosed&) {
    return {kEnded, {}};
  } catch (const base::ScriptExhausted&) {
    return {kScriptRanOut, {}};
  } catch (const base::BasicError& e) {
    return {kFailed, DescribeBasicError(info, e)};
  } catch (const std::exception& e) {
    return {kFailed, fmt::format("{}: {}", info.name, e.what())};
  } catch (...) {
    return {kFailed, fmt::format("{}: stopped by an unexpected failure", info.name)};
  }
}

}  // namespace app
