#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class Rigidbody;

struct ContactPoint {
  Vec3 point{0.0f};
  // Points from the other collider towards the one receiving the event.
  Vec3 normal{0.0f, 1.0f, 0.0f};
  float separation = 0.0f;
};

// What a collider learns about the one it touched (sent with onCollisionEnter/Exit).
struct Collision {
  Ref<Collider> collider;      // the other collider
  Ref<GameObject> gameObject;  // the other collider's object
  Ref<Rigidbody> rigidbody;    // the other collider's body, if it has one
  std::vector<ContactPoint> contacts;  // empty on exit
  Vec3 normal{0.0f, 1.0f, 0.0f};       // mean contact normal, towards the receiver
  // The other's velocity minus the receiver's at the moment of the event.
  Vec3 relativeVelocity{0.0f};
};

}  // namespace engine
