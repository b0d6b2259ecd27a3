#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform final : public Component {
 public:
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(const Quat& q);
  void setLocalScale(Vec3 s);
  Vec3 localEulerAngles() const { return engine::eulerAngles(localRotation_); }
  void setLocalEulerAngles(Vec3 deg) { setLocalRotation(euler(deg)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(Vec3 p);
  void setRotation(const Quat& q);
  void setPositionAndRotation(Vec3 p, const Quat& q);
  Vec3 eulerAngles() const { return engine::eulerAngles(rotation()); }
  void setEulerAngles(Vec3 deg) { setRotation(euler(deg)); }

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  Mat4 localToWorld() const;
  Mat4 worldToLocal() const;
  Vec3 transformPoint(Vec3 p) const;
  Vec3 inverseTransformPoint(Vec3 p) const;
  Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 inverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }

  void translate(Vec3 delta, bool worldSpace = false);
  void rotate(Vec3 eulerDeg, bool worldSpace = false);
  void lookAt(Vec3 target, Vec3 up = {0, 1, 0});

  Transform* parent() const { return parent_; }
  // Keeps the world pose unless told otherwise.
  void setParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int i) const;
  const std::vector<Transform*>& children() const { return children_; }
  int siblingIndex() const;
  // Direct child by name; a path "a/b" walks down.
  Transform* find(std::string_view name) const;
  Transform& root();
  bool isChildOf(const Transform& other) const;

  // Counts every change of this transform's local pose or parent; cheap change detection.
  unsigned changeCount() const { return changes_; }
  // Counts the changes of the world pose: its own and every ancestor's. Never 0.
  unsigned worldChangeCount() const {
    refresh();
    return worldChanges_;
  }
  // Counts every change of any transform: while it stays the same, nothing has moved.
  static std::uint64_t anyChangeCount() { return anyChanges_; }

 private:
  friend class Engine;
  friend class GameObject;
  void changed() {
    ++changes_;
    ++anyChanges_;
    invalidate();
  }
  // The world pose is kept once worked out and worked out again after a change to this transform or
  // an ancestor. A stale transform's descendants are all stale, so marking stops at one.
  void invalidate();
  void refresh() const {
    if (stale_) recompute();
  }
  void recompute() const;
  static inline std::uint64_t anyChanges_ = 0;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  unsigned changes_ = 0;
  mutable unsigned worldChanges_ = 1;
  mutable bool stale_ = true;
  mutable bool inverseStale_ = true;
  mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Mat4 world_{1.0f};
  mutable Mat4 inverse_{1.0f};
};

}  // namespace engine
