// Running the glyforge command line in-process, with its output and status captured.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "forge/forge.h"

namespace support {

struct ForgeResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline ForgeResult RunForge(std::vector<std::string> args) {
  args.insert(args.begin(), "glyforge");
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::ostringstream out, err;
  ForgeResult result;
  result.status =
      forge::RunCommandLine(static_cast<int>(args.size()), argv.data(), forge::Streams{out, err});
  result.out = out.str();
  result.err = err.str();
  return result;
}

}  // namespace support
