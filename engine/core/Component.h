#pragma once
#include <cstddef>

#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class TypeIndex;
class Transform;

// Data attached to an object. Engine-side components (bodies, renderers) hear when their object
// enters or leaves the live, active hierarchy through onLiveChanged.
class Component : public Object {
 public:
  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  template <class T>
  T* getComponent() const;

 protected:
  // Called when the component starts or stops taking part in the live scene (its object is active in
  // the hierarchy and, for behaviours, it is enabled). Engine components override it.
  virtual void onLiveChanged(bool /*live*/) {}
  // Called once when the component is destroyed, after it stopped being live.
  virtual void onDestroyed() {}

 private:
  friend class Engine;
  friend class GameObject;
  friend class Scheduler;
  friend class TypeIndex;
  GameObject* owner_ = nullptr;
  bool woken_ = false;
  bool live_ = false;
  // Place in the engine's TypeIndex.
  static constexpr std::size_t kNoTypeId = ~std::size_t(0);
  mutable std::size_t typeId_ = kNoTypeId;
  TypeIndex* index_ = nullptr;
  std::size_t typeSlot_ = 0;
};

}  // namespace engine
