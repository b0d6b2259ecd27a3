#pragma once
// Runs a caller's callback so that nothing it throws comes back into the service's caller.
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

template <class F, class... Args>
void invokeGuarded(std::string_view what, F&& f, Args&&... args) {
  if (!f) return;
  try {
    std::forward<F>(f)(std::forward<Args>(args)...);
  } catch (const std::exception& e) {
    Log::error(std::string(what) + ": callback threw: " + e.what());
  } catch (...) {
    Log::error(std::string(what) + ": callback threw");
  }
}

}  // namespace engine
