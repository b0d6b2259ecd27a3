#pragma once
// Components by type. Each concrete component type gets a small number the first time it is seen, and
// whether that type is a T is worked out once per pair of types, so asking "is this component a T?"
// costs a table look-up instead of a cast, and a lookup by type visits only the components of the
// matching types. The numbers and answers are facts about types, shared by every engine in the process;
// which components exist is kept per engine.
#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class TypeIndex {
 public:
  // Whether the component is a T (what dynamic_cast<T*> would say).
  template <class T>
  static bool is(const Component& c) {
    std::vector<signed char>& known = answersFor<T>();
    const std::size_t id = typeIdOf(c);
    if (id >= known.size()) known.resize(id + 1, -1);
    if (known[id] < 0) known[id] = dynamic_cast<const T*>(&c) != nullptr;
    return known[id] != 0;
  }
  template <class T>
  static T* as(Component* c) {
    if (!c || !is<T>(*c)) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(c);
    else
      return dynamic_cast<T*>(c);
  }

  TypeIndex() = default;
  ~TypeIndex();
  TypeIndex(const TypeIndex&) = delete;
  TypeIndex& operator=(const TypeIndex&) = delete;

  void add(Component& c);
  void remove(Component& c);

  // Calls f(T&) for every indexed component that is a T, in no particular order.
  template <class T, class F>
  void forEach(F&& f) {
    for (std::vector<Component*>& members : byType_) {
      if (members.empty() || !is<T>(*members.front())) continue;
      for (Component* c : members) f(*as<T>(c));
    }
  }

 private:
  static std::size_t typeIdOf(const Component& c);
  template <class T>
  static std::vector<signed char>& answersFor() {
    static std::vector<signed char> known;  // by type id: -1 not yet asked
    return known;
  }

  std::vector<std::vector<Component*>> byType_;  // by type id
};

}  // namespace engine
