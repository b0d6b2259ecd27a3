#pragma once
// Puts a settings store into the states a player's machine can leave it in: locked by another process,
// on a read-only mount, on a full disk. Mounts need a private mount namespace, so they are made in a
// child process (inChild) and end with it.
#include <functional>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace storefaults {

// Runs `body` in a child process and returns what it wrote.
inline std::string inChild(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::string out = body();
    for (size_t done = 0; done < out.size();) {
      ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return out;
}

// Gives this process mounts of its own; false where the machine allows none.
inline bool privateMounts() {
  if (::unshare(CLONE_NEWNS) != 0) {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  }
  return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Makes a file or a directory read-only for everyone, root too.
inline bool mountReadOnly(const std::filesystem::path& p) {
  return ::mount(p.c_str(), p.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
         ::mount(nullptr, p.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

// A small tmpfs at `dir`.
inline bool mountSmallDisk(const std::filesystem::path& dir, int kib) {
  std::filesystem::create_directories(dir);
  return ::mount("tmpfs", dir.c_str(), "tmpfs", 0, ("size=" + std::to_string(kib) + "k").c_str()) == 0;
}

// Fills the file system of `file`'s directory with `file` until no byte is left.
inline void fillDisk(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  char block[4096] = {};
  while (::write(fd, block, sizeof block) > 0) {}
  while (::write(fd, block, 1) > 0) {}
  ::close(fd);
}

// Another process holding the SQLite file under an exclusive lock for `ms`; returns once it holds it.
inline pid_t holdLocked(const std::filesystem::path& file, int ms) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE settings SET value = value", nullptr, nullptr, nullptr);
    ssize_t n = ::write(fds[1], "x", 1);
    (void)n;
    ::usleep(static_cast<useconds_t>(ms) * 1000);
    sqlite3_close(db);
    ::_exit(0);
  }
  ::close(fds[1]);
  char c;
  ssize_t n = ::read(fds[0], &c, 1);
  (void)n;
  ::close(fds[0]);
  return pid;
}

}  // namespace storefaults
