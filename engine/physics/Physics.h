#pragma once
// Queries and settings of the current engine's physics world.
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
  Ref<Collider> collider;
  bool isTrigger = false;
  Ref<GameObject> gameObject;
  Ref<Rigidbody> rigidbody;
  Vec3 point{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;
};

namespace Physics {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The nearest hit along the ray. Rays skip the "Ignore Raycast" layer, layers outside `mask`, triggers
// unless `hitTriggers`, colliders they start inside, and the colliders of `ignore` (a body looking out
// from itself, as a wheel does).
std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                  LayerMask mask = kAllLayers, bool hitTriggers = true,
                                  const Rigidbody* ignore = nullptr);
// Every hit, nearest first, one per collider.
std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                   LayerMask mask = kAllLayers, bool hitTriggers = true);
// Colliders touching the sphere, triggers included, on the layers in `mask`.
std::vector<Collider*> overlapSphere(Vec3 centre, float radius, LayerMask mask = kAllLayers);

// The layer collision matrix.
void ignoreLayerCollision(int a, int b, bool ignore = true);
bool getIgnoreLayerCollision(int a, int b);

Vec3 gravity();
void setGravity(Vec3 g);

}  // namespace Physics
}  // namespace engine
