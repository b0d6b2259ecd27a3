/*
 * Opens a shared library at run time and looks functions up in it; a failure is logged under the
 * feature's name, not thrown.
 */
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

#include "engine/core/Log.h"

namespace engine {

SharedLibrary::SharedLibrary(std::string soname, std::string who) : soname_(std::move(soname)), who_(std::move(who)) {
  // RTLD_NOW makes an unresolved function fail here, not at its first call.
  handle_ = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    Log::error(who_ + ": cannot open " + soname_ + ": " + (why ? why : "?"));
  }
}

void* SharedLibrary::symbol(const char* name) const {
  void* f = handle_ ? dlsym(handle_, name) : nullptr;
  if (handle_ && !f) Log::error(who_ + ": " + soname_ + " has no " + name);
  return f;
}

}  // namespace engine
