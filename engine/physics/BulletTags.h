#pragma once
// How the physics world marks the Bullet objects it adds: what a user pointer stands for, how the
// object moves, whether it is a trigger. Shared by the world's own files only.
#include <algorithm>
#include <vector>

#include "engine/physics/Rigidbody.h"

namespace engine::bt {

// User index: what the user pointer is.
enum ObjectTag : int { kColliderObject = 1, kBodyObject = 2 };
// User index 3: the motion kind in the low bits, and the trigger bit.
enum Kind : int { kStatic = 0, kKinematic = 1, kDynamic = 2 };
constexpr int kTriggerBit = 4;

inline int kindOf(const Rigidbody* b) {
  if (!b) return kStatic;
  return b->isKinematic() ? kKinematic : kDynamic;
}

template <class T>
void eraseOne(std::vector<T*>& v, T* x) {
  if (auto it = std::find(v.begin(), v.end(), x); it != v.end()) v.erase(it);
}

}  // namespace engine::bt
