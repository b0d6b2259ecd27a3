#pragma once

namespace engine {

// Surface response: a touching pair grips with the product of the frictions and bounces with the
// larger bounciness.
struct PhysicsMaterial {
  float friction = 0.6f;
  float bounciness = 0.0f;
};

}  // namespace engine
