/*
 * Keeps a tree of local poses and works out world poses lazily. A setter stores the local value
 * and marks this transform and its descendants stale; the next read recomputes from the parent and
 * caches the result. World-space setters convert through the parent and end in the local setters,
 * so their changes are marked and counted the same way.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  changed();
}
void Transform::setLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  changed();
}
void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  changed();
}

void Transform::invalidate() {
  // Several changes between two reads count once, since a stale transform returns here.
  // worldChangeCount() refreshes first, so the next change counts again.
  if (stale_) return;
  stale_ = inverseStale_ = true;
  ++worldChanges_;
  // Skips 0 when the counter wraps, which leaves 0 free to mean "not seen yet" in a caller.
  if (worldChanges_ == 0) worldChanges_ = 1;
  for (Transform* c : children_) c->invalidate();
}

// The same products, in the same order, as working each one out from the root every time.
void Transform::recompute() const {
  const Mat4 m = trs(localPosition_, localRotation_, localScale_);
  if (parent_) {
    // The parent's fields are read directly below, so they must be fresh; the recursion stops at
    // the first ancestor that is not stale.
    parent_->refresh();
    world_ = parent_->world_ * m;
    worldRotation_ = parent_->worldRotation_ * localRotation_;
  } else {
    world_ = m;
    worldRotation_ = localRotation_;
  }
  stale_ = false;
}

Mat4 Transform::localToWorld() const {
  refresh();
  return world_;
}
Mat4 Transform::worldToLocal() const {
  refresh();
  if (inverseStale_) {
    inverse_ = glm::inverse(world_);
    inverseStale_ = false;
  }
  return inverse_;
}

Vec3 Transform::position() const {
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}
Quat Transform::rotation() const {
  refresh();
  return worldRotation_;
}
// Multiplies scales only and ignores rotation, so it is approximate under a rotated, unevenly
// scaled parent.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::setPosition(Vec3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }
void Transform::setRotation(const Quat& q) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
void Transform::setPositionAndRotation(Vec3 p, const Quat& q) {
  setPosition(p);
  setRotation(q);
}

Vec3 Transform::transformPoint(Vec3 p) const {
  refresh();
  return Vec3(world_ * Vec4(p, 1.0f));
}
Vec3 Transform::inverseTransformPoint(Vec3 p) const {
  // Called to bring inverse_ up to date; the returned copy is not needed.
  worldToLocal();
  return Vec3(inverse_ * Vec4(p, 1.0f));
}

void Transform::translate(Vec3 delta, bool worldSpace) {
  setPosition(position() + (worldSpace ? delta : rotation() * delta));
}
void Transform::rotate(Vec3 eulerDeg, bool worldSpace) {
  Quat r = euler(eulerDeg);
  // A factor on the left turns about the world axes, one on the right about the transform's own.
  if (worldSpace)
    setRotation(r * rotation());
  else
    setLocalRotation(localRotation_ * r);
}
void Transform::lookAt(Vec3 target, Vec3 up) {
  Vec3 d = target - position();
  if (glm::length(d) > 1e-6f) setRotation(lookRotation(d, up));
}

Transform* Transform::child(int i) const {
  if (i < 0 || i >= childCount()) return nullptr;
  return children_[static_cast<size_t>(i)];
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

Transform* Transform::find(std::string_view name) const {
  auto slash = name.find('/');
  std::string_view head = name.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject().name == head) {
      if (slash == std::string_view::npos) return c;
      // A miss below one child does not end the search: for "a/b", a later sibling also named "a"
      // is tried.
      if (Transform* t = c->find(name.substr(slash + 1))) return t;
    }
  }
  return nullptr;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::isChildOf(const Transform& other) const {
  // The walk starts at this transform, so it counts as its own child.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  Engine::current().reparent(gameObject(), parent, worldPositionStays);
}

}  // namespace engine
