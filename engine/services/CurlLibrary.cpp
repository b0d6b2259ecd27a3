/*
 * Opens libcurl at run time, binds the functions needed and runs the global set-up. Callers get
 * one shared table of pointers through get(). The outcome is kept either way, so a failed attempt
 * is not repeated later.
 */
#include "engine/services/CurlLibrary.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

namespace engine {
namespace {

std::optional<CurlLibrary> open() {
  // The soname of libcurl's ABI 4, what the game was built against.
  static const SharedLibrary lib("libcurl.so.4", "Http");
  if (!lib.isOpen()) return std::nullopt;
  CurlLibrary c{};
  decltype(&::curl_global_init) global_init = nullptr;
  // The single & evaluates every bind even after one has failed, where && would stop at the first
  // missing function.
  const bool all = lib.bind("curl_global_init", global_init) & lib.bind("curl_easy_init", c.easy_init) &
                   lib.bind("curl_easy_setopt", c.easy_setopt) & lib.bind("curl_easy_perform", c.easy_perform) &
                   lib.bind("curl_easy_getinfo", c.easy_getinfo) & lib.bind("curl_easy_strerror", c.easy_strerror) &
                   lib.bind("curl_easy_cleanup", c.easy_cleanup) & lib.bind("curl_multi_init", c.multi_init) &
                   lib.bind("curl_multi_add_handle", c.multi_add_handle) &
                   lib.bind("curl_multi_remove_handle", c.multi_remove_handle) &
                   lib.bind("curl_multi_perform", c.multi_perform) &
                   lib.bind("curl_multi_info_read", c.multi_info_read) &
                   lib.bind("curl_multi_cleanup", c.multi_cleanup);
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
  // The language runs this initialiser once, even when several threads arrive together, which also
  // keeps curl_global_init to a single call.
  static const std::optional<CurlLibrary> library = open();
  return library ? &*library : nullptr;
}

}  // namespace engine
