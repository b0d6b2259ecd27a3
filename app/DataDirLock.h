#pragma once
// One game per data dir: each game reads the stored settings once and writes whole values back, so two
// games on one data dir would overwrite each other's coins and progress. The lock is an advisory lock
// on <data dir>/offroad.lock, held while the game runs and freed by the system when it ends in any way.
#include <filesystem>
#include <string>

namespace app {

class DataDirLock {
 public:
  enum class State { Held, HeldByAnother, Unavailable };

  explicit DataDirLock(const std::filesystem::path& dataDir);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  State state() const { return state_; }
  // Why the lock is not held: the other game's process id, or the system's error.
  const std::string& detail() const { return detail_; }

 private:
  int fd_ = -1;
  State state_ = State::Unavailable;
  std::string detail_;
};

}  // namespace app
