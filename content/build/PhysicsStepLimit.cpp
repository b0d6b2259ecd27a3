/*
 * Swaps in its own physics time limit on enable, keeping the one it replaces for disable to
 * restore.
 */
#include "content/build/PhysicsStepLimit.h"

namespace content {

void PhysicsStepLimit::onEnable() {
  engine::Engine& e = engine::Engine::current();
  previous_ = e.maximumPhysicsDeltaTime();
  e.setMaximumPhysicsDeltaTime(maximumPhysicsDeltaTime);
}

void PhysicsStepLimit::onDisable() { engine::Engine::current().setMaximumPhysicsDeltaTime(previous_); }

}  // namespace content
