/*
 * Loads the storage: it writes files one by one, compares each with the text it should hold, then
 * deletes them from last to first. Two lists run side by side: paths drives the deletion loop,
 * while the ScratchFiles guard lists what its destructor must still remove if the routine ends
 * early.
 */
#include "benchmark/tests/DiskTest.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Files.h"

using namespace engine;

namespace {
constexpr const char* kLorem =
    "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et dolore "
    "magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip ex ea commodo "
    "consequat. Duis aute irure dolor in reprehenderit in voluptate velit esse cillum dolore eu fugiat nulla "
    "pariatur. Excepteur sint occaecat cupidatat non proident, sunt in culpa qui officia deserunt mollit anim id est "
    "laborum.";

// The files the test has written and not yet deleted; they go when the routine ends, whether it
// finished, failed or was stopped.
struct ScratchFiles {
  std::vector<std::string> names;
  ScratchFiles() = default;
  // A copied guard would delete the same files a second time.
  ScratchFiles(const ScratchFiles&) = delete;
  ScratchFiles& operator=(const ScratchFiles&) = delete;
  ~ScratchFiles() {
    for (const auto& n : names) Files::remove(n);
  }
};
}  // namespace

DiskTest::DiskTest() : Text(kLorem) {}

std::string DiskTest::fileName(int i) { return "jsonTest" + std::to_string(i) + ".txt"; }

Routine DiskTest::Execute() {
  ScratchFiles files;
  std::vector<std::string> paths;
  for (int i = 0; i < MaximumFileCreationCount; ++i) {
    const std::string name = fileName(i);
    paths.push_back(name);
    const bool written = Files::writeText(name, Text, true);
    // Registered before the read-back is judged, so a file that was written but reads wrong is
    // still removed on the early exit.
    if (written) files.names.push_back(name);
    if (!written || Files::readText(name) != Text) {
      Log::error("DiskTest: could not write and read back " + name + " in the data dir; the test ends here");
      CompleteTest();
      co_return;
    }
    co_await NextFrame();
  }
  for (int i = static_cast<int>(paths.size()) - 1; i >= 0; --i) {
    if (!Files::remove(paths[static_cast<std::size_t>(i)]))
      Log::error("DiskTest: could not delete " + paths[static_cast<std::size_t>(i)]);
    // Both lists hold the same names in the same order, so the last one is the file just handled.
    files.names.pop_back();
    co_await NextFrame();
  }
  paths.clear();
  CompleteTest();
}
