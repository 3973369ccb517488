// The built viewer run the way a user runs it: in a folder of its own, from a key script.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "viewer_support.h"

namespace {

namespace fs = std::filesystem;

// Runs glyviewr headless in dir with the key script; its exit status.
int RunViewerBinary(const fs::path& dir, const std::string& keys, const fs::path& snapshots) {
  const fs::path binary = fs::path(GLYFORGE_BINARY_DIR) / "glyviewr";
  // The script is written to a file so that no shell ever reads it.
  const fs::path script = dir / "keys.txt";
  viewer_test::WriteFile(script, keys);
  const std::string command = "cd '" + dir.string() + "' && '" + binary.string() +
                              "' --headless --keys-file '" + script.string() + "' --snapshots '" +
                              snapshots.string() + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ViewerBinary, ShowsItsMenuAndEndsOnQ) {
  support::TempDir dir, snaps;
  EXPECT_EQ(RunViewerBinary(dir.path(), "snap:menu \"q\"", snaps.path()), 0);
  const std::string menu = ReadAll(snaps.path() / "menu.json");
  EXPECT_NE(menu.find("DEMONSTRATION OF ASCII CHARACTERS BSAVEd IN VARIOUS SCREEN MODES"),
            std::string::npos);
  EXPECT_NE(menu.find("\"glyviewr\""), std::string::npos);
}

TEST(ViewerBinary, DemonstrationWaitingForItsKeyEndsTheScriptWithStatus3) {
  support::TempDir dir, snaps;
  viewer_test::MakeDemoFile(dir.path(), "QB9V300G.AGI");
  EXPECT_EQ(RunViewerBinary(dir.path(), "\"c\"", snaps.path()), 3);
  EXPECT_TRUE(fs::exists(snaps.path() / "end.png"));
}

}  // namespace
