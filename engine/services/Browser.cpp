/*
 * Vets an address, records it and, when launching is on, starts xdg-open on it as a child process.
 * The pids of started children are kept until a later launch or the destructor collects those that
 * have ended.
 */
#include "engine/services/Browser.h"

#include <cstdlib>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/services/Url.h"

extern char** environ;

namespace engine {

LocalBrowser::LocalBrowser() {
  const char* env = std::getenv("OFFROAD_OPEN_BROWSER");
  launch_ = env && std::strcmp(env, "1") == 0;
}

LocalBrowser::~LocalBrowser() { reapChildren(); }

bool LocalBrowser::open(std::string_view url) {
  const auto parts = parseUrl(url);
  if (!parts || !isSecureOrLoopback(*parts, allowLoopbackHttp_)) {
    Log::warning(fmt::format("Browser: refused '{}': only https addresses are opened", url));
    return false;
  }
  Log::info(fmt::format("Browser: open {}", url));
  opened_.emplace_back(url);
  if (launch_) launch(opened_.back());
  return true;
}

void LocalBrowser::launch(const std::string& url) {
  reapChildren();
  // No shell: the address is one argument, so nothing in it is interpreted.
  std::string program = "xdg-open";
  // The argument array needs writable char pointers, so the address is copied instead of casting
  // const away.
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Log::warning(fmt::format("Browser: xdg-open could not start ({})", std::strerror(rc)));
    return;
  }
  children_.push_back(pid);
}

void LocalBrowser::reapChildren() {
  // With WNOHANG, waitpid returns 0 while the child still runs, and only then is the pid kept. An
  // ended child returns its pid and an error returns -1; both leave the list.
  std::erase_if(children_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace engine
