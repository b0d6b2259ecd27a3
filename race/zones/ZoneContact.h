#pragma once
// What the track zones read about the truck that touches them.
#include "engine/core/Engine.h"

namespace engine {
class Rigidbody;
}

namespace zones {
// The player's truck touched the zone: the collider's object carries the "Player" tag.
bool isPlayer(const engine::Collider& other);
// The body on the collider's object or its nearest ancestor that has one.
engine::Rigidbody* bodyOf(const engine::Collider& other);
// The player's signed speed (forward positive) from the race manager; nothing without one.
bool playerSpeed(float& speed);
void setDrag(engine::Rigidbody* body, float drag, float angularDrag);
}  // namespace zones
