#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeIndex.h"

namespace engine {

// An object's layer, read and written as an int. Every change is counted, so the physics world can tell
// that nothing changed without looking at every object.
class ObjectLayer {
 public:
  ObjectLayer() = default;
  ObjectLayer(int v) : value_(v) {}
  ObjectLayer(const ObjectLayer&) = delete;
  ObjectLayer& operator=(int v) {
    if (v != value_) {
      value_ = v;
      ++changes_;
    }
    return *this;
  }
  ObjectLayer& operator=(const ObjectLayer& o) { return *this = o.value_; }
  operator int() const { return value_; }
  static std::uint64_t anyChangeCount() { return changes_; }

 private:
  int value_ = 0;
  static inline std::uint64_t changes_ = 0;
};

class Engine;

class GameObject final : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");

  std::string name;
  std::string tag = "Untagged";
  ObjectLayer layer;

  Transform& transform() const { return *transform_; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool on);
  bool compareTag(std::string_view t) const { return tag == t; }
  // True once the object belongs to a loaded scene (or the kept set) and is no longer being built.
  bool isLive() const { return live_; }
  bool isKept() const { return kept_; }
  // The engine the object lives in, which need not be the current one while tests run two.
  Engine& engine() const;

  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (!c->isDestroyed())
        if (T* t = TypeIndex::as<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->isDestroyed())
        if (T* t = TypeIndex::as<T>(c.get())) out.push_back(t);
    return out;
  }
  // Self or the nearest ancestor that has one.
  template <class T>
  T* getComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
      if (T* c = t->gameObject().template getComponent<T>()) return c;
    return nullptr;
  }
  // Self first, then depth-first in sibling order; inactive objects only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* c = getComponent<T>()) return c;
    for (Transform* ch : transform_->children())
      if (T* c = ch->gameObject().template getComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }

  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  // The first object of that name in the loaded scenes (active objects only).
  static GameObject* find(std::string_view name);
  static GameObject* findWithTag(std::string_view tag);
  static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);

 private:
  friend class Engine;
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* c : getComponents<T>()) out.push_back(c);
    for (Transform* ch : transform_->children())
      ch->gameObject().template collectInChildren<T>(out, includeInactive);
  }
  void attach(std::shared_ptr<Component> c);

  std::vector<std::shared_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool live_ = false;
  bool kept_ = false;
  bool pendingDestroy_ = false;
  std::size_t slot_ = 0;  // index in the engine's object table
  Engine* engine_ = nullptr;
};

template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}

}  // namespace engine
