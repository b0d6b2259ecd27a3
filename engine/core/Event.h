#pragma once
// Scene events: target methods that the scene binds, plus listeners added at run time.
#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace engine {

using ListenerToken = int;

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  // A scene-set target: skipped once the target object is gone.
  void bind(Object& target, Fn fn) { entries_.push_back({Ref<Object>(&target), true, std::move(fn), 0}); }
  ListenerToken addListener(Fn fn) {
    entries_.push_back({{}, false, std::move(fn), ++lastToken_});
    return lastToken_;
  }
  void removeListener(ListenerToken token) {
    std::erase_if(entries_, [&](const Entry& e) { return !e.hasTarget && e.token == token; });
  }
  void removeAllListeners() {
    std::erase_if(entries_, [](const Entry& e) { return !e.hasTarget; });
  }
  void clear() { entries_.clear(); }
  int count() const { return static_cast<int>(entries_.size()); }

  void invoke(Args... args) const {
    auto snapshot = entries_;  // listeners may add or remove while it runs
    for (auto& e : snapshot) {
      if (e.hasTarget && !e.target) continue;
      if (!e.fn) continue;
      // One failing listener must not stop the others or escape into the caller.
      try {
        e.fn(args...);
      } catch (const std::exception& ex) {
        Log::error(std::string("Exception in an event listener: ") + ex.what());
      } catch (...) {
        Log::error("Exception in an event listener");
      }
    }
  }

 private:
  struct Entry {
    Ref<Object> target;
    bool hasTarget;
    Fn fn;
    ListenerToken token;
  };
  std::vector<Entry> entries_;
  ListenerToken lastToken_ = 0;
};

}  // namespace engine
