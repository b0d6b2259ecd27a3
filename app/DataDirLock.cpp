#include "DataDirLock.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace app {

DataDirLock::DataDirLock(const std::filesystem::path& dataDir) {
  fd_ = ::open((dataDir / "offroad.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    detail_ = std::strerror(errno);
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::Held;
    // The holder's process id, for the message of a second game.
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) == 0) {
      ssize_t written = ::pwrite(fd_, pid.data(), pid.size(), 0);
      (void)written;  // only a courtesy to the message of a second game
    }
    return;
  }
  const int err = errno;
  if (err == EWOULDBLOCK) {
    state_ = State::HeldByAnother;
    char buf[32] = {};
    ssize_t n = ::pread(fd_, buf, sizeof buf - 1, 0);
    detail_ = n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
    while (!detail_.empty() && (detail_.back() == '\n' || detail_.back() == '\r')) detail_.pop_back();
  } else {
    detail_ = std::strerror(err);
  }
  ::close(fd_);
  fd_ = -1;
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace app
