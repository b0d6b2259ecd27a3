#pragma once
// Object: the base of everything the engine may destroy. Ref<T>: a weak handle that tests false once
// its target is destroyed, even while the memory is still held for the rest of the frame.
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object();
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  bool isDestroyed() const { return destroyed_; }
  std::uint64_t instanceId() const { return id_; }

 protected:
  friend class Engine;
  bool destroyed_ = false;

 private:
  std::uint64_t id_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(const std::shared_ptr<T>& p) : p_(p) {}
  explicit Ref(T* p) {
    if (p) p_ = std::shared_ptr<T>(p->shared_from_this(), p);
  }
  Ref(T& p) : Ref(&p) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : p_(o.weak()) {}

  T* get() const {
    // Objects live until their owner lets go of them at a frame boundary, so the raw pointer stays
    // valid for the rest of the call.
    if (p_.expired()) return nullptr;
    auto s = p_.lock();
    if (!s || s->isDestroyed()) return nullptr;
    return s.get();
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void reset() { p_.reset(); }

  template <class U>
  Ref<U> as() const {
    auto s = p_.lock();
    return Ref<U>(std::dynamic_pointer_cast<U>(s));
  }

  const std::weak_ptr<T>& weak() const { return p_; }
  // Same target (or both empty); a destroyed target still compares by identity.
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return !p_.owner_before(o.weak()) && !o.weak().owner_before(p_) &&
           static_cast<const void*>(p_.lock().get()) == static_cast<const void*>(o.weak().lock().get());
  }
  bool operator==(const T* o) const { return get() == o; }

 private:
  std::weak_ptr<T> p_;
};

template <class T>
Ref<T> ref(T* p) {
  return Ref<T>(p);
}
template <class T>
Ref<T> ref(T& p) {
  return Ref<T>(&p);
}

}  // namespace engine
