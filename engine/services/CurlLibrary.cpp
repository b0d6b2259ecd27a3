#include "engine/services/CurlLibrary.h"

#include <dlfcn.h>

#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The soname of libcurl's ABI 4, what the game was built against.
constexpr const char* kLibrary = "libcurl.so.4";

template <class F>
bool bind(void* lib, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(lib, name));
  if (!out) Log::error(std::string("Http: ") + kLibrary + " has no " + name);
  return out != nullptr;
}

std::optional<CurlLibrary> open() {
  // Kept open for the rest of the run: handles may live until exit.
  void* lib = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* why = dlerror();
    Log::error(std::string("Http: cannot open ") + kLibrary + ": " + (why ? why : "?"));
    return std::nullopt;
  }
  CurlLibrary c{};
  decltype(&::curl_global_init) global_init = nullptr;
  const bool all = bind(lib, "curl_global_init", global_init) & bind(lib, "curl_easy_init", c.easy_init) &
                   bind(lib, "curl_easy_setopt", c.easy_setopt) & bind(lib, "curl_easy_perform", c.easy_perform) &
                   bind(lib, "curl_easy_getinfo", c.easy_getinfo) &
                   bind(lib, "curl_easy_strerror", c.easy_strerror) &
                   bind(lib, "curl_easy_cleanup", c.easy_cleanup) & bind(lib, "curl_multi_init", c.multi_init) &
                   bind(lib, "curl_multi_add_handle", c.multi_add_handle) &
                   bind(lib, "curl_multi_remove_handle", c.multi_remove_handle) &
                   bind(lib, "curl_multi_perform", c.multi_perform) &
                   bind(lib, "curl_multi_info_read", c.multi_info_read) &
                   bind(lib, "curl_multi_cleanup", c.multi_cleanup);
  if (!all) return std::nullopt;
  // libcurl wants one global set-up before any handle.
  if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    Log::error("Http: libcurl could not set up");
    return std::nullopt;
  }
  return c;
}

}  // namespace

const CurlLibrary* CurlLibrary::get() {
  static const std::optional<CurlLibrary> library = open();
  return library ? &*library : nullptr;
}

}  // namespace engine
