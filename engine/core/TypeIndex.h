#pragma once
// The components of the engine's objects by type, so a lookup by type visits only the components of
// the types asked for instead of every object with a cast of each of its components.
#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class TypeIndex {
 public:
  void add(Component& c);
  void remove(Component& c);

  // Calls f(T&) for every indexed component that is a T, in no particular order.
  template <class T, class F>
  void forEach(F&& f) {
    std::vector<signed char>& known = relation_[&typeid(T)];
    known.resize(buckets_.size(), -1);
    for (std::size_t i = 0; i < buckets_.size(); ++i) {
      const std::vector<Component*>& members = buckets_[i].members;
      if (members.empty() || known[i] == 0) continue;
      // Every member of a bucket has the same type, so one cast answers for all of them.
      if (known[i] < 0) known[i] = dynamic_cast<T*>(members.front()) != nullptr;
      if (!known[i]) continue;
      for (Component* c : members) {
        if constexpr (std::is_base_of_v<Component, T>)
          f(static_cast<T&>(*c));
        else
          f(dynamic_cast<T&>(*c));
      }
    }
  }

 private:
  struct Bucket {
    std::vector<Component*> members;
  };
  std::vector<Bucket> buckets_;  // one per concrete type, in the order the types first appeared
  std::unordered_map<const std::type_info*, std::size_t> bucketOf_;
  // Per type asked for: per bucket, whether its type is one (-1 not yet known).
  std::unordered_map<const std::type_info*, std::vector<signed char>> relation_;
};

}  // namespace engine
