// The page takes no snapshot files (no PNG library in the browser build): the page never
// gives the Machine a snapshots folder, so snap: tokens of a key script write nothing, as
// on the command line without --snapshots.
#include <stdexcept>

#include "services/snapshot.h"

namespace services {

void WriteSnapshot(const std::filesystem::path&, std::string_view, const Display&,
                   const SnapshotInfo&) {
  throw std::runtime_error("the browser build writes no snapshot files");
}

}  // namespace services
